// Clicks on crosspoint cells and mute buttons: the picture shown is the state, not the model.
#include "link/command_kinds.h"
#include "link/module1.h"
#include "panel/frm_matrix.h"

#include <cmath>

// Both handlers finish in CopydatatoComm(), which sends the record filled just before it, so
// picture, model and record must be settled first.
void FrmMatrix::ToggleCrosspoint(int16_t index)
{
    Image &cell = ImgMix(index);
    int16_t level;
    // Any handle other than ImgOff's counts as on.
    if (cell.Picture().Handle() == ImgOff.Picture().Handle()) {
        cell.SetPicture(ImgOn.Picture());
        level = 0;
    } else {
        cell.SetPicture(ImgOff.Picture());
        level = OffLevel;
    }
    Module1::StateBlock.CrosspointLevels[index] = level;

    // Undoes n = 8 * row + column: index 19 gives row 2 and column 3.
    const auto row = int16_t(std::floor(double(index) / 8.0));
    const auto column = int16_t(index % 8);
    FillCrosspoint(Module1::CommandRecord, row, column, level);
    CopydatatoComm();
}

void FrmMatrix::ToggleMute(int16_t index)
{
    Image &button = ImgMuteIN(index);
    int16_t muted;
    // The next state frame redraws the button from the stored value, and only 1 shows as muted
    // there.
    if (button.Picture().Handle() == ImgMuteOff.Picture().Handle()) {
        button.SetPicture(ImgMuteOn.Picture());
        muted = 1;
    } else {
        button.SetPicture(ImgMuteOff.Picture());
        muted = 0;
    }

    // Button 10 is an output and writes OutMutes[2].
    if (index <= 7) {
        Module1::StateBlock.InMutes[index] = muted;
        FillInMute(Module1::CommandRecord, index, muted);
    } else {
        const auto channel = int16_t(index - 8);
        Module1::StateBlock.OutMutes[channel] = muted;
        FillOutMute(Module1::CommandRecord, channel, muted);
    }
    CopydatatoComm();
}
