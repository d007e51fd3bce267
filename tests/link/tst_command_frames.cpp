/*
 * Checks the 19-byte command frames that a DeviceLink builds from the shared
 * Module1::CommandRecord, and what the link does once sending fails. A test row lists Command
 * values; Issue sends them through a link, and Fill writes them into a record. A fill writes only
 * the elements of its kind, so bytes of earlier commands stay in the record and show in later
 * frames: the order of commands within a row matters. Further tests run the fills on a record of
 * their own, check how a level splits into two bytes, and raise socket events by hand to follow a
 * failure up to its report.
 */
#include "link/command_kinds.h"
#include "link/device_link.h"
#include "link/module1.h"
#include "tests/support/bytes_of.h"
#include "tests/support/peer_device.h"
#include "tests/support/recording_view.h"

#include <QtTest>

namespace {

// The order carries no meaning, as Fill and Issue go by name and the codes on the wire come from
// the fill procedures. A new kind needs its own case in Fill.
enum class Kind { Greeting, StateRequest, Crosspoint, InMute, OutMute, InLevel, OutLevel };

// One issued command: What is its kind; A, B are the row and column, or the channel and the
// mute flag; Level is the Level of crosspoint and level commands.
struct Command
{
    Kind What;
    int16_t A = 0;
    int16_t B = 0;
    int32_t Level = 0;
};

Command Greeting()
{
    return {Kind::Greeting};
}
Command StateRequest()
{
    return {Kind::StateRequest};
}
Command Crosspoint(int16_t row, int16_t column, int32_t level)
{
    return {Kind::Crosspoint, row, column, level};
}
Command InMute(int16_t channel, int16_t muted)
{
    return {Kind::InMute, channel, muted};
}
Command OutMute(int16_t channel, int16_t muted)
{
    return {Kind::OutMute, channel, muted};
}
Command InLevel(int16_t channel, int32_t level)
{
    // The 0 takes the place of B, which a level command does not use; without it the level would
    // land in B, since the braces fill the fields in order.
    return {Kind::InLevel, channel, 0, level};
}
Command OutLevel(int16_t channel, int32_t level)
{
    return {Kind::OutLevel, channel, 0, level};
}

void Fill(CommandRecordType &record, const Command &c)
{
    // There is no default: a kind without a case would leave the record untouched, and the frame
    // would repeat the previous command.
    switch (c.What) {
    case Kind::Greeting:
        FillGreeting(record);
        break;
    case Kind::StateRequest:
        FillStateRequest(record);
        break;
    case Kind::Crosspoint:
        FillCrosspoint(record, c.A, c.B, c.Level);
        break;
    case Kind::InMute:
        FillInMute(record, c.A, c.B);
        break;
    case Kind::OutMute:
        FillOutMute(record, c.A, c.B);
        break;
    case Kind::InLevel:
        FillInLevel(record, c.A, c.Level);
        break;
    case Kind::OutLevel:
        FillOutLevel(record, c.A, c.Level);
        break;
    }
}

// Issues the command through the link as the program does: the link commands through their
// own send procedures, the panel commands by filling the record and sending it.
void Issue(DeviceLink &link, const Command &c)
{
    if (c.What == Kind::Greeting) {
        link.SendLinkGreeting();
    } else if (c.What == Kind::StateRequest) {
        link.SendStateRequest();
    } else {
        // This is the module's one record, not a fresh one, so whatever the fill does not write
        // goes out again as the previous command left it.
        Fill(Module1::CommandRecord, c);
        link.CopydatatoComm();
    }
}

using ElementValues = QMap<int, int>;

// What ends the send path once the connection is up.
enum class Failure { RefusedFrame, PeerClose, SocketError };

} // namespace

// The macro specialises a Qt template, so it has to stand at global scope, after the unnamed
// namespace is closed.
Q_DECLARE_METATYPE(Command)
Q_DECLARE_METATYPE(Failure)

class TestCommandFrames : public QObject
{
    Q_OBJECT

private slots:
    // QtTest calls this before every data row. The record is module data and outlives each
    // DeviceLink, so without the reset a row would start from the bytes its predecessor left.
    void init() { Module1::ResetLinkState(); }

