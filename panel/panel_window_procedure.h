#pragma once

#include "winapi/window_procedures.h"

namespace Module1 {

// PicPanel's window procedure. Wheel messages are used here and never passed on (result 0);
// every other message goes to PrevPanelProc with its arguments as they came, and its result
// is returned.
LRESULT PanelWndProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

} // namespace Module1
