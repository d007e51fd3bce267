// A press on a knob picks the fader that drags and the wheel act on.
#include "panel/frm_matrix.h"
#include "panel/module1_panel.h"

namespace {

// Strict on every edge. The right and bottom edges are sums rounded to float first, as the
// knob's own geometry is float.
bool Hits(const PictureBox &knob, float x, float y)
{
    const float right = knob.Left() + knob.Width();
    const float bottom = knob.Top() + knob.Height();
    return x > knob.Left() && x < right && y > knob.Top() && y < bottom;
}

} // namespace

void FrmMatrix::BeginFaderDrag(int16_t Button, int16_t Shift, float X, float Y)
{
    (void)Shift;
    if (Button == 0)
        return;
    // Knobs move, so each press reads them afresh; where two overlap the lower index wins.
    for (int16_t k = 0; k < 16; ++k) {
        if (!Hits(PicFSlider(k), X, Y))
            continue;
        Dragging = true;
        for (int i = 0; i < 16; ++i)
            PicFSlider(i).SetPicture(PicEQSliderN.Picture());
        PicFSlider(k).SetPicture(PicEQSliderS.Picture());
        Module1::SelectedFader = k;
        return;
    }
}
