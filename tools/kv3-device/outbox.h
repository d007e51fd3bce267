#pragma once

#include "tools/kv3-device/junk_source.h"

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QTimer>

#include <deque>
#include <functional>
#include <vector>

class QTcpSocket;

// The bytes on their way to the client, in order: literal replies and junk made as it is
// written, so a large flood costs no memory. No more than about 1 MiB waits in the socket at a
// time; more is written as the client takes it. With a chunk size, every write holds at most
// that many bytes and writes are some milliseconds apart, so the client sees separate
// receive events.
class Outbox : public QObject
{
    Q_OBJECT

public:
    Outbox(QTcpSocket &socket, qint64 chunk, QObject *parent = nullptr);

    // Done runs once the item's last byte has been handed to the socket.
    void Send(const QByteArray &bytes, std::function<void()> done);
    void SendJunk(qint64 count, std::function<void()> done);

private:
    struct Item
    {
        QByteArray Bytes;
        qint64 JunkLeft = 0;
        std::function<void()> Done;
    };

    void Pump();
    // Up to limit bytes from the front items; the callbacks of the items it ends join finished.
    QByteArray TakeNext(qint64 limit, std::vector<std::function<void()>> &finished);

    QTcpSocket &m_Socket;
    qint64 m_Chunk;
    std::deque<Item> m_Items;
    JunkSource m_Junk;
    QTimer m_ChunkPause;
    bool m_Pumping = false;
};
