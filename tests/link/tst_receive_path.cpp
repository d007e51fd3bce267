/*
 * Feeds runs of raw bytes to a DeviceLink and checks what comes of them: the blocks the view
 * applies, the redraws, the badge, the frame state left behind and the state requests sent back. A
 * data row lists its events in order, and each event is one call of ProcessReceivedBytes, so a row
 * fixes both the bytes and where they are cut. The link is first joined to a local socket. A panel
 * command sent last marks the end of what that socket has to deliver.
 */
#include "link/command_kinds.h"
#include "link/device_link.h"
#include "link/module1.h"
#include "protocol/state_block.h"
#include "protocol/wire.h"
#include "tests/support/bytes_of.h"
#include "tests/support/recording_view.h"
#include "tests/support/state_frames.h"

#include <QRegularExpression>
#include <QTcpServer>
#include <QTcpSocket>
#include <QtTest>

#include <algorithm>
#include <memory>

namespace {

const QByteArray Reply = BytesOf(HandshakeReply);

// The frame must be long enough to have a byte 8, so whole command frames are passed in. The cast
// keeps a code above 127 from being compared as a negative char.
bool IsStateRequest(const QByteArray &frame)
{
    return frame.startsWith("\x5C\xBF") && uint8_t(frame.at(8)) == CodeStateRequest;
}

// A block that holds a state header and a handshake reply among its words.
StateBlockType BlockWithHeaderAndReply()
{
    // Both replacements put in as many bytes as they take out, so the block keeps its length and
    // the other words keep their places.
    QByteArray bytes = BytesOf(PatternBlock(3));
    bytes.replace(20, 2, "\x5D\xBE");
    bytes.replace(100, 4, Reply);
    return BlockFromBytes(bytes);
}

// A block whose last three bytes begin a handshake reply.
StateBlockType BlockEndingInPartOfReply()
{
    // A block is 96 words of two bytes, 192 bytes in all, so offsets 189 to 191 are its very end.
    QByteArray bytes = BytesOf(PatternBlock(4));
    bytes.replace(189, 3, Reply.left(3));
    return BlockFromBytes(bytes);
}

} // namespace

// Drives the receive path through its seam while the link is connected to a peer on
// 127.0.0.1, so that the state requests it sends can be counted on the wire.
class TestReceivePath : public QObject
{
    Q_OBJECT

private slots:
    // Port 0 lets the system choose a free port; the tests read it back with serverPort().
    void initTestCase() { QVERIFY(m_Server.listen(QHostAddress::LocalHost, 0)); }

    // Qt Test runs this before each data row too, so link state held at module level cannot pass
    // from one row to the next.
    void init() { Module1::ResetLinkState(); }

