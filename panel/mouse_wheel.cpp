// The wheel: one FaderStep per notch on the fader pressed last.
#include "panel/mouse_wheel.h"

#include "link/command_kinds.h"
#include "link/module1.h"
#include "panel/fader_strip_arithmetic.h"
#include "panel/frm_matrix.h"
#include "panel/module1_panel.h"
#include "panel/panel_window.h"

namespace Module1 {

void ApplyWheelNotch(WPARAM wParam)
{
    FrmMatrix *window = PanelWindow();
    if (!window)
        return;
    const int16_t index = SelectedFader;
    const int16_t level = index >= 8 ? StateBlock.OutLevels[index - 8] : StateBlock.InLevels[index];
    const int32_t step = StepFromLevel(level);
    // Only the side the notch moves to is bounded, so a step beyond the travel comes back.
    if (wParam == WheelDown) {
        if (step > 0)
            window->PicPanel_MouseWheelMove(index, step - 1);
    } else if (wParam == WheelUp) {
        if (step < 400)
            window->PicPanel_MouseWheelMove(index, step + 1);
    }
}

} // namespace Module1

// The Level of a step one notch from a stored Level always lies between OffLevel and MaxLevel
// or between the stored Level and the travel, so it fits the 16-bit store.
void FrmMatrix::PicPanel_MouseWheelMove(int16_t index, int32_t step)
{
    const int32_t level = LevelFromStep(step);
    if (index >= 8) {
        const auto channel = int16_t(index - 8);
        Module1::StateBlock.OutLevels[channel] = int16_t(level);
        FillOutLevel(Module1::CommandRecord, channel, level);
    } else {
        Module1::StateBlock.InLevels[index] = int16_t(level);
        FillInLevel(Module1::CommandRecord, index, level);
    }
    CopydatatoComm();
    ShowLevelCaption(index, double(level) / 100);
    PlaceKnob(index, int16_t(level), double(step));
    SizeLevelBar(index);
}
