/*
 * Turns the device's byte stream into state frames and handshake replies, however the stream is
 * cut into receive events. ProcessReceivedBytes switches between two states kept in m_Progress:
 * outside a frame it shifts each byte through IdleWindow to look for a state header or a reply,
 * and inside one CollectFrameBytes gathers the frame. An accepted frame is copied to
 * Module1::StateBlock and the window redraws at once; a reply leads to a state request only after
 * the event's last byte.
 */
#include "link/device_link.h"

#include "link/link_view.h"
#include "link/module1.h"
#include "protocol/wire.h"
#include "winapi/rtl_move_memory.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr uint32_t StateHeaderWindow = (uint32_t(StateHeader[0]) << 8) | StateHeader[1];
constexpr uint32_t HandshakeReplyWindow = (uint32_t(HandshakeReply[0]) << 24) |
                                          (uint32_t(HandshakeReply[1]) << 16) |
                                          (uint32_t(HandshakeReply[2]) << 8) | HandshakeReply[3];

constexpr bool HoldsNoZeroByte(uint32_t window, int bytes)
{
    for (int n = 0; n < bytes; ++n)
        if (((window >> (8 * n)) & 0xFF) == 0)
            return false;
    return true;
}
static_assert(HoldsNoZeroByte(StateHeaderWindow, 2) && HoldsNoZeroByte(HandshakeReplyWindow, 4),
              "an emptied idle window must never look like a header or a reply");

// Offsets in the frame bytes collected after the header.
constexpr std::size_t WordCountOffset = 0;
constexpr std::size_t PageOffset = 3;
constexpr std::size_t WordsOffset = 4;

} // namespace

void DeviceLink::ProcessReceivedBytes(QByteArrayView bytes)
{
    const auto *data = reinterpret_cast<const uint8_t *>(bytes.data());
    const auto size = std::size_t(bytes.size());
    bool replySeen = false;
    std::size_t i = 0;
    while (i < size) {
        if (m_Progress.InFrame) {
            i += CollectFrameBytes(data + i, size - i);
            continue;
        }
        m_Progress.IdleWindow = (m_Progress.IdleWindow << 8) | data[i++];
        if ((m_Progress.IdleWindow & 0xFFFF) == StateHeaderWindow) {
            m_Progress.InFrame = true;
            m_Progress.RxCount = 0;
            // Cleared so that bytes from before the frame cannot join those after it into a false
            // match.
            m_Progress.IdleWindow = 0;
        } else if (m_Progress.IdleWindow == HandshakeReplyWindow) {
            replySeen = true;
            m_Progress.IdleWindow = 0;
        }
    }
    // However often the reply came in this event, the state is asked for once.
    if (replySeen)
        AnswerHandshakeReply();
}

// Needs size to be at least 1, which the caller's loop ensures. It takes nothing past the frame's
// end, so the bytes that follow go back to the idle search.
std::size_t DeviceLink::CollectFrameBytes(const uint8_t *data, std::size_t size)
{
    std::size_t taken = 0;
    if (m_Progress.RxCount == 0) {
        m_Progress.RxFrame[WordCountOffset] = data[0];
        m_Progress.RxCount = 1;
        taken = 1;
    }
    // A word count of 2 gives 2 * 2 + 4 = 8 bytes; the largest, 255, gives 514, which fits
    // RxFrame.
    const std::size_t length = 2 * std::size_t(m_Progress.RxFrame[WordCountOffset]) + WordsOffset;
    const std::size_t wanted = std::min(length - std::size_t(m_Progress.RxCount), size - taken);
    std::memcpy(m_Progress.RxFrame + m_Progress.RxCount, data + taken, wanted);
    m_Progress.RxCount = int16_t(m_Progress.RxCount + wanted);
    if (std::size_t(m_Progress.RxCount) >= length)
        CompleteStateFrame();
    return taken + wanted;
}

void DeviceLink::CompleteStateFrame()
{
    // Shorter frames do not carry a whole block, and only pages 0..3 exist; both are
    // collected to their announced length and then passed over.
    if (m_Progress.RxFrame[WordCountOffset] >= StateBlockWordCount &&
        m_Progress.RxFrame[PageOffset] <= MaxStatePage)
        ApplyStateFrame();
    // Zero makes the next frame's first byte be read as its word count.
    m_Progress.RxCount = 0;
    m_Progress.InFrame = false;
}

void DeviceLink::ApplyStateFrame()
{
    // The copy comes first, as both redraws read StateBlock.
    RtlMoveMemory(&Module1::StateBlock, m_Progress.RxFrame + WordsOffset, StateBlockSize);
    m_View.RefreshCrosspoints();
    m_View.RefreshFaders();
}

void DeviceLink::AnswerHandshakeReply()
{
    // A failed send path stays reported: no badge, and the timer keeps running to its tick.
    if (!m_Progress.SendFailed) {
        m_View.SetLinkBadgeVisible(true);
        m_View.SetLinkTimerEnabled(false);
    }
    // After a send failure this still fills CommandRecord and TxFrame, but SendFrame drops the
    // frame.
    SendStateRequest();
}
