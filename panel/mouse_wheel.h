#pragma once

#include "winapi/window_procedures.h"

namespace Module1 {

// The only two wheel messages that move a fader: one notch (delta -120 or +120 in the high
// word) with no key or button flag in the low word.
inline constexpr WPARAM WheelDown = 0xFF880000;
inline constexpr WPARAM WheelUp = 0x00780000;

// Steps SelectedFader by one FaderStep from its stored Level, for WheelUp or WheelDown only;
// a notch at the end of the travel it moves towards does nothing.
void ApplyWheelNotch(WPARAM wParam);

} // namespace Module1
