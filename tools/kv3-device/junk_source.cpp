/*
 * Counts upward through the byte values, wrapping after 255, and steps over the two that begin
 * real frames.
 */
#include "tools/kv3-device/junk_source.h"

#include "protocol/wire.h"

QByteArray JunkSource::Take(qsizetype count)
{
    QByteArray bytes(count, Qt::Uninitialized);
    for (qsizetype i = 0; i < count; ++i) {
        while (m_Next == StateHeader[0] || m_Next == HandshakeReply[0])
            ++m_Next;
        bytes[i] = char(m_Next++);
    }
    return bytes;
}
