/*
 * Carries one client from incoming bytes to replies. ReadWaiting feeds the parser, which calls
 * Handle for each frame it finds; Handle logs the frame, applies it to the shared state and then,
 * for two kinds of command, queues a reply in the outbox. The log lines for sent data are written
 * from the outbox callbacks, so they appear once the bytes were handed to the socket. Both ways of
 * ending set m_Closing, after which input is no longer parsed.
 */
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
    : QObject(parent), m_Socket(socket), m_State(state), m_Options(options), m_Log(log),
      m_Out(*socket, options.Chunk)
{
    m_Socket->setParent(this);
    m_Parser.OnFrame = [this](const CommandFrameBytes &frame) { Handle(frame); };
    m_Parser.OnJunk = [this](qsizetype count) {
        m_Log.Line(QStringLiteral("rx-junk %1 bytes").arg(count));
    };
    connect(m_Socket, &QTcpSocket::readyRead, this, &DeviceConnection::ReadWaiting);
    connect(m_Socket, &QTcpSocket::disconnected, this, &DeviceConnection::Finished);
    // Queued before any command can be read, so the flood goes out ahead of the handshake reply.
    if (m_Options.Flood > 0)
        m_Out.SendJunk(m_Options.Flood, [this] { m_Log.Line(QStringLiteral("flood-done")); });
}

void DeviceConnection::Drop()
{
    m_Closing = true;
    // Unlike Close, this throws away whatever the socket has not sent yet.
    m_Socket->abort();
}

void DeviceConnection::ReadWaiting()
{
    const QByteArray bytes = m_Socket->readAll();
    if (!m_Closing)
        m_Parser.Feed(bytes);
}

void DeviceConnection::Handle(const CommandFrameBytes &frame)
{
    if (m_Closing)
        return; // the rest of a batch that came with the greeting that closed it
    const DeviceCommand command = DecodeCommand(frame);
    const QByteArray raw(reinterpret_cast<const char *>(frame.data()), qsizetype(frame.size()));
    m_Log.Line(QStringLiteral("rx %1 %2")
                   .arg(QString::fromLatin1(raw.toHex(' ').toUpper()), DescribeCommand(command)));
    // Applied before replying, so a state request sees each change that came ahead of it, even in
    // the same batch.
    m_State.Apply(command);
    if (command.What == DeviceCommand::Kind::Greeting)
        ReplyToGreeting();
    else if (command.What == DeviceCommand::Kind::StateRequest)
        ReplyToStateRequest();
}

void DeviceConnection::ReplyToGreeting()
{
    // Tested before Silent, so with both options the greeting still closes the connection.
    if (m_Options.CloseAfterGreeting) {
        Close();
        return;
    }
    if (m_Options.Silent)
        return;
    const QByteArray reply(reinterpret_cast<const char *>(HandshakeReply.data()),
                           qsizetype(HandshakeReply.size()));
    m_Out.Send(reply, [this, size = reply.size()] { m_Log.Line(TxLine(size, "handshake-reply")); });
}

void DeviceConnection::ReplyToStateRequest()
{
    if (m_Options.Silent)
        return;
    if (m_Options.JunkPrefix > 0) {
        const qint64 count = m_Options.JunkPrefix;
        m_Out.SendJunk(count, [this, count] { m_Log.Line(TxLine(count, "junk")); });
    }
    // A snapshot: commands handled while the frame waits in the outbox no longer alter it.
    const QByteArray frame = m_State.StateFrame();
    if (m_Options.CloseMidFrame) {
        m_Out.Send(frame.left(MidFrameBytes), [this] {
            m_Log.Line(TxLine(MidFrameBytes, "partial-state-frame"));
            Close();
        });
        return;
    }
    m_Out.Send(frame, [this, size = frame.size()] {
        m_Log.Line(TxLine(size, "state-frame"));
        if (m_Options.CloseAfterStateFrame)
            Close();
    });
}

void DeviceConnection::Close()
{
    m_Closing = true;
    // Whatever is already handed to the socket still goes out before the close.
    m_Socket->disconnectFromHost();
}
