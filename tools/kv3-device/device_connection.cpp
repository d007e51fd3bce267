#include "tools/kv3-device/device_connection.h"

#include "protocol/wire.h"

#include <QTcpSocket>

namespace {
// How much of the state frame goes out before a close in the middle of it.
constexpr qsizetype MidFrameBytes = 100;

QString TxLine(qsizetype count, const char *what)
{
    return QStringLiteral("tx %1 bytes %2").arg(count).arg(QLatin1String(what));
}
} // namespace

DeviceConnection::DeviceConnection(QTcpSocket *socket, DeviceState &state,
                                   const DeviceOptions &options, DeviceLog &log, QObject *parent)
    : QObject(parent), Socket(socket), State(state), Options(options), Log(log),
      Out(*socket, options.Chunk)
{
    Socket->setParent(this);
    Parser.OnFrame = [this](const CommandFrameBytes &frame) { Handle(frame); };
    Parser.OnJunk = [this](qsizetype count) {
        Log.Line(QStringLiteral("rx-junk %1 bytes").arg(count));
    };
    connect(Socket, &QTcpSocket::readyRead, this, &DeviceConnection::ReadWaiting);
    connect(Socket, &QTcpSocket::disconnected, this, &DeviceConnection::Finished);
    if (Options.Flood > 0)
        Out.SendJunk(Options.Flood, [this] { Log.Line(QStringLiteral("flood-done")); });
}

void DeviceConnection::Drop()
{
    Closing = true;
    Socket->abort();
}

void DeviceConnection::ReadWaiting()
{
    const QByteArray bytes = Socket->readAll();
    if (!Closing)
        Parser.Feed(bytes);
}

void DeviceConnection::Handle(const CommandFrameBytes &frame)
{
    if (Closing)
        return; // the rest of a batch that came with the greeting that closed it
    const DeviceCommand command = DecodeCommand(frame);
    const QByteArray raw(reinterpret_cast<const char *>(frame.data()), qsizetype(frame.size()));
    Log.Line(QStringLiteral("rx %1 %2")
                 .arg(QString::fromLatin1(raw.toHex(' ').toUpper()), DescribeCommand(command)));
    State.Apply(command);
    if (command.What == DeviceCommand::Kind::Greeting)
        ReplyToGreeting();
    else if (command.What == DeviceCommand::Kind::StateRequest)
        ReplyToStateRequest();
}

void DeviceConnection::ReplyToGreeting()
{
    if (Options.CloseAfterGreeting) {
        Close();
        return;
    }
    if (Options.Silent)
        return;
    const QByteArray reply(reinterpret_cast<const char *>(HandshakeReply.data()),
                           qsizetype(HandshakeReply.size()));
    Out.Send(reply, [this, size = reply.size()] { Log.Line(TxLine(size, "handshake-reply")); });
}

void DeviceConnection::ReplyToStateRequest()
{
    if (Options.Silent)
        return;
    if (Options.JunkPrefix > 0) {
        const qint64 count = Options.JunkPrefix;
        Out.SendJunk(count, [this, count] { Log.Line(TxLine(count, "junk")); });
    }
    const QByteArray frame = State.StateFrame();
    if (Options.CloseMidFrame) {
        Out.Send(frame.left(MidFrameBytes), [this] {
            Log.Line(TxLine(MidFrameBytes, "partial-state-frame"));
            Close();
        });
        return;
    }
    Out.Send(frame, [this, size = frame.size()] {
        Log.Line(TxLine(size, "state-frame"));
        if (Options.CloseAfterStateFrame)
            Close();
    });
}

void DeviceConnection::Close()
{
    Closing = true;
    // Whatever is already handed to the socket still goes out before the close.
    Socket->disconnectFromHost();
}
