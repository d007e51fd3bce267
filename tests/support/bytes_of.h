#pragma once

#include <QByteArray>

#include <type_traits>

// The bytes of a frame, a reply, a prefix or a block as they lie in memory, which is how they
// go on the wire: for comparing with what a peer received and for feeding the receive path.
template <typename Value> QByteArray BytesOf(const Value &value)
{
    static_assert(std::is_trivially_copyable_v<Value>);
    return QByteArray(reinterpret_cast<const char *>(&value), qsizetype(sizeof value));
}
