// Feeds the receive path arbitrary bytes cut into arbitrary receive events and checks, after
// every event, what the link did against a small model of the device's framing written apart
// from the link. Any difference aborts, and libFuzzer keeps the input.

#include "link/command_kinds.h"
#include "link/device_link.h"
#include "link/link_view.h"
#include "link/module1.h"
#include "protocol/wire.h"

#include <QCoreApplication>
#include <QString>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

[[noreturn]] void Violation(const char *what)
{
    std::fprintf(stderr, "receive path violation: %s\n", what);
    std::abort();
}

void Check(bool holds, const char *what)
{
    if (!holds)
        Violation(what);
}

// Records the redraws and the block each first redraw saw; the link must never touch the
// badge or the timer except on a handshake reply, since it is never connected.
class FuzzView : public LinkView
{
public:
    void SetLinkBadgeVisible(bool visible) override
    {
        Check(visible, "the badge was hidden by the receive path");
        ++BadgeShows;
    }
    void SetLinkTimerEnabled(bool enabled) override
    {
        Check(!enabled, "the receive path enabled the link timer");
    }
    void ShowMessage(const QString &) override { Violation("a message box from the receive path"); }
    void RefreshCrosspoints() override
    {
        Check(!AwaitingFaders, "crosspoints redrawn twice without the faders");
        AwaitingFaders = true;
        Redrawn.push_back(Module1::StateBlock);
    }
    void RefreshFaders() override
    {
        Check(AwaitingFaders, "faders redrawn before the crosspoints");
        AwaitingFaders = false;
    }

    int BadgeShows = 0;
    bool AwaitingFaders = false;
    std::vector<StateBlockType> Redrawn;
};

// What the device's byte stream means, taken byte by byte: a 5D BE outside a frame starts one,
// whose length the next byte (WordCount) gives; the reply is four bytes outside any frame. Both
// are recognised across receive events. It runs on every byte of every input, so it holds the
// frame and the idle bytes in fixed arrays and allocates nothing.
class FramingModel
{
public:
    struct EventOutcome
    {
        std::vector<StateBlockType> Applied;
        bool ReplySeen = false;
    };

    // Refills outcome, whose storage is kept from one event to the next.
    void Feed(const uint8_t *data, std::size_t size, EventOutcome &outcome)
    {
        outcome.Applied.clear();
        outcome.ReplySeen = false;
        for (std::size_t i = 0; i < size; ++i) {
            if (m_InFrame)
                TakeFrameByte(data[i], outcome);
            else
                TakeIdleByte(data[i], outcome);
        }
    }

    bool InFrame() const { return m_InFrame; }
    std::size_t Collected() const { return m_Collected; }

private:
    void TakeFrameByte(uint8_t byte, EventOutcome &outcome)
    {
        m_Frame[m_Collected++] = byte;
        // Collected frame bytes: WordCount, two unread bytes, Page, words.
        if (m_Collected < 4 + 2 * std::size_t(m_Frame[0]))
            return;
        if (m_Frame[0] >= 96 && m_Frame[3] <= 3) {
            outcome.Applied.emplace_back();
            std::memcpy(&outcome.Applied.back(), m_Frame + 4, sizeof(StateBlockType));
        }
        m_Collected = 0;
        m_InFrame = false;
    }

    void TakeIdleByte(uint8_t byte, EventOutcome &outcome)
    {
        m_Idle[0] = m_Idle[1];
        m_Idle[1] = m_Idle[2];
        m_Idle[2] = m_Idle[3];
        m_Idle[3] = byte;
        m_IdleCount = std::min<std::size_t>(m_IdleCount + 1, sizeof m_Idle);
        if (m_IdleCount >= 2 && m_Idle[2] == 0x5D && m_Idle[3] == 0xBE) {
            m_InFrame = true;
            m_IdleCount = 0;
        } else if (m_IdleCount == 4 && m_Idle[0] == 0x4B && m_Idle[1] == 0x56 &&
                   m_Idle[2] == 0x33 && m_Idle[3] == 0x06) {
            outcome.ReplySeen = true;
            m_IdleCount = 0;
        }
    }

    bool m_InFrame = false;
    uint8_t m_Frame[4 + 2 * 255]{};
    std::size_t m_Collected = 0;
    // The bytes seen outside a frame, newest last; only the last m_IdleCount of them count.
    uint8_t m_Idle[4]{};
    std::size_t m_IdleCount = 0;
};

bool IsStateRequest(const CommandFrame &frame)
{
    return frame[2] == 0x04 && frame[3] == 0x11 && frame[4] == 0x01 && frame[5] == 0x00;
}

