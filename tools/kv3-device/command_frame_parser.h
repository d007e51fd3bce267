#pragma once

#include "protocol/wire.h"

#include <QByteArray>
#include <QByteArrayView>

#include <array>
#include <functional>

using CommandFrameBytes = std::array<uint8_t, CommandFrameSize>;

// Splits the client's byte stream into 19-byte command frames. A frame starts with 5C BF or
// 5C BE; every other byte is skipped and counted as junk. A frame or header cut by the end of
// the bytes so far is kept until the rest arrives.
class CommandFrameParser
{
public:
    std::function<void(const CommandFrameBytes &)> OnFrame;
    // Each run of skipped bytes within one Feed, before the next frame or at its end.
    std::function<void(qsizetype count)> OnJunk;

    void Feed(QByteArrayView bytes);

private:
    QByteArray m_Pending;
};
