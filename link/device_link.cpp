#include "link/device_link.h"

#include "link/command_kinds.h"
#include "link/link_view.h"

#include <utility>

DeviceLink::DeviceLink(LinkView &view, LinkSettings settings, QObject *parent)
    : QObject(parent), m_View(view), m_Settings(std::move(settings))
{
    connect(&WskMatrix, &Winsock::Connected, this, &DeviceLink::StartHandshake);
    connect(&WskMatrix, &Winsock::DataArrival, this, &DeviceLink::ReceiveDeviceData);
    // A connection that is gone can take no frame: it fails the send path as a refusal does.
    connect(&WskMatrix, &Winsock::Closed, this, &DeviceLink::FailSendPath);
    connect(&WskMatrix, &Winsock::Error, this, &DeviceLink::FailSendPath);
}

void DeviceLink::Reset()
{
    m_Progress = {};
}

void DeviceLink::OpenLink()
{
    if (WskMatrix.Protocol() != sckTCPProtocol)
        WskMatrix.SetProtocol(sckTCPProtocol);
    WskMatrix.SetRemoteHost(m_Settings.Address);
    WskMatrix.SetRemotePort(m_Settings.Port);
    WskMatrix.Connect();
    // Stopped by the handshake reply; if none comes, its tick reports the link error.
    m_View.SetLinkTimerEnabled(true);
}

void DeviceLink::CopydatatoComm1()
{
    SendFrame(LinkHeader);
}

void DeviceLink::CopydatatoComm()
{
    SendFrame(ParamHeader);
}

void DeviceLink::SendFrame(const uint8_t (&header)[2])
{
    // The frame is built also when it is then dropped.
    BuildCommandFrame(m_Progress.TxFrame, header, Module1::CommandRecord);
    if (m_Progress.SendFailed)
        return;
    const auto frame =
        QByteArray::fromRawData(reinterpret_cast<const char *>(m_Progress.TxFrame.data()),
                                qsizetype(m_Progress.TxFrame.size()));
    if (!WskMatrix.SendData(frame))
        FailSendPath();
}

void DeviceLink::FailSendPath()
{
    // Before the connection is made a refusal or a failed attempt is expected and says nothing
    // about the link: the timer that OpenLink enabled reports a link that never came.
    if (!m_Progress.ConnectSeen || m_Progress.SendFailed)
        return;
    m_Progress.SendFailed = true;
    // A dead send path must not look like a live link; the timer's tick reports it.
    m_View.SetLinkBadgeVisible(false);
    m_View.SetLinkTimerEnabled(true);
}

void DeviceLink::SendLinkGreeting()
{
    FillGreeting(Module1::CommandRecord);
    CopydatatoComm1();
}

void DeviceLink::SendStateRequest()
{
    FillStateRequest(Module1::CommandRecord);
    CopydatatoComm1();
}

void DeviceLink::StartHandshake()
{
    m_Progress.ConnectSeen = true;
    m_View.SetLinkBadgeVisible(false);
    const int state = WskMatrix.State();
    if (state == sckClosed)
        return;
    if (state == sckConnected)
        SendLinkGreeting();
    else
        WskMatrix.Close();
}

void DeviceLink::ReceiveDeviceData(qint64 bytesTotal)
{
    // Bytes from the machine itself are left waiting in the socket.
    if (WskMatrix.RemoteHostIP() == WskMatrix.LocalIP())
        return;
    ProcessReceivedBytes(WskMatrix.GetData(bytesTotal));
}

void DeviceLink::ReportLinkError()
{
    m_View.SetLinkTimerEnabled(false);
    m_View.ShowMessage(QStringLiteral("Link Error"));
}
