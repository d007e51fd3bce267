/*
 * Cuts a byte stream into fixed-size frames, resynchronising on the two-byte header. Each Feed
 * appends to m_Pending, scans it once and drops what it has dealt with.
 */
#include "tools/kv3-device/command_frame_parser.h"

#include <algorithm>

namespace {
bool IsSecondHeaderByte(uint8_t byte)
{
    return byte == LinkHeader[1] || byte == ParamHeader[1];
}
} // namespace

void CommandFrameParser::Feed(QByteArrayView bytes)
{
    // The handlers must not call Feed on this parser: appending can move the bytes that data
    // points to.
    m_Pending.append(bytes.data(), bytes.size());
    const auto *data = reinterpret_cast<const uint8_t *>(m_Pending.constData());
    const qsizetype size = m_Pending.size();
    qsizetype pos = 0;
    qsizetype junk = 0;
    const auto reportJunk = [&] {
        if (junk > 0 && OnJunk)
            OnJunk(junk);
        junk = 0;
    };
    while (pos < size) {
        if (data[pos] != LinkHeader[0]) {
            ++junk;
            ++pos;
            continue;
        }
        if (pos + 1 == size)
            break; // the second header byte is still to come
        // Skips one byte, not two, as the second may start a header: 5C 5C BF gives one junk byte,
        // then a frame.
        if (!IsSecondHeaderByte(data[pos + 1])) {
            ++junk;
            ++pos;
            continue;
        }
        if (size - pos < qsizetype(CommandFrameSize))
            break; // the rest of the frame is still to come
        reportJunk();
        CommandFrameBytes frame;
        std::copy_n(data + pos, CommandFrameSize, frame.begin());
        pos += qsizetype(CommandFrameSize);
        if (OnFrame)
            OnFrame(frame);
    }
    reportJunk();
    m_Pending.remove(0, pos);
}
