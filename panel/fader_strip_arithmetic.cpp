#include "panel/fader_strip_arithmetic.h"

#include "forms/number_text.h"
#include "protocol/state_block.h"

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

float KnobTop(int16_t level, double position, float y1, float y2, float knobHeight)
{
    const double halfHeight = double(knobHeight) / 2;
    if (level >= MaxLevel)
        return float(double(y1) - halfHeight);
    if (level == OffLevel)
        return float(double(y2) - halfHeight);
    // This order of operations fixes the last bit of the result.
    const double length = double(y2) - double(y1);
    const double stepsPerTwip = 400 / length;
    const double belowTop = (400 - position) / stepsPerTwip;
    return float(belowTop + double(y1) - halfHeight);
}

float LevelBarHeight(float barTop, float knobTop, float knobHeight)
{
    const double knobCentre = double(knobHeight) / 2 + double(knobTop);
    return float(knobCentre - double(barTop));
}

QString LevelCaption(double decibels)
{
    return NumberText(decibels);
}