    void frames_data()
    {
        QTest::addColumn<QList<Command>>("commands");
        // Holds the frame of the row's last command only; the commands before it are there to
        // leave bytes in the record.
        QTest::addColumn<QByteArray>("lastFrame");

        const auto hex = [](const char *text) { return QByteArray::fromHex(text); };
        // How to read the rows: bytes 0 and 1 are 5C BE for panel commands and 5C BF for the
        // greeting and the state request, bytes 2 to 5 are the record's prefix, and element n, for
        // 0 to 9, is byte 8 + n. Here element 4 (byte 12) is channel 2, and elements 6 and 7
        // (bytes 14 and 15) are level 25 as 19 00.
        QTest::newRow("in level first")
            << QList{InLevel(2, 25)}
            << hex("5C BE 08 11 01 00 00 00 08 00 01 00 02 00 19 00 00 00 00");
        QTest::newRow("greeting first")
            << QList{Greeting()} << hex("5C BF 00 00 01 00 00 00 01 00 00 00 00 00 00 00 00 00 00");
        QTest::newRow("state request after greeting")
            << QList{Greeting(), StateRequest()}
            << hex("5C BF 04 11 01 00 00 00 03 00 00 00 00 00 00 00 00 00 00");
        // OffLevel puts C0 E0 into elements 8 and 9. The state request writes elements 0, 2, 4 and
        // 6, so both bytes are still there in bytes 16 and 17.
        QTest::newRow("state request keeps crosspoint level bytes")
            << QList{Greeting(), Crosspoint(1, 2, 0), Crosspoint(1, 2, OffLevel), StateRequest()}
            << hex("5C BF 04 11 01 00 00 00 03 00 00 00 00 00 00 00 C0 E0 00");
        QTest::newRow("in mute keeps crosspoint level bytes")
            << QList{Crosspoint(1, 2, 0), Crosspoint(1, 2, OffLevel), InMute(3, 1)}
            << hex("5C BE 08 11 01 00 00 00 02 00 02 00 03 00 01 00 C0 E0 00");
        // InLevel with -1 sets elements 6 and 7 to FF. The crosspoint overwrites only element 6,
        // with its column, so the FF in element 7 lasts until the mute command writes 0 there.
        QTest::newRow("in mute off clears element 7")
            << QList{InLevel(4, -1), Crosspoint(1, 2, OffLevel), InMute(3, 0)}
            << hex("5C BE 08 11 01 00 00 00 02 00 02 00 03 00 00 00 C0 E0 00");
        QTest::newRow("out level -25 first")
            << QList{OutLevel(1, -25)}
            << hex("5C BE 08 11 01 00 00 00 11 00 01 00 01 00 E7 FF 00 00 00");
        // Level -25 is E7 FF in elements 6 and 7. The crosspoint then puts column 2 into element 6
        // and leaves element 7, hence 02 FF in bytes 14 and 15.
        QTest::newRow("crosspoint keeps level high byte")
            << QList{OutLevel(1, -25), Crosspoint(1, 2, 0)}
            << hex("5C BE 08 11 01 00 00 00 09 00 02 00 01 00 02 FF 00 00 00");
        QTest::newRow("crosspoint 63 off first")
            << QList{Crosspoint(7, 7, OffLevel)}
            << hex("5C BE 08 11 01 00 00 00 09 00 02 00 07 00 07 00 C0 E0 00");
        QTest::newRow("in level max")
            << QList{InLevel(0, MaxLevel)}
            << hex("5C BE 08 11 01 00 00 00 08 00 01 00 00 00 D0 07 00 00 00");
        QTest::newRow("out level off")
            << QList{OutLevel(7, OffLevel)}
            << hex("5C BE 08 11 01 00 00 00 11 00 01 00 07 00 C0 E0 00 00 00");
        // Out level and out mute share the code 11 in element 0; element 2 tells them apart, 1 for
        // a level and 2 for a mute.
        QTest::newRow("out mute first")
            << QList{OutMute(0, 1)}
            << hex("5C BE 08 11 01 00 00 00 11 00 02 00 00 00 01 00 00 00 00");
        QTest::newRow("out mute clears level high byte")
            << QList{InLevel(5, -1), OutMute(2, 1)}
            << hex("5C BE 08 11 01 00 00 00 11 00 02 00 02 00 01 00 00 00 00");
        // The greeting zeroes elements 1 to 8, so of the crosspoint's C0 E0 only the E0 in element
        // 9 is left.
        QTest::newRow("greeting keeps element 9 only")
            << QList{Crosspoint(7, 7, OffLevel), Greeting()}
            << hex("5C BF 00 00 01 00 00 00 01 00 00 00 00 00 00 00 00 E0 00");
        // MaxLevel is 2000, or D0 07. The state request clears element 6 but not element 7, so the
        // 07 stays in byte 15.
        QTest::newRow("state request keeps level high byte")
            << QList{InLevel(0, MaxLevel), StateRequest()}
            << hex("5C BF 04 11 01 00 00 00 03 00 00 00 00 00 00 07 00 00 00");
    }

