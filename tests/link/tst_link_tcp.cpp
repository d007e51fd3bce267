// The link against the stand-in device over real TCP on 127.0.0.1. However the device cuts
// its replies, the link links and applies every state frame whole, once; whatever else the
// device does, the program goes on, applies nothing it was not sent whole and reports the dead
// link once.

#include "link/command_kinds.h"
#include "link/device_link.h"
#include "link/module1.h"
#include "protocol/wire.h"
#include "tests/support/free_port.h"
#include "tests/support/recording_view.h"
#include "tests/support/stand_in_device.h"
#include "tests/support/timer_view.h"
#include "tools/kv3-device/device_state.h"

#include <QTcpServer>
#include <QtTest>

namespace {

constexpr int Patience = 30000; // ms; generous, nothing here is timed

// The device with its log of each frame off, for the tests that read only its port.
quint16 StartQuiet(StandInDevice &device, QStringList arguments)
{
    return device.Start(arguments << QStringLiteral("--quiet"));
}

// Panel commands through the link; returns the block with what they change. Their values hold
// the state header's 5D and BE, so that a state frame taken apart wrongly shows.
StateBlockType SendPanelCommands(DeviceLink &link, StateBlockType block)
{
    FillCrosspoint(Module1::CommandRecord, 0, 0, OffLevel);
    link.CopydatatoComm();
    block.CrosspointLevels[0] = OffLevel;
    FillOutLevel(Module1::CommandRecord, 5, -25);
    link.CopydatatoComm();
    block.OutLevels[5] = -25;
    FillInLevel(Module1::CommandRecord, 3, int32_t(int16_t(0xBE5D)));
    link.CopydatatoComm();
    block.InLevels[3] = int16_t(0xBE5D);
    FillOutLevel(Module1::CommandRecord, 0, 0x5DBE);
    link.CopydatatoComm();
    block.OutLevels[0] = 0x5DBE;
    FillCrosspoint(Module1::CommandRecord, 7, 1, 0);
    link.CopydatatoComm();
    block.CrosspointLevels[8 * 7 + 1] = 0;
    FillInMute(Module1::CommandRecord, 6, 1);
    link.CopydatatoComm();
    block.InMutes[6] = 1;
    return block;
}

// The meaning of each frame the device has logged receiving, in order.
QStringList Received(StandInDevice &device)
{
    QStringList meanings;
    for (const QString &line : device.Lines().filter(QRegularExpression("^rx ")))
        meanings << line.section(QLatin1Char(' '), -1);
    return meanings;
}

} // namespace

class TestLinkTcp : public QObject
{
    Q_OBJECT

private slots:
    void init() { Module1::ResetLinkState(); }

    void handshake_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<bool>("commandBeforeConnect");
        // Whether the handshake surely ends before the 1 s link timer: 4 MB may take longer
        // on a loaded machine, and the timer then rightly reports the link.
        QTest::addColumn<bool>("withinTimer");

