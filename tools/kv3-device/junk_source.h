#pragma once

#include <QByteArray>

#include <cstdint>

// Bytes that mean nothing to the panel: they hold neither 5D (so no state header) nor 4B (the
// first byte of the handshake reply), so no run of them, nor their edge with a real frame,
// reads as something the device sends. The pattern goes on from one call to the next.
class JunkSource
{
public:
    QByteArray Take(qsizetype count);

private:
    uint8_t m_Next = 0;
};
