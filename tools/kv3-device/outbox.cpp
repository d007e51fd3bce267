#include "tools/kv3-device/outbox.h"

#include <QScopedValueRollback>
#include <QTcpSocket>

#include <utility>

namespace {
constexpr qint64 MostBuffered = 1024 * 1024;
constexpr int ChunkPauseMs = 5;
} // namespace

Outbox::Outbox(QTcpSocket &socket, qint64 chunk, QObject *parent)
    : QObject(parent), Socket(socket), Chunk(chunk)
{
    ChunkPause.setSingleShot(true);
    ChunkPause.setInterval(ChunkPauseMs);
    connect(&ChunkPause, &QTimer::timeout, this, &Outbox::Pump);
    connect(&Socket, &QTcpSocket::bytesWritten, this, &Outbox::Pump);
}

void Outbox::Send(const QByteArray &bytes, std::function<void()> done)
{
    Items.push_back({bytes, 0, std::move(done)});
    Pump();
}

void Outbox::SendJunk(qint64 count, std::function<void()> done)
{
    Items.push_back({{}, count, std::move(done)});
    Pump();
}

void Outbox::Pump()
{
    // The socket may report bytes written from within our own flush; the loop below goes on
    // by itself, and a nested one would run the callbacks out of order.
    if (Pumping)
        return;
    const QScopedValueRollback<bool> pumping(Pumping, true);
    while (!Items.empty() && !ChunkPause.isActive() &&
           Socket.state() == QAbstractSocket::ConnectedState) {
        const qint64 room = MostBuffered - Socket.bytesToWrite();
        if (room <= 0)
            return; // bytesWritten brings us back
        std::vector<std::function<void()>> finished;
        const QByteArray piece = TakeNext(Chunk > 0 ? qMin(Chunk, room) : room, finished);
        Socket.write(piece);
        Socket.flush();
        if (Chunk > 0)
            ChunkPause.start();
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
    while (!Items.empty() && piece.size() < limit) {
        Item &item = Items.front();
        const qint64 want = limit - piece.size();
        if (item.JunkLeft > 0) {
            const qint64 count = qMin(want, item.JunkLeft);
            piece += Junk.Take(count);
            item.JunkLeft -= count;
        } else {
            const qint64 count = qMin(want, qint64(item.Bytes.size()));
            piece += item.Bytes.left(count);
            item.Bytes.remove(0, count);
        }
        if (item.JunkLeft == 0 && item.Bytes.isEmpty()) {
            finished.push_back(std::move(item.Done));
            Items.pop_front();
        }
    }
    return piece;
}