    // Every frame is built from the record and reaches the device as built, all 19 bytes.
    void frames()
    {
        QFETCH(QList<Command>, commands);
        QFETCH(QByteArray, lastFrame);
        PeerDevice peer;
        RecordingView view;
        DeviceLink link(view, peer.Settings());
        link.OpenLink();
        // The greeting that follows the connection has to be read here, or the loop below would
        // take it for the frame of the first command.
        QCOMPARE(peer.NextFrame().left(2).toHex(' '), QByteArray("5c bf")); // the greeting
        // The rows count from the record as it is at start.
        Module1::ResetLinkState();

        for (const Command &c : commands) {
            Issue(link, c);
            const QByteArray received = peer.NextFrame();
            QVERIFY2(!received.isEmpty(), "no whole frame reached the peer");
            // Each frame is compared with what the link says it built; the fixed bytes of the row
            // are compared once, after the last command.
            QCOMPARE(received.toHex(' '), BytesOf(link.TxFrame()).toHex(' '));
        }
        QCOMPARE(BytesOf(link.TxFrame()).toHex(' '), lastFrame.toHex(' '));
        QVERIFY(peer.NothingMoreArrives());
    }

    void fillsWriteOnlyTheirElements_data()
    {
        QTest::addColumn<Command>("command");
        QTest::addColumn<QByteArray>("prefix");
        QTest::addColumn<ElementValues>("written");

        const QByteArray panel = QByteArray::fromHex("08110100");
        // Unlike the other fills, the greeting also writes the odd elements 1, 3 and 5.
        ElementValues greeting{{0, 1}};
        for (int n = 1; n <= 8; ++n)
            greeting[n] = 0;
        QTest::newRow("greeting") << Greeting() << QByteArray::fromHex("00000100") << greeting;
        QTest::newRow("state request") << StateRequest() << QByteArray::fromHex("04110100")
                                       << ElementValues{{0, 3}, {2, 0}, {4, 0}, {6, 0}};
        // A crosspoint carries its level in elements 8 and 9, because 4 and 6 hold the row and
        // column; channel levels go into 6 and 7.
        QTest::newRow("crosspoint")
            << Crosspoint(3, 5, OffLevel) << panel
            << ElementValues{{0, 0x09}, {2, 2}, {4, 3}, {6, 5}, {8, 0xC0}, {9, 0xE0}};
        QTest::newRow("in mute") << InMute(4, 1) << panel
                                 << ElementValues{{0, 0x02}, {2, 2}, {4, 4}, {6, 1}, {7, 0}};
        // Switching a mute off writes element 7 as well, so no high byte of an earlier level can
        // remain beside the flag.
        QTest::newRow("out mute") << OutMute(6, 0) << panel
                                  << ElementValues{{0, 0x11}, {2, 2}, {4, 6}, {6, 0}, {7, 0}};
        QTest::newRow("in level") << InLevel(1, MaxLevel) << panel
                                  << ElementValues{{0, 0x08}, {2, 1}, {4, 1}, {6, 0xD0}, {7, 0x07}};
        QTest::newRow("out level")
            << OutLevel(7, -25) << panel
            << ElementValues{{0, 0x11}, {2, 1}, {4, 7}, {6, 0xE7}, {7, 0xFF}};
    }

    // Elements a kind does not name must keep what was there, up to element 60.
    void fillsWriteOnlyTheirElements()
    {
        QFETCH(Command, command);
        QFETCH(QByteArray, prefix);
        QFETCH(ElementValues, written);

        CommandRecordType record;
        std::fill(std::begin(record.Prefix), std::end(record.Prefix), uint8_t{0xAA});
        // Each element gets a value of its own from 0x1000 up. The fills are expected to write at
        // most 0xFF, so an untouched element cannot be mistaken for a written one.
        for (int n = 0; n < 61; ++n)
            record.Payload[n] = int16_t(0x1000 + n);
        Fill(record, command);

        QCOMPARE(BytesOf(record.Prefix).toHex(' '), prefix.toHex(' '));
        // An element missing from the map falls back to its starting value, so a stray write fails
        // here just as a missing one does.
        for (int n = 0; n < 61; ++n)
            QCOMPARE(int(record.Payload[n]), written.value(n, 0x1000 + n));
    }

