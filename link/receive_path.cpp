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
        if (m_InFrame) {
            i += CollectFrameBytes(data + i, size - i);
            continue;
        }
        m_IdleWindow = (m_IdleWindow << 8) | data[i++];
        if ((m_IdleWindow & 0xFFFF) == StateHeaderWindow) {
            m_InFrame = true;
            m_RxCount = 0;
            m_IdleWindow = 0;
        } else if (m_IdleWindow == HandshakeReplyWindow) {
            replySeen = true;
            m_IdleWindow = 0;
        }
    }
    // However often the reply came in this event, the state is asked for once.
    if (replySeen)
        AnswerHandshakeReply();
}

std::size_t DeviceLink::CollectFrameBytes(const uint8_t *data, std::size_t size)
{
    std::size_t taken = 0;
    if (m_RxCount == 0) {
        m_RxFrame[WordCountOffset] = data[0];
        m_RxCount = 1;
        taken = 1;
    }
    const std::size_t length = 2 * std::size_t(m_RxFrame[WordCountOffset]) + WordsOffset;
    const std::size_t wanted = std::min(length - std::size_t(m_RxCount), size - taken);
    std::memcpy(m_RxFrame + m_RxCount, data + taken, wanted);
    m_RxCount = int16_t(m_RxCount + wanted);
    if (std::size_t(m_RxCount) >= length)
        CompleteStateFrame();
    return taken + wanted;
}

void DeviceLink::CompleteStateFrame()
{
    // Shorter frames do not carry a whole block, and only pages 0..3 exist; both are
    // collected to their announced length and then passed over.
    if (m_RxFrame[WordCountOffset] >= StateBlockWordCount && m_RxFrame[PageOffset] <= MaxStatePage)
        ApplyStateFrame();
    m_RxCount = 0;
    m_InFrame = false;
}

void DeviceLink::ApplyStateFrame()
{
    RtlMoveMemory(&Module1::StateBlock, m_RxFrame + WordsOffset, StateBlockSize);
    m_View.RefreshCrosspoints();
    m_View.RefreshFaders();
}

void DeviceLink::AnswerHandshakeReply()
{
    // A failed send path stays reported: no badge, and the timer keeps running to its tick.
    if (!m_SendFailed) {
        m_View.SetLinkBadgeVisible(true);
        m_View.SetLinkTimerEnabled(false);
    }
    SendStateRequest();
}
