// The panel's own window procedure: it takes the wheel and hands every other message on.
#include "panel/panel_window_procedure.h"

#include "panel/frm_matrix.h"
#include "panel/module1_panel.h"
#include "panel/mouse_wheel.h"
#include "panel/panel_window.h"

namespace Module1 {

LRESULT PanelWndProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_MOUSEWHEEL) {
        // The procedure is installed only by a live window, so without one there is nothing
        // to step and the message is dropped.
        const FrmMatrix *window = PanelWindow();
        if (window && window->isVisible())
            ApplyWheelNotch(wParam);
        return 0;
    }
    return CallWindowProcA(PrevPanelProc, hwnd, message, wParam, lParam);
}

} // namespace Module1