// The input's first byte says how many cut lengths follow (0..15); the rest is the stream. The
// lengths are used in turn; 255 means "all that is left", 0 an empty event, and with no
// lengths the stream is one receive event.
struct Cuts
{
    std::size_t Lengths[15];
    std::size_t LengthCount = 0;
    const uint8_t *Stream = nullptr;
    std::size_t StreamSize = 0;
};

Cuts ReadCuts(const uint8_t *data, std::size_t size)
{
    Cuts cuts;
    if (size == 0)
        return cuts;
    cuts.LengthCount = std::min<std::size_t>(data[0] % 16, size - 1);
    for (std::size_t n = 0; n < cuts.LengthCount; ++n)
        cuts.Lengths[n] = data[1 + n] == 255 ? SIZE_MAX : data[1 + n];
    cuts.Stream = data + 1 + cuts.LengthCount;
    cuts.StreamSize = size - 1 - cuts.LengthCount;
    return cuts;
}

// One link serves every input, put back to its start first: a new DeviceLink, with its
// QObjects, socket and connections, costs more under ASan than most inputs. The view and the
// outcome carry nothing from one input to the next: each event clears them, and a redraw
// left half done fails that event.
struct Fixture
{
    FuzzView View;
    DeviceLink Link{View};
    FramingModel::EventOutcome Outcome;
};

Fixture &FixtureAtStart()
{
    static Fixture fixture;
    fixture.Link.Reset();
    Module1::ResetLinkState();
    return fixture;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    // The link's socket is a Qt object; give it the application it expects.
    static QCoreApplication app(*argc, *argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, std::size_t size)
{
    Fixture &fixture = FixtureAtStart();
    FuzzView &view = fixture.View;
    DeviceLink &link = fixture.Link;
    FramingModel::EventOutcome &outcome = fixture.Outcome;
    FramingModel model;
    StateBlockType expected{};

    const Cuts cuts = ReadCuts(data, size);
    std::size_t at = 0;
    std::size_t turn = 0;
    int emptyEvents = 0;
    bool markerDue = true;
    do {
        std::size_t length = cuts.StreamSize - at;
        if (cuts.LengthCount != 0)
            length = std::min(length, cuts.Lengths[turn++ % cuts.LengthCount]);
        // Empty events are allowed, but only so many, so that every input ends.
        if (length == 0 && ++emptyEvents > 16)
            length = cuts.StreamSize - at;

        // A panel command first, so that a state request built in this event shows in TxFrame.
        // TxFrame changes only when a frame is built, so the command is needed at the start and
        // after a state request, not before every event. It is refused, as the link never
        // connects, and must not fail the send path.
        if (markerDue || IsStateRequest(link.TxFrame())) {
            FillInMute(Module1::CommandRecord, 7, 1);
            link.CopydatatoComm();
            Check(!IsStateRequest(link.TxFrame()), "the marker command was not built");
            markerDue = false;
        }

        view.Redrawn.clear();
        view.BadgeShows = 0;
        link.ProcessReceivedBytes(QByteArrayView(cuts.Stream + at, qsizetype(length)));
        model.Feed(cuts.Stream + at, length, outcome);
        at += length;

        Check(link.RxCount() >= 0 && link.RxCount() <= 514, "RxCount out of 0..514");
        Check(link.InFrame() == model.InFrame(), "InFrame differs from the framing");
        Check(std::size_t(link.RxCount()) == model.Collected(),
              "RxCount differs from the bytes collected");
        Check(!view.AwaitingFaders, "the crosspoints were redrawn without the faders");
        Check(view.Redrawn.size() == outcome.Applied.size(),
              "a redraw without a complete frame, or a complete frame not applied");
        for (std::size_t n = 0; n < outcome.Applied.size(); ++n)
            Check(std::memcmp(&view.Redrawn[n], &outcome.Applied[n], sizeof expected) == 0,
                  "a state block that is not the frame's bytes 6..197");
        if (!outcome.Applied.empty())
            expected = outcome.Applied.back();
        Check(std::memcmp(&Module1::StateBlock, &expected, sizeof expected) == 0,
              "the state block changed without a complete frame");
        Check(view.BadgeShows <= 1, "more than one handshake answer in one receive event");
        Check(view.BadgeShows == (outcome.ReplySeen ? 1 : 0),
              "a handshake reply missed, or one seen where none was");
        Check(IsStateRequest(link.TxFrame()) == outcome.ReplySeen,
              "a state request without a reply, or a reply without one");
        Check(!link.SendFailed(), "a refused frame before the connection failed the send path");
    } while (at < cuts.StreamSize);
    return 0;
}
