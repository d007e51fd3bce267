// The window's load and unload: the panel is made ready and the link opened, and closing the
// window ends the program.
#include "panel/frm_matrix.h"
#include "panel/module1_panel.h"
#include "panel/panel_window_procedure.h"

void FrmMatrix::Form_Load()
{
    InitPanel();
}

void FrmMatrix::Form_Unload(int &cancel)
{
    EndProgram(cancel);
}

// Every cell and mute button starts out holding its template's own picture, so that a click
// can tell its state by the picture handle. The panel's own window procedure goes on before
// the link opens; it hands every message but the wheel on to the one it replaces. The link
// opens last; nothing waits for it.
void FrmMatrix::InitPanel()
{
    for (int n = 0; n < 64; ++n)
        ImgMix(n).SetPicture(ImgOff.Picture());
    for (int i = 0; i < 16; ++i)
        ImgMuteIN(i).SetPicture(ImgMuteOff.Picture());
    const HWND h = PicPanel.hWnd();
    Module1::PrevPanelProc = GetWindowLongA(h, GWL_WNDPROC);
    SetWindowLongA(h, GWL_WNDPROC, AddressOf(Module1::PanelWndProc));
    m_Link.OpenLink();
}

// Closing the window ends the program at once: nothing is sent and the socket is left open.
void FrmMatrix::EndProgram(int &cancel)
{
    (void)cancel;
    End();
}
