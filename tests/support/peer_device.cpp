/*
 * Accepts a connection from the link and cuts the bytes it sends into frames of CommandFrameSize.
 * What was read but not yet handed out stays in m_Received, so a frame that comes in pieces, or
 * together with the next, is still returned whole.
 */
#include "tests/support/peer_device.h"

#include "protocol/wire.h"

#include <QTest>

PeerDevice::PeerDevice()
{
    QVERIFY(m_Server.listen(QHostAddress::LocalHost, 0));
}

LinkSettings PeerDevice::Settings() const
{
    return {QStringLiteral("127.0.0.1"), m_Server.serverPort()};
}

bool PeerDevice::WaitForConnection()
{
    if (!m_Socket && !m_Server.waitForNewConnection(10000))
        return false;
    if (!m_Socket)
        m_Socket.reset(m_Server.nextPendingConnection());
    return m_Socket != nullptr;
}

QByteArray PeerDevice::NextFrame()
{
    if (!WaitForConnection())
        return {};
    const bool whole = QTest::qWaitFor(
        [this] {
            m_Received += m_Socket->readAll();
            return m_Received.size() >= qsizetype(CommandFrameSize);
        },
        10000);
    if (!whole)
        return {};
    QByteArray frame = m_Received.left(CommandFrameSize);
    m_Received.remove(0, frame.size());
    return frame;
}

void PeerDevice::CloseConnection()
{
    QVERIFY2(WaitForConnection(), "the panel never connected");
    m_Socket->disconnectFromHost();
}

// Call it only after a connection was accepted. Bytes that NextFrame left behind count as arrivals
// too.
bool PeerDevice::NothingMoreArrives()
{
    QTest::qWait(200);
    m_Received += m_Socket->readAll();
    return m_Received.isEmpty();
}
