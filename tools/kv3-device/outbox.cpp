#include "tools/kv3-device/outbox.h"

#include <QScopedValueRollback>
#include <QTcpSocket>

#include <utility>

namespace {
constexpr qint64 MostBuffered = 1024 * 1024;
constexpr int ChunkPauseMs = 5;
} // namespace

Outbox::Outbox(QTcpSocket &socket, qint64 chunk, QObject *parent)
    : QObject(parent), m_Socket(socket), m_Chunk(chunk)
{
    m_ChunkPause.setSingleShot(true);
    m_ChunkPause.setInterval(ChunkPauseMs);
    connect(&m_ChunkPause, &QTimer::timeout, this, &Outbox::Pump);
    connect(&m_Socket, &QTcpSocket::bytesWritten, this, &Outbox::Pump);
}

void Outbox::Send(const QByteArray &bytes, std::function<void()> done)
{
    m_Items.push_back({bytes, 0, std::move(done)});
    Pump();
}

void Outbox::SendJunk(qint64 count, std::function<void()> done)
{
    m_Items.push_back({{}, count, std::move(done)});
    Pump();
}

void Outbox::Pump()
{
    // The socket may report bytes written from within our own flush; the loop below goes on
    // by itself, and a nested one would run the callbacks out of order.
    if (m_Pumping)
        return;
    const QScopedValueRollback<bool> pumping(m_Pumping, true);
    while (!m_Items.empty() && !m_ChunkPause.isActive() &&
           m_Socket.state() == QAbstractSocket::ConnectedState) {
        const qint64 room = MostBuffered - m_Socket.bytesToWrite();
        if (room <= 0)
            return; // bytesWritten brings us back
        std::vector<std::function<void()>> finished;
        const QByteArray piece = TakeNext(m_Chunk > 0 ? qMin(m_Chunk, room) : room, finished);
        m_Socket.write(piece);
        m_Socket.flush();
        if (m_Chunk > 0)
            m_ChunkPause.start();
        // A callback may close the connection; the loop then stops at the state test.
        for (auto &done : finished) {
            if (done)
                done();
        }
    }
}

QByteArray Outbox::TakeNext(qint64 limit, std::vector<std::function<void()>> &finished)
{
    QByteArray piece;
    while (!m_Items.empty() && piece.size() < limit) {
        Item &item = m_Items.front();
        const qint64 want = limit - piece.size();
        if (item.JunkLeft > 0) {
            const qint64 count = qMin(want, item.JunkLeft);
            piece += m_Junk.Take(count);
            item.JunkLeft -= count;
        } else {
            const qint64 count = qMin(want, qint64(item.Bytes.size()));
            piece += item.Bytes.left(count);
            item.Bytes.remove(0, count);
        }
        if (item.JunkLeft == 0 && item.Bytes.isEmpty()) {
            finished.push_back(std::move(item.Done));
            m_Items.pop_front();
        }
    }
    return piece;
}
