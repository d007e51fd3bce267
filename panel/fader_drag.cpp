// A knob drag, from a press on a knob to the next release of any button: while the left button
// alone is held, the knob follows the pointer's height, and each move whose Level differs from
// the stored one stores it, resizes the bar, sends the level command and rewrites the caption,
// in that order.
//
// Each step of a move is meant to run even when an earlier one could not complete. With this
// run time a property access cannot fail and a division by zero gives an infinity or NaN
// instead of trapping, so the only faults left are integer narrowings out of range. Each of
// those is a checked conversion: when it fails, only its own step is skipped and the later
// steps use what they find (the step stays 0). Nothing throws, so nothing is caught.
#include "link/command_kinds.h"
#include "link/module1.h"
#include "panel/fader_strip_arithmetic.h"
#include "panel/frm_matrix.h"
#include "panel/module1_panel.h"

#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <utility>

namespace {

// Rounded to the nearest, ties to even; nothing when it does not fit (NaN included).
std::optional<int16_t> RoundedToInt16(double value)
{
    const double rounded = std::nearbyint(value);
    if (!(rounded >= std::numeric_limits<int16_t>::min() &&
          rounded <= std::numeric_limits<int16_t>::max()))
        return std::nullopt;
    return int16_t(rounded);
}

// Both level bytes, U mod 256 and U / 256 rounded down with U = ToUnsignedWord(level), lie in
// 0..255 exactly when U lies in 0..65535.
bool LevelBytesFit(int32_t level)
{
    const int32_t word = Module1::ToUnsignedWord(level);
    return word >= 0 && word <= 0xFFFF;
}

// Puts the knob's centre on the pointer's height, or on the end of the travel the pointer has
// passed, and gives the step: the pointer's place on the 0..400 scale rounded towards the top.
int16_t TrackPointer(PictureBox &knob, const Line &travel, float y)
{
    const double halfHeight = double(knob.Height()) / 2;
    if (y < travel.Y1()) {
        knob.SetTop(float(double(travel.Y1()) - halfHeight));
        return 400;
    }
    if (y > travel.Y2()) {
        knob.SetTop(float(double(travel.Y2()) - halfHeight));
        return 0;
    }
    knob.SetTop(float(double(y) - halfHeight));
    // This order of operations fixes which pixel rows give which step.
    const double d = double(travel.Y2()) - double(travel.Y1());
    const double q = 400 / d;
    const double t = double(y) - double(travel.Y1());
    const double x = q * t;
    const double w = std::trunc(x);
    return RoundedToInt16(400 - w).value_or(0);
}

} // namespace

void FrmMatrix::DragFader(int16_t Button, int16_t Shift, float X, float Y)
{
    (void)Shift;
    (void)X;
    if (Button != 1 || !Dragging)
        return;

    const int16_t i = Module1::SelectedFader;
    const bool input = i < 8;
    const auto c = int16_t(input ? i : i - 8);
    const FaderStrip strip = Strip(i);

    const int16_t step = TrackPointer(strip.Knob, strip.Travel, Y);
    const int32_t level = LevelFromStep(step);
    if (int32_t(strip.StoredLevel) == level)
        return;

    if (std::in_range<int16_t>(level))
        strip.StoredLevel = int16_t(level);
    SizeLevelBar(i);
    if (std::in_range<uint8_t>(c) && LevelBytesFit(level)) {
        if (input)
            FillInLevel(Module1::CommandRecord, c, level);
        else
            FillOutLevel(Module1::CommandRecord, c, level);
    }
    CopydatatoComm();
    ShowLevelCaption(i, double(step - 320) / 4);
}

// Also while the left button is still held: the next drag needs a new press on a knob.
void FrmMatrix::EndFaderDrag(int16_t Button, int16_t Shift, float X, float Y)
{
    (void)Button;
    (void)Shift;
    (void)X;
    (void)Y;
    PicPanel.SetMousePointer(0);
    Dragging = false;
}