    void receiveEvents_data()
    {
        QTest::addColumn<QList<QByteArray>>("events");
        QTest::addColumn<QList<StateBlockType>>("appliedBlocks");
        QTest::addColumn<int>("stateRequests");
        QTest::addColumn<bool>("badgeShown");
        QTest::addColumn<bool>("inFrame");
        QTest::addColumn<int>("rxCount");

        using Events = QList<QByteArray>;
        using Blocks = QList<StateBlockType>;
        // The two blocks come from different patterns, so a block applied twice, lost or out of
        // order shows up in the comparison.
        const StateBlockType a = PatternBlock(1);
        const StateBlockType b = PatternBlock(2);
        const QByteArray frameA = StateFrame(a);
        const QByteArray frameB = StateFrame(b);

        // A full frame is 198 bytes: six bytes besides the words, then 96 words of two bytes.
        QTest::newRow("frame alone") << Events{frameA} << Blocks{a} << 0 << false << false << 0;
        QTest::newRow("frame 100 + 98")
            << CutAt(frameA, {100}) << Blocks{a} << 0 << false << false << 0;
        QTest::newRow("frame one byte per event")
            << CutEvery(frameA, 1) << Blocks{a} << 0 << false << false << 0;
        QTest::newRow("header cut between events")
            << CutAt(frameA, {1}) << Blocks{a} << 0 << false << false << 0;
        QTest::newRow("after four other bytes")
            << Events{"\x01\x02\x03\x04" + frameA} << Blocks{a} << 0 << false << false << 0;
        // The bytes run 5D 5D BE. The second 5D has to count as a possible header start, or the
        // frame behind it is lost.
        QTest::newRow("after a lone 5D")
            << Events{"\x5D" + frameA} << Blocks{a} << 0 << false << false << 0;
        QTest::newRow("two frames in one event")
            << Events{frameA + frameB} << Blocks{a, b} << 0 << false << false << 0;
        // The cut at 199 falls one byte into the second frame, so its 5D ends one event and its BE
        // begins the next.
        QTest::newRow("two frames cut anywhere")
            << CutAt(frameA + frameB, {150, 199, 300}) << Blocks{a, b} << 0 << false << false << 0;
        QTest::newRow("same frame twice")
            << Events{frameA, frameA} << Blocks{a, a} << 0 << false << false << 0;
        for (uint8_t page : {1, 2, 3})
            QTest::addRow("page %d", page)
                << Events{StateFrame(a, page)} << Blocks{a} << 0 << false << false << 0;
        // A frame that is not applied must still be consumed to its full length; frame B directly
        // behind it proves that the link found the right end.
        for (uint8_t page : {4, 255})
            QTest::addRow("page %d collected, not applied", page)
                << Events{StateFrame(a, page) + frameB} << Blocks{b} << 0 << false << false << 0;
        QTest::newRow("word count 0 is a six-byte frame")
            << Events{StateFrame(a, 0, 0) + frameB} << Blocks{b} << 0 << false << false << 0;
        // One word short of a block: the frame is 196 bytes long and leaves the view untouched.
        QTest::newRow("word count 95 collected, not applied")
            << Events{StateFrame(a, 0, 95) + frameB} << Blocks{b} << 0 << false << false << 0;
        QTest::newRow("word count 97 applied from its first words")
            << Events{StateFrame(a, 0, 97) + frameB} << Blocks{a, b} << 0 << false << false << 0;
        // The frame is 6 + 2 * 255 = 516 bytes, so the cut at 300 falls inside it and the length
        // has to be remembered between events.
        QTest::newRow("word count 255 applied from its first words")
            << CutAt(StateFrame(a, 0, 255) + frameB, {300}) << Blocks{a, b} << 0 << false << false
            << 0;
        QTest::newRow("header in the unread bytes")
            << Events{StateFrame(a, 0, 96, "\x5D\xBE") + frameB} << Blocks{a, b} << 0 << false
            << false << 0;
        const StateBlockType inner = BlockWithHeaderAndReply();
        QTest::newRow("header and reply among the words")
            << Events{StateFrame(inner) + frameB} << Blocks{inner, b} << 0 << false << false << 0;
        const StateBlockType tail = BlockEndingInPartOfReply();
        // On the wire the last three bytes of the frame and the next event spell a whole reply. No
        // request is expected, because bytes that belong to a frame do not count towards a reply.
        QTest::newRow("frame end and next bytes are no reply")
            << Events{StateFrame(tail), Reply.mid(3)} << Blocks{tail} << 0 << false << false << 0;
        QTest::newRow("reply cut by a frame") << Events{Reply.left(3) + frameA + Reply.mid(3)}
                                              << Blocks{a} << 0 << false << false << 0;

        QTest::newRow("reply alone") << Events{Reply} << Blocks{} << 1 << true << false << 0;
        // The 5D before the reply and the BE after it are not neighbours, so they must not be
        // joined into a header.
        QTest::newRow("reply among other bytes")
            << Events{"\x01\x5D" + Reply + "\xBE\x02"} << Blocks{} << 1 << true << false << 0;
        // Two replies in one event ask for the state once, while the same two in separate events,
        // as in the next row, ask twice.
        QTest::newRow("reply twice in one event")
            << Events{Reply + Reply} << Blocks{} << 1 << true << false << 0;
        QTest::newRow("reply in two events")
            << Events{Reply, "\x07", Reply} << Blocks{} << 2 << true << false << 0;
        for (int cut : {1, 2, 3})
            QTest::addRow("reply cut after %d", cut)
                << CutAt(Reply, {cut}) << Blocks{} << 1 << true << false << 0;
        QTest::newRow("reply one byte per event")
            << CutEvery(Reply, 1) << Blocks{} << 1 << true << false << 0;
        // The zero byte is built by count, since a literal holding only a zero would convert to an
        // empty array and leave the reply unbroken.
        QTest::newRow("reply broken by another byte")
            << Events{Reply.left(2), QByteArray(1, '\0') + Reply.mid(2)} << Blocks{} << 0 << false
            << false << 0;
        QTest::newRow("frame then reply")
            << Events{frameA + Reply} << Blocks{a} << 1 << true << false << 0;
        QTest::newRow("reply then frame")
            << Events{Reply + frameA} << Blocks{a} << 1 << true << false << 0;
        // Of the 100 frame bytes two are the header, which the receive count leaves out, so 98
        // remain.
        QTest::newRow("reply then a frame not finished")
            << Events{Reply + frameA.left(100)} << Blocks{} << 1 << true << true << 98;
        QTest::newRow("reply, then a frame and a reply")
            << Events{Reply, frameA + Reply} << Blocks{a} << 2 << true << false << 0;

        QTest::newRow("frame not finished")
            << Events{frameA.left(52)} << Blocks{} << 0 << false << true << 50;
        QTest::newRow("header only") << Events{"\x5D\xBE"} << Blocks{} << 0 << false << true << 0;
        // One header byte alone does not open a frame; the row above shows that the second one
        // does.
        QTest::newRow("lone 5D") << Events{"\x5D"} << Blocks{} << 0 << false << false << 0;
        QTest::newRow("no bytes") << Events{QByteArray()} << Blocks{} << 0 << false << false << 0;

        // Far more than a 16-bit count could index, in one event.
        QByteArray large;
        Blocks many;
        // 200 frames of 198 bytes make 39600 bytes, beyond the 32767 of a signed 16-bit count.
        // Alternating the blocks makes a skipped frame visible.
        for (int n = 0; n < 200; ++n) {
            large += (n % 2 ? frameB : frameA);
            many << (n % 2 ? b : a);
        }
        QTest::newRow("200 frames and a reply in one event")
            << Events{large + Reply} << many << 1 << true << false << 0;
    }

