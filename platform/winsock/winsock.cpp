#include "winsock/winsock.h"

#include "winsock/read_buffer_limit.h"

#include <QHostAddress>
#include <QNetworkInterface>
#include <QTcpSocket>

Winsock::Winsock(QObject *parent) : QObject(parent), Socket(new QTcpSocket(this))
{
    Socket->setReadBufferSize(WinsockReadBufferLimit);
    connect(Socket, &QTcpSocket::connected, this, &Winsock::Connected);
    connect(Socket, &QTcpSocket::readyRead, this,
            [this] { emit DataArrival(Socket->bytesAvailable()); });
    connect(Socket, &QTcpSocket::errorOccurred, this, &Winsock::NoteError);
}

Winsock::~Winsock() = default;

int Winsock::Protocol() const
{
    return ProtocolValue;
}

void Winsock::SetProtocol(int protocol)
{
    ProtocolValue = protocol;
}

QString Winsock::RemoteHost() const
{
    return RemoteHostValue;
}

void Winsock::SetRemoteHost(const QString &host)
{
    RemoteHostValue = host;
}

int Winsock::RemotePort() const
{
    return RemotePortValue;
}

void Winsock::SetRemotePort(int port)
{
    RemotePortValue = port;
}

int Winsock::State() const
{
    switch (Socket->state()) {
    case QAbstractSocket::UnconnectedState:
        return EndState;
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
    if (Socket->state() != QAbstractSocket::ConnectedState)
        return {};
    const QHostAddress peer = Socket->peerAddress();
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
    if (!LocalIPOverride.isEmpty())
        return LocalIPOverride;
    return LocalIPValue.isEmpty() ? MachineIPv4() : LocalIPValue;
}

void Winsock::SetLocalIP(const QString &text)
{
    LocalIPOverride = text;
}

void Winsock::Connect()
{
    Socket->abort();
    EndState = sckClosed;
    LocalIPValue = MachineIPv4();
    Socket->connectToHost(RemoteHostValue, static_cast<quint16>(RemotePortValue));
}

void Winsock::Close()
{
    Socket->abort();
    EndState = sckClosed;
}

bool Winsock::SendData(const QByteArray &data)
{
    if (State() != sckConnected)
        return false;
    if (Socket->write(data) != data.size())
        return false;
    // Out now, not at the next turn of the event loop.
    Socket->flush();
    return true;
}

QByteArray Winsock::GetData(qint64 maxBytes)
{
    if (maxBytes <= 0)
        return {};
    return Socket->read(maxBytes);
}

void Winsock::NoteError(QAbstractSocket::SocketError error)
{
    const bool peerClosed = error == QAbstractSocket::RemoteHostClosedError;
    EndState = peerClosed ? sckClosing : sckError;
    if (peerClosed)
        emit Closed();
    else
        emit Error();
}
