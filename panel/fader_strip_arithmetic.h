#pragma once

#include <QString>

#include <cstdint>

// The numbers of a fader strip, with no window: steps and Levels, the knob's and the bar's place
// on the travel, and the caption's text. Geometry comes in and goes out as the controls' 32-bit
// float twips; in between everything is worked in double in the order written, which fixes the
// last bit of each result.

// FaderStep 0..400 is the travel, four steps per decibel, 320 is 0 dB.
// The Level of a step: 25 * (step - 320), worked as (step - 320) / 4 * 100 in double.
int32_t LevelFromStep(int32_t step);
// Where a Level stands on the travel, in steps and unrounded: (level / 100 + 80) * 4.
double PositionFromLevel(int16_t level);
// The step of a Level: its position rounded to the nearest, ties to even; unclamped.
int32_t StepFromLevel(int16_t level);

// Knob Top for a Level and a position (a step, whole or not) on the travel from y1 (top) to y2
// (bottom); Levels from MaxLevel up sit at the top of travel, OffLevel exactly at the bottom,
// every other one in proportion.
float KnobTop(int16_t level, double position, float y1, float y2, float knobHeight);
// Bar Height from the bar's Top down to the knob's centre.
float LevelBarHeight(float barTop, float knobTop, float knobHeight);
// Caption text of a level in decibels, under the user's locale.
QString LevelCaption(double decibels);
