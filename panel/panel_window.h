#pragma once

class FrmMatrix;

namespace Module1 {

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
