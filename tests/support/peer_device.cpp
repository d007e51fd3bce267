#include "tests/support/peer_device.h"

#include "protocol/wire.h"

#include <QTest>

PeerDevice::PeerDevice()
{
    QVERIFY(m_server.listen(QHostAddress::LocalHost, 0));
}

LinkSettings PeerDevice::Settings() const
{
    return {QStringLiteral("127.0.0.1"), m_server.serverPort()};
}

bool PeerDevice::WaitForConnection()
{
    if (!m_socket && !m_server.waitForNewConnection(10000))
        return false;
    if (!m_socket)
        m_socket.reset(m_server.nextPendingConnection());
    return m_socket != nullptr;
}

QByteArray PeerDevice::NextFrame()
{
    if (!WaitForConnection())
        return {};
    const bool whole = QTest::qWaitFor(
        [this] {
            m_received += m_socket->readAll();
            return m_received.size() >= qsizetype(CommandFrameSize);
        },
        10000);
    if (!whole)
        return {};
    const QByteArray frame = m_received.left(CommandFrameSize);
    m_received.remove(0, frame.size());
    return frame;
}

void PeerDevice::CloseConnection()
{
    QVERIFY2(WaitForConnection(), "the panel never connected");
    m_socket->disconnectFromHost();
}

bool PeerDevice::NothingMoreArrives()
{
    QTest::qWait(200);
    m_received += m_socket->readAll();
    return m_received.isEmpty();
}