    void receiveEvents()
    {
        QFETCH(QList<QByteArray>, events);
        QFETCH(QList<StateBlockType>, appliedBlocks);
        QFETCH(int, stateRequests);
        QFETCH(bool, badgeShown);
        QFETCH(bool, inFrame);
        QFETCH(int, rxCount);

        RecordingView view;
        DeviceLink link(view, LinkSettings{QStringLiteral("127.0.0.1"), m_Server.serverPort()});
        std::unique_ptr<QTcpSocket> peer = Connect(link);
        QVERIFY(peer);
        // Connecting may already have made the view record calls; only those caused by the events
        // are to be compared.
        view.Calls.clear();

        for (const QByteArray &event : events)
            link.ProcessReceivedBytes(event);

        // The sizes are compared first because a failed QCOMPARE leaves the function, which keeps
        // at(n) below within both lists.
        QCOMPARE(view.AppliedBlocks.size(), appliedBlocks.size());
        for (qsizetype n = 0; n < appliedBlocks.size(); ++n)
            QCOMPARE(view.AppliedBlocks.at(n), appliedBlocks.at(n));
        // Each block is redrawn crosspoints first, then faders.
        QStringList redraws;
        for (qsizetype n = 0; n < appliedBlocks.size(); ++n)
            redraws << "crosspoints"
                    << "faders";
        // The anchored pattern drops other recorded calls but keeps the order of the redraws, so
        // swapped or surplus redraws fail.
        QStringList seen = view.Calls.filter(QRegularExpression("^(crosspoints|faders)$"));
        QCOMPARE(seen, redraws);
        QCOMPARE(view.BadgeShown(), badgeShown);
        if (badgeShown)
            QVERIFY(!view.TimerEnabled());
        QCOMPARE(link.InFrame(), inFrame);
        QCOMPARE(int(link.RxCount()), rxCount);

        // A panel command closes the run: what came before it on the wire was sent by the events.
        link.CopydatatoComm();
        QList<QByteArray> sent;
        QVERIFY(ReadFramesUntilPanelCommand(*peer, sent));
        QCOMPARE(int(std::count_if(sent.cbegin(), sent.cend(), IsStateRequest)), stateRequests);
        // Together with the count above this shows that nothing but state requests went out before
        // the panel command.
        QCOMPARE(int(sent.size()), stateRequests);
        QVERIFY(!link.SendFailed());
    }

    // A reply on a failed send path must not make the link look alive, nor stop the report.
    void replyWhileSendFailed()
    {
        RecordingView view;
        DeviceLink link(view);
        link.StartHandshake(); // no connection: the socket is closed
        link.CopydatatoComm(); // refused after the Connect event
        // Confirms the starting point: on a link that can send, a reply does show the badge, as
        // the rows above expect.
        QVERIFY(link.SendFailed());

        link.ProcessReceivedBytes(Reply);
        QVERIFY(!view.BadgeShown());
        QVERIFY(view.TimerEnabled());
        QCOMPARE(link.TxFrame()[8], CodeStateRequest); // asked for, and dropped
    }

private:
    // Connects the link to the server and waits for its greeting, which is read and dropped.
    std::unique_ptr<QTcpSocket> Connect(DeviceLink &link)
    {
        link.OpenLink();
        // Server and link share this thread, so waiting has to run the event loop; a blocking wait
        // would keep the connection from completing.
        if (!QTest::qWaitFor([&] { return m_Server.hasPendingConnections(); }, 10000))
            return nullptr;
        std::unique_ptr<QTcpSocket> peer(m_Server.nextPendingConnection());
        // The server is the parent of the sockets it hands out. Detaching this one leaves the
        // unique_ptr as its single owner.
        peer->setParent(nullptr);
        if (!QTest::qWaitFor([&] { return peer->bytesAvailable() >= qint64(CommandFrameSize); },
                             10000))
            return nullptr;
        // Left in the buffer, the greeting would be taken for a frame sent in answer to the
        // events.
        peer->read(CommandFrameSize);
        return peer;
    }

    static bool ReadFramesUntilPanelCommand(QTcpSocket &peer, QList<QByteArray> &frames)
    {
        for (;;) {
            // TCP may deliver a frame in pieces, so nothing is read until a whole one is there.
            // After ten seconds without one the caller gets false.
            if (!QTest::qWaitFor([&] { return peer.bytesAvailable() >= qint64(CommandFrameSize); },
                                 10000))
                return false;
            const QByteArray frame = peer.read(CommandFrameSize);
            if (frame.startsWith("\x5C\xBE"))
                return true;
            frames << frame;
        }
    }

    QTcpServer m_Server;
};

QTEST_GUILESS_MAIN(TestReceivePath)
#include "tests/link/tst_receive_path.moc"
