/*
 * Wraps one QTcpSocket and translates its signals and states into the control's events and codes.
 * Connect starts from the stored host and port; after that, arriving bytes raise DataArrival and
 * wait in the socket until GetData takes them. NoteError records how a connection or attempt
 * ended, and State falls back on that record once the socket is unconnected. Connect and Close
 * both reset it.
 */
#include "winsock/winsock.h"

#include "winsock/read_buffer_limit.h"

#include <QHostAddress>
#include <QNetworkInterface>
#include <QTcpSocket>

Winsock::Winsock(QObject *parent) : QObject(parent), m_Socket(new QTcpSocket(this))
{
    m_Socket->setReadBufferSize(WinsockReadBufferLimit);
    connect(m_Socket, &QTcpSocket::connected, this, &Winsock::Connected);
    // Reports everything waiting, not just the new bytes: with 100 unread and 50 more arriving,
    // bytesTotal is 150.
    connect(m_Socket, &QTcpSocket::readyRead, this,
            [this] { emit DataArrival(m_Socket->bytesAvailable()); });
    connect(m_Socket, &QTcpSocket::errorOccurred, this, &Winsock::NoteError);
}

Winsock::~Winsock() = default;

int Winsock::Protocol() const
{
    return m_Protocol;
}

void Winsock::SetProtocol(int protocol)
{
    m_Protocol = protocol;
}

QString Winsock::RemoteHost() const
{
    return m_RemoteHost;
}

void Winsock::SetRemoteHost(const QString &host)
{
    m_RemoteHost = host;
}

int Winsock::RemotePort() const
{
    return m_RemotePort;
}

void Winsock::SetRemotePort(int port)
{
    m_RemotePort = port;
}

int Winsock::State() const
{
    switch (m_Socket->state()) {
    // Qt has one idle state for every ending, so the recorded cause tells closed, closed by the
    // peer and failed apart.
    case QAbstractSocket::UnconnectedState:
        return m_EndState;
    case QAbstractSocket::HostLookupState:
        return sckResolvingHost;
    case QAbstractSocket::ConnectingState:
        return sckConnecting;
    case QAbstractSocket::ConnectedState:
        return sckConnected;
    case QAbstractSocket::BoundState:
        return sckOpen;
    case QAbstractSocket::ListeningState:
        return sckListening;
    case QAbstractSocket::ClosingState:
        return sckClosing;
    }
    return sckError;
}

QString Winsock::RemoteHostIP() const
{
    // Outside a connection there is no peer to report, so the result is an empty string.
    if (m_Socket->state() != QAbstractSocket::ConnectedState)
        return {};
    const QHostAddress peer = m_Socket->peerAddress();
    // A dual-stack socket reports an IPv4 peer as ::ffff:a.b.c.d; the control shows a.b.c.d.
    bool isIPv4 = false;
    const quint32 ipv4 = peer.toIPv4Address(&isIPv4);
    return isIPv4 ? QHostAddress(ipv4).toString() : peer.toString();
}

namespace {
QString MachineIPv4()
{
    const auto interfaces = QNetworkInterface::allInterfaces();
    for (const QNetworkInterface &interface : interfaces) {
        if (!interface.flags().testFlag(QNetworkInterface::IsUp) ||
            interface.flags().testFlag(QNetworkInterface::IsLoopBack))
            continue;
        const auto entries = interface.addressEntries();
        for (const QNetworkAddressEntry &entry : entries) {
            const QHostAddress address = entry.ip();
            if (address.protocol() == QAbstractSocket::IPv4Protocol && !address.isLoopback())
                return address.toString();
        }
    }
    return QStringLiteral("127.0.0.1");
}
} // namespace

QString Winsock::LocalIP() const
{
    // The override wins, then the address cached by Connect. Before the first Connect each call
    // searches the interfaces afresh and caches nothing.
    if (!m_LocalIPOverride.isEmpty())
        return m_LocalIPOverride;
    return m_LocalIP.isEmpty() ? MachineIPv4() : m_LocalIP;
}

void Winsock::SetLocalIP(const QString &text)
{
    m_LocalIPOverride = text;
}

void Winsock::Connect()
{
    // QTcpSocket refuses connectToHost while an earlier connection or attempt is active, so that
    // one is dropped first, along with its unsent bytes.
    m_Socket->abort();
    m_EndState = sckClosed;
    m_LocalIP = MachineIPv4();
    m_Socket->connectToHost(m_RemoteHost, static_cast<quint16>(m_RemotePort));
}

void Winsock::Close()
{
    m_Socket->abort();
    m_EndState = sckClosed;
}

bool Winsock::SendData(const QByteArray &data)
{
    if (State() != sckConnected)
        return false;
    // A full count means the socket has accepted the bytes, not that the peer has received them.
    if (m_Socket->write(data) != data.size())
        return false;
    // Out now, not at the next turn of the event loop.
    m_Socket->flush();
    return true;
}

QByteArray Winsock::GetData(qint64 maxBytes)
{
    if (maxBytes <= 0)
        return {};
    // Reading makes room below the buffer limit, which lets a peer held back by TCP resume
    // sending.
    return m_Socket->read(maxBytes);
}

void Winsock::NoteError(QAbstractSocket::SocketError error)
{
    const bool peerClosed = error == QAbstractSocket::RemoteHostClosedError;
    // Set before the signal goes out, so that a handler calling Connect or Close has its own reset
    // kept rather than overwritten afterwards.
    m_EndState = peerClosed ? sckClosing : sckError;
    if (peerClosed)
        emit Closed();
    else
        emit Error();
}