        QTest::newRow("plain") << QStringList{} << false << true;
        QTest::newRow("replies in 7-byte pieces") << QStringList{"--chunk", "7"} << false << true;
        QTest::newRow("reply cut 3 + 1") << QStringList{"--chunk", "3"} << false << true;
        QTest::newRow("one byte at a time") << QStringList{"--chunk", "1"} << false << true;
        QTest::newRow("junk before the frame")
            << QStringList{"--junk-prefix", "5"} << false << true;
        QTest::newRow("junk and pieces")
            << QStringList{"--junk-prefix", "9", "--chunk", "5"} << false << true;
        QTest::newRow("one byte at a time after junk")
            << QStringList{"--chunk", "1", "--junk-prefix", "7"} << false << true;
        QTest::newRow("three bytes at a time, junk between")
            << QStringList{"--chunk", "3", "--junk-prefix", "1"} << false << true;
        QTest::newRow("4 MB of junk first") << QStringList{"--flood", "4000000"} << false << false;
        QTest::newRow("panel command before the connection") << QStringList{} << true << true;
    }

    // Connect, greeting, reply, state request, state frame applied; then panel commands reach
    // the device and show, exactly, in the next state frame.
    void handshake()
    {
        QFETCH(QStringList, arguments);
        QFETCH(bool, commandBeforeConnect);
        QFETCH(bool, withinTimer);

        StandInDevice device;
        const quint16 port = StartQuiet(device, arguments);
        QVERIFY2(port != 0, "the stand-in device (KV3_DEVICE_TOOL) did not start");

        TimerView view(port);
        DeviceLink &link = view.Link;
        link.OpenLink();
        QVERIFY(view.TimerEnabled());
        if (commandBeforeConnect) {
            FillInMute(Module1::CommandRecord, 2, 1);
            link.CopydatatoComm(); // dropped: not connected yet
        }

        const StateBlockType initial = DeviceState().Block();
        QTRY_COMPARE_WITH_TIMEOUT(view.AppliedBlocks.size(), 1, Patience);
        QCOMPARE(view.AppliedBlocks.first(), initial);
        QVERIFY(view.BadgeVisible());
        QVERIFY(!view.TimerLink.isActive());
        QVERIFY(!link.SendFailed());
        QVERIFY(!link.InFrame());

        const StateBlockType expected = SendPanelCommands(link, initial);
        link.SendStateRequest();
        QTRY_COMPARE_WITH_TIMEOUT(view.AppliedBlocks.size(), 2, Patience);
        QCOMPARE(view.AppliedBlocks.last(), expected);
        QCOMPARE(Module1::StateBlock, expected);
        QVERIFY(!link.InFrame());
        QCOMPARE(int(link.RxCount()), 0);
        if (withinTimer)
            QCOMPARE(view.Messages, QStringList{});
    }

    void linkError_data()
    {
        QTest::addColumn<QStringList>("arguments"); // empty: nobody listens
        QTest::addColumn<QStringList>("received");  // what the device had from the panel
        QTest::addColumn<bool>("sendFailed");
        QTest::addColumn<bool>("badgeShown");
        QTest::addColumn<int>("appliedBlocks");
        QTest::addColumn<int>("rxCount");

        const QStringList greeted{"greeting"};
        const QStringList linked{"greeting", "state-request"};
        QTest::newRow("connection refused")
            << QStringList{} << QStringList{} << false << false << 0 << 0;
        QTest::newRow("accepted, never answered")
            << QStringList{"--silent"} << greeted << false << false << 0 << 0;
        QTest::newRow("closed right after the greeting")
            << QStringList{"--close-after-greeting"} << greeted << true << false << 0 << 0;
        // The 100 bytes sent are the header and 98 collected bytes of a frame that never ends.
        QTest::newRow("closed in the middle of the state frame")
            << QStringList{"--close-mid-frame"} << linked << true << true << 0 << 98;
        QTest::newRow("closed after the state frame")
            << QStringList{"--close-after-state-frame"} << linked << true << true << 1 << 0;
    }

    // The timer that OpenLink enabled reports "Link Error" once, with the badge hidden and only
    // whole state frames applied. A device that closes the connection has failed the send path
    // for good: every later frame is built and dropped without a word.
    void linkError()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QStringList, received);
        QFETCH(bool, sendFailed);
        QFETCH(bool, badgeShown);
        QFETCH(int, appliedBlocks);
        QFETCH(int, rxCount);

        StandInDevice device;
        quint16 port = FreePort();
        if (!arguments.isEmpty()) {
            port = device.Start(arguments);
            QVERIFY2(port != 0, "the stand-in device (KV3_DEVICE_TOOL) did not start");
        }
        TimerView view(port);
        DeviceLink &link = view.Link;
        link.OpenLink();

        QTRY_COMPARE_WITH_TIMEOUT(view.Messages, QStringList{"Link Error"}, Patience);
        QCOMPARE(link.SendFailed(), sendFailed);
        QCOMPARE(view.BadgeShown(), badgeShown);
        QVERIFY(!view.BadgeVisible());
        QVERIFY(!view.TimerLink.isActive());
        const QList<StateBlockType> applied(appliedBlocks, DeviceState().Block());
        QCOMPARE(view.AppliedBlocks, applied);
        QCOMPARE(Module1::StateBlock, applied.isEmpty() ? StateBlockType{} : applied.last());
        QCOMPARE(int(link.RxCount()), rxCount);
        QCOMPARE(link.InFrame(), rxCount > 0);
        QTRY_COMPARE_WITH_TIMEOUT(Received(device), received, Patience);

        // Still running, and nothing that follows shows again.
        const qsizetype calls = view.Calls.size();
        FillOutMute(Module1::CommandRecord, 0, 1);
        link.CopydatatoComm();
        QCOMPARE(link.TxFrame()[8], CodeOutput); // built, whether it goes or not
        link.SendStateRequest();
        QVERIFY(!view.TimerLink.isActive());
        QVERIFY2(view.LetOneTickPass(), "the time of one tick of TimerLink did not pass");
        QCOMPARE(view.Calls.mid(calls), QStringList{});
        if (sendFailed)
            QCOMPARE(Received(device), received);
    }

    // The Connect event finding the socket neither connected nor closed closes it and sends
    // nothing.
    void handshakeOnUnfinishedConnection()
    {
        QTcpServer server;
        QVERIFY(server.listen(QHostAddress::LocalHost, 0));
        RecordingView view;
        DeviceLink link(view, LinkSettings{QStringLiteral("127.0.0.1"), server.serverPort()});
        link.OpenLink();
        QVERIFY(link.WskMatrix.State() != sckConnected && link.WskMatrix.State() != sckClosed);

        link.StartHandshake();
        QCOMPARE(link.WskMatrix.State(), int(sckClosed));
        QCOMPARE(view.Calls, (QStringList{"timer enabled", "badge hidden"}));
        QCOMPARE(link.TxFrame(), CommandFrame{});
    }

    // Bytes from a peer whose address is the machine's own stay unread: the handshake reply
    // waits in the socket, the badge never shows and the timer reports the link.
    void dataFromTheMachineItself()
    {
        StandInDevice device;
        const quint16 port = device.Start({});
        QVERIFY2(port != 0, "the stand-in device (KV3_DEVICE_TOOL) did not start");
        TimerView view(port);
        DeviceLink &link = view.Link;
        link.WskMatrix.SetLocalIP(QStringLiteral("127.0.0.1"));
        QSignalSpy arrivals(&link.WskMatrix, &Winsock::DataArrival);

        link.OpenLink();
        QVERIFY2(device.WaitForLine(QStringLiteral("tx 4 bytes handshake-reply")),
                 "the device did not answer the greeting");
        QTRY_COMPARE_WITH_TIMEOUT(view.Messages, QStringList{"Link Error"}, Patience);
        QVERIFY2(!arrivals.isEmpty(), "the reply never reached the socket");
        QCOMPARE(arrivals.last().at(0).toLongLong(), qint64(HandshakeReply.size()));
        QVERIFY(!view.BadgeShown());
        QCOMPARE(view.AppliedBlocks.size(), 0);
        QVERIFY(!device.Lines().join('\n').contains(QLatin1String("state-request")));
    }
};

QTEST_GUILESS_MAIN(TestLinkTcp)
#include "tests/link/tst_link_tcp.moc"
