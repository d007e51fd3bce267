// The window's side of the device link: the issuers' sends, and the badge, timer and message
// box that the link drives.
#include "forms/msg_box.h"
#include "panel/frm_matrix.h"

void FrmMatrix::CopydatatoComm()
{
    m_Link.CopydatatoComm();
}

void FrmMatrix::CopydatatoComm1()
{
    m_Link.CopydatatoComm1();
}

DeviceLink &FrmMatrix::Link()
{
    return m_Link;
}

void FrmMatrix::SetLinkBadgeVisible(bool visible)
{
    ImgSolo.SetVisible(visible);
}

void FrmMatrix::SetLinkTimerEnabled(bool enabled)
{
    TimerLink.SetEnabled(enabled);
}

void FrmMatrix::ShowMessage(const QString &text)
{
    MsgBox(text);
}
