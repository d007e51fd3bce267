// The only road from Module1::StateBlock to the panel; it runs after every state frame and
// assigns every picture, caption, Top and Height it names, changed or not.
#include "link/module1.h"
#include "panel/fader_strip_arithmetic.h"
#include "panel/frm_matrix.h"

void FrmMatrix::RefreshCrosspoints()
{
    for (int row = 0; row < 8; ++row) {
        for (int column = 0; column < 8; ++column) {
            const int n = 8 * row + column;
            const int16_t value = Module1::StateBlock.CrosspointLevels[n];
            if (value == OffLevel)
                ImgMix(n).SetPicture(ImgOff.Picture());
            else if (value >= 0)
                ImgMix(n).SetPicture(ImgOn.Picture());
            // Any other negative value leaves the cell showing what it showed.
        }
    }
}

void FrmMatrix::RefreshFaders()
{
    const auto drawStrip = [this](int16_t index, int16_t level) {
        ShowLevelCaption(index, double(level) / 100);
        PlaceKnob(index, level, PositionFromLevel(level));
        SizeLevelBar(index);
    };
    const auto muteImage = [this](int16_t value) -> const StdPicture & {
        return value == 1 ? ImgMuteOn.Picture() : ImgMuteOff.Picture();
    };

    const StateBlockType &block = Module1::StateBlock;
    for (int16_t i = 0; i < 8; ++i) {
        const auto output = int16_t(i + 8);
        // Every knob shows the normal picture afterwards; SelectedFader keeps its value.
        PicFSlider(i).SetPicture(PicEQSliderN.Picture());
        PicFSlider(output).SetPicture(PicEQSliderN.Picture());
        drawStrip(i, block.InLevels[i]);
        drawStrip(output, block.OutLevels[i]);
        ImgMuteIN(i).SetPicture(muteImage(block.InMutes[i]));
        ImgMuteIN(output).SetPicture(muteImage(block.OutMutes[i]));
    }
}
