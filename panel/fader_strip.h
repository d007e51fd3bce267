#pragma once

#include "forms/controls.h"

#include <cstdint>

// One of the sixteen level controls, as its FaderIndex finds them: 0..7 the inputs (upper
// bank, travel line Lin), 8..15 the outputs (lower bank, travel line LOut). The stored entries
// are the strip's Level and mute flag in Module1::StateBlock.
struct FaderStrip
{
    PictureBox &Knob;
    Label &Caption;
    Image &Bar;
    Image &MuteButton;
    const Line &Travel;
    int16_t &StoredLevel;
    int16_t &StoredMute;
};

// FaderStep 0..400 is the travel, four steps per decibel, 320 is 0 dB.
// The Level of a step: 25 * (step - 320), worked as (step - 320) / 4 * 100 in double.
int32_t LevelFromStep(int32_t step);
// Where a Level stands on the travel, in steps and unrounded: (level / 100 + 80) * 4.
double PositionFromLevel(int16_t level);
// The step of a Level: its position rounded to the nearest, ties to even; unclamped.
int32_t StepFromLevel(int16_t level);
