#pragma once

#include "winapi/window_procedures.h"

class FrmMatrix;

namespace Module1 {

// The only two wheel messages that move a fader: one notch (delta -120 or +120 in the high
// word) with no key or button flag in the low word.
inline constexpr WPARAM WheelDown = 0xFF880000;
inline constexpr WPARAM WheelUp = 0x00780000;

// PicPanel's window procedure. Wheel messages are used here and never passed on (result 0);
// every other message goes to PrevPanelProc with its arguments as they came, and its result
// is returned.
LRESULT PanelWndProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

// Steps SelectedFader by one FaderStep from its stored Level, for WheelUp or WheelDown only;
// a notch at the end of the travel it moves towards does nothing.
void ApplyWheelNotch(WPARAM wParam);

// The window the panel's procedure acts on: the one FrmMatrix while it exists, else null.
FrmMatrix *PanelWindow();

// Makes its owner the window that PanelWindow() gives for as long as it lives.
class PanelWindowReference
{
public:
    explicit PanelWindowReference(FrmMatrix &window);
    ~PanelWindowReference();
    PanelWindowReference(const PanelWindowReference &) = delete;
    PanelWindowReference &operator=(const PanelWindowReference &) = delete;

private:
    FrmMatrix &m_Window;
};

} // namespace Module1