    void toUnsignedWord_data()
    {
        QTest::addColumn<int>("level");
        QTest::addColumn<int>("word");
        QTest::addColumn<int>("low");
        QTest::addColumn<int>("high");

        QTest::newRow("0") << 0 << 0 << 0x00 << 0x00;
        QTest::newRow("25") << 25 << 25 << 0x19 << 0x00;
        QTest::newRow("max") << 2000 << 2000 << 0xD0 << 0x07;
        // Negative levels wrap by 65536: -1 becomes 65535, and -25 becomes 65511, which is 0xFFE7
        // and splits into E7 and FF.
        QTest::newRow("-1") << -1 << 65535 << 0xFF << 0xFF;
        QTest::newRow("-25") << -25 << 65511 << 0xE7 << 0xFF;
        // -8000 + 65536 = 57536 = 224 * 256 + 192, so the high byte is E0 and the low byte C0.
        QTest::newRow("off") << -8000 << 57536 << 0xC0 << 0xE0;
        QTest::newRow("int16 max") << 32767 << 32767 << 0xFF << 0x7F;
        QTest::newRow("int16 min") << -32768 << 32768 << 0x00 << 0x80;
    }

    void toUnsignedWord()
    {
        QFETCH(int, level);
        QFETCH(int, word);
        QFETCH(int, low);
        QFETCH(int, high);
        QCOMPARE(Module1::ToUnsignedWord(level), word);
        QCOMPARE(int(Module1::LevelLowByte(level)), low);
        QCOMPARE(int(Module1::LevelHighByte(level)), high);
    }

    void sendPathFails_data()
    {
        QTest::addColumn<Failure>("failure");
        QTest::newRow("a refused frame") << Failure::RefusedFrame;
        QTest::newRow("the peer's close") << Failure::PeerClose;
        QTest::newRow("a socket error") << Failure::SocketError;
    }

    // Before the Connect event each of these is expected and harmless; after it, the first one
    // fails the send path for good and is reported through the timer, never at once, and once.
    void sendPathFails()
    {
        QFETCH(Failure, failure);
        RecordingView view;
        DeviceLink link(view);
        // The socket's events are raised here as the socket raises them: no peer is needed,
        // and a connection broken otherwise than by the peer's close cannot be made on loopback.
        const auto fail = [&] {
            // With the socket closed, sending any frame is enough to have it refused.
            if (failure == Failure::RefusedFrame)
                Issue(link, OutLevel(3, MaxLevel));
            else if (failure == Failure::PeerClose)
                emit link.WskMatrix.Closed();
            else
                emit link.WskMatrix.Error();
        };

        link.CopydatatoComm1();
        Issue(link, InMute(1, 1));
        fail();
        QVERIFY(!link.SendFailed());
        QCOMPARE(view.Calls, QStringList{});

        // This call is the turning point: the same fail() that had no effect above counts as a
        // failure from here on.
        link.StartHandshake(); // the socket is closed: only the badge is hidden
        QCOMPARE(view.Calls, QStringList{"badge hidden"});

        fail();
        QVERIFY(link.SendFailed());
        // The first entry comes from StartHandshake, the other two from the failure. The message
        // is not among them, as it waits for ReportLinkError.
        QCOMPARE(view.Calls, (QStringList{"badge hidden", "badge hidden", "timer enabled"}));
        fail();
        QCOMPARE(view.Calls.size(), 3);

        // Later frames are still built, and dropped without a word.
        Issue(link, Greeting());
        // The greeting overwrites elements 0 to 8, and no earlier command here touches element 9,
        // so the bytes are the same for all three failures.
        QCOMPARE(BytesOf(link.TxFrame()).toHex(' '),
                 QByteArray("5c bf 00 00 01 00 00 00 01 00 00 00 00 00 00 00 00 00 00"));
        QVERIFY(link.SendFailed());
        QCOMPARE(view.Calls.size(), 3);

        // Called directly in place of a timer tick. The timer has to be disabled before the
        // message is shown, and the comparison holds that order.
        link.ReportLinkError();
        QCOMPARE(view.Calls.mid(3), (QStringList{"timer disabled", "message Link Error"}));
    }
};

QTEST_GUILESS_MAIN(TestCommandFrames)
#include "tests/link/tst_command_frames.moc"
