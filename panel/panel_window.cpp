// The module's one reference to the window, for the code that Windows calls without one.
#include "panel/panel_window.h"

namespace Module1 {

namespace {
FrmMatrix *TheWindow = nullptr;
} // namespace

FrmMatrix *PanelWindow()
{
    return TheWindow;
}

PanelWindowReference::PanelWindowReference(FrmMatrix &window) : m_Window(window)
{
    TheWindow = &window;
}

PanelWindowReference::~PanelWindowReference()
{
    if (TheWindow == &m_Window)
        TheWindow = nullptr;
}

} // namespace Module1
