#include "tools/kv3-device/junk_source.h"

#include "protocol/wire.h"

QByteArray JunkSource::Take(qsizetype count)
{
    QByteArray bytes(count, Qt::Uninitialized);
    for (qsizetype i = 0; i < count; ++i) {
        while (Next == StateHeader[0] || Next == HandshakeReply[0])
            ++Next;
        bytes[i] = char(Next++);
    }
    return bytes;
}
