#pragma once

#include <QAbstractSocket>
#include <QByteArray>
#include <QObject>
#include <QString>

class QTcpSocket;

enum ProtocolConstants : int { sckTCPProtocol = 0, sckUDPProtocol = 1 };

// The socket control's State codes.
enum StateConstants : int {
    sckClosed = 0,
    sckOpen = 1,
    sckListening = 2,
    sckConnectionPending = 3,
    sckResolvingHost = 4,
    sckHostResolved = 5,
    sckConnecting = 6,
    sckConnected = 7,
    sckClosing = 8,
    sckError = 9,
};

// A TCP client with the members of the socket control the link is written against, over
// QTcpSocket on the thread that owns it. Its events are Connected, DataArrival, Closed and
// Error; how the last connection or attempt ended also shows in State().
// Protocol may be set to sckUDPProtocol and reads back so, but Connect always makes a TCP
// connection: UDP is not offered.
class Winsock : public QObject
{
    Q_OBJECT

public:
    explicit Winsock(QObject *parent = nullptr);
    ~Winsock() override;

    int Protocol() const;
    void SetProtocol(int protocol);
    QString RemoteHost() const;
    void SetRemoteHost(const QString &host);
    int RemotePort() const;
    void SetRemotePort(int port);

    int State() const;
    QString RemoteHostIP() const;
    // The machine's own address (first non-loopback IPv4, else 127.0.0.1), not the local end
    // of the socket. Looked up once per Connect(): it is read on every receive event and does
    // not change within a connection.
    QString LocalIP() const;
    // Exists for tests: LocalIP() reads text from now on (an empty text ends this), so that a
    // test decides whether a peer on loopback stands for the machine itself.
    void SetLocalIP(const QString &text);

    // Starts connecting to RemoteHost:RemotePort in the background and returns at once.
    void Connect();
    void Close();
    // Hands the bytes to the connection; false when the socket is not connected or the write
    // fails. Nothing is queued for later on failure.
    bool SendData(const QByteArray &data);
    // Takes up to maxBytes of the waiting bytes, in the order received.
    QByteArray GetData(qint64 maxBytes);

signals:
    void Connected();
    // Bytes are waiting; bytesTotal is how many.
    void DataArrival(qint64 bytesTotal);
    // The peer closed the connection; bytes it sent before may still be waiting.
    void Closed();
    // The connection broke, or the attempt to make one failed. Close() raises neither.
    void Error();

private:
    void NoteError(QAbstractSocket::SocketError error);

    QTcpSocket *m_Socket;
    int m_Protocol = sckTCPProtocol;
    QString m_RemoteHost;
    int m_RemotePort = 0;
    QString m_LocalIP;         // found by the last Connect(), empty before the first
    QString m_LocalIPOverride; // set by tests only
    // What ended the last connection or attempt (sckClosing, sckError), or sckClosed when
    // nothing did or Close() was called since.
    int m_EndState = sckClosed;
};
