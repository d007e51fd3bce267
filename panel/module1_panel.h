#pragma once

#include "link/module1.h"

#include <cstdint>

// Module-wide data of the panel, shared by its handlers.
namespace Module1 {
// The FaderIndex (0..15) on which the wheel acts; only a press on a knob changes it.
inline int16_t SelectedFader = 0;
// PicPanel's window procedure as it was before the panel's own procedure went on.
inline int32_t PrevPanelProc = 0;

// Puts the panel's module data and the link's back to their start-up values, for whatever runs
// one window after another.
inline void ResetPanelState()
{
    ResetLinkState();
    SelectedFader = 0;
    PrevPanelProc = 0;
}
} // namespace Module1
