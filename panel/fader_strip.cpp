// The window's fader strips: the strip table, and each strip drawn from its arithmetic.
#include "link/module1.h"
#include "panel/fader_strip_arithmetic.h"
#include "panel/frm_matrix.h"

// Returns references, not copies: writing StoredLevel or StoredMute changes Module1::StateBlock
// itself. The index must be 0..15; index 10 gives output channel 2 on the travel LOut.
FaderStrip FrmMatrix::Strip(int16_t index)
{
    StateBlockType &block = Module1::StateBlock;
    const bool input = index < 8;
    const int channel = input ? index : index - 8;
    return FaderStrip{
        PicFSlider(index),
        LblMeter(index),
        Imgsh(index),
        ImgMuteIN(index),
        input ? Lin : LOut,
        input ? block.InLevels[channel] : block.OutLevels[channel],
        input ? block.InMutes[channel] : block.OutMutes[channel],
    };
}

// The level only decides whether the knob sits at an end stop; otherwise position sets its place.
void FrmMatrix::PlaceKnob(int16_t index, int16_t level, double position)
{
    const FaderStrip strip = Strip(index);
    strip.Knob.SetTop(
        KnobTop(level, position, strip.Travel.Y1(), strip.Travel.Y2(), strip.Knob.Height()));
}

// Uses the knob's current Top, so the knob must be placed first.
void FrmMatrix::SizeLevelBar(int16_t index)
{
    const FaderStrip strip = Strip(index);
    strip.Bar.SetHeight(LevelBarHeight(strip.Bar.Top(), strip.Knob.Top(), strip.Knob.Height()));
}

void FrmMatrix::ShowLevelCaption(int16_t index, double decibels)
{
    Strip(index).Caption.SetCaption(LevelCaption(decibels));
}
