#include "panel/fader_strip.h"

#include "forms/number_text.h"
#include "link/module1.h"
#include "panel/frm_matrix.h"

#include <cmath>

// Every conversion of a double to an integer below rounds to the nearest, ties to even: lrint
// in the default rounding mode.

int32_t LevelFromStep(int32_t step)
{
    const double level = double(step - 320) / 4.0 * 100.0;
    return int32_t(std::lrint(level));
}

double PositionFromLevel(int16_t level)
{
    return (double(level) / 100.0 + 80.0) * 4.0;
}

int32_t StepFromLevel(int16_t level)
{
    return int32_t(std::lrint(PositionFromLevel(level)));
}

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

void FrmMatrix::PlaceKnob(int16_t index, int16_t level, double position)
{
    const FaderStrip strip = Strip(index);
    const double y1 = strip.Travel.Y1();
    const double y2 = strip.Travel.Y2();
    const double halfHeight = double(strip.Knob.Height()) / 2;
    double top;
    if (level >= MaxLevel) {
        top = y1 - halfHeight;
    } else if (level == OffLevel) {
        top = y2 - halfHeight;
    } else {
        // This order of operations fixes the last bit of the result.
        const double length = y2 - y1;
        const double stepsPerTwip = 400 / length;
        const double belowTop = (400 - position) / stepsPerTwip;
        top = belowTop + y1 - halfHeight;
    }
    strip.Knob.SetTop(float(top));
}

void FrmMatrix::SizeLevelBar(int16_t index)
{
    const FaderStrip strip = Strip(index);
    const double knobCentre = double(strip.Knob.Height()) / 2 + double(strip.Knob.Top());
    strip.Bar.SetHeight(float(knobCentre - double(strip.Bar.Top())));
}

void FrmMatrix::ShowLevelCaption(int16_t index, double decibels)
{
    Strip(index).Caption.SetCaption(NumberText(decibels));
}
