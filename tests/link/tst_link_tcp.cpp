#include "link/command_kinds.h"
#include "link/device_link.h"
#include "link/module1.h"
#include "protocol/wire.h"
#include "tests/support/free_port.h"
#include "tests/support/recording_view.h"
#include "tests/support/stand_in_device.h"
#include "tests/support/timer_view.h"

#include <QTcpServer>
#include <QtTest>

namespace {

constexpr int Patience = 20000; // ms; generous, nothing here is timed

// The device with its log of each frame off, for the tests that read only its port.
quint16 StartQuiet(StandInDevice &device, QStringList arguments)
{
    return device.Start(arguments << QStringLiteral("--quiet"));
}

StateBlockType InitialDeviceState()
{
    StateBlockType block{};
    for (int n = 0; n < 64; ++n)
        block.CrosspointLevels[n] = n / 8 == n % 8 ? 0 : OffLevel;
    return block;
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
        QTest::newRow("junk before the frame")
            << QStringList{"--junk-prefix", "5"} << false << true;
        QTest::newRow("junk and pieces")
            << QStringList{"--junk-prefix", "9", "--chunk", "5"} << false << true;
        QTest::newRow("4 MB of junk first") << QStringList{"--flood", "4000000"} << false << false;
        QTest::newRow("panel command before the connection") << QStringList{} << true << true;
    }

    // Connect, greeting, reply, state request, state frame applied; then a panel command
    // reaches the device and shows in the next state frame.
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

        QTRY_COMPARE_WITH_TIMEOUT(view.AppliedBlocks.size(), 1, Patience);
        QCOMPARE(view.AppliedBlocks.first(), InitialDeviceState());
        QVERIFY(view.BadgeVisible());
        QVERIFY(!view.TimerLink.isActive());
        QVERIFY(!link.SendFailed());
        QVERIFY(!link.InFrame());

        FillCrosspoint(Module1::CommandRecord, 0, 0, OffLevel);
        link.CopydatatoComm();
        FillOutLevel(Module1::CommandRecord, 5, -25);
        link.CopydatatoComm();
        link.SendStateRequest();
        QTRY_COMPARE_WITH_TIMEOUT(view.AppliedBlocks.size(), 2, Patience);
        StateBlockType expected = InitialDeviceState();
        expected.CrosspointLevels[0] = OffLevel;
        expected.OutLevels[5] = -25;
        QCOMPARE(view.AppliedBlocks.last(), expected);
        if (withinTimer)
            QCOMPARE(view.Messages, QStringList{});
    }

    void linkError_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::newRow("connection refused") << QStringList{};
        QTest::newRow("device never replies") << QStringList{"--silent"};
    }

    // Without a handshake reply, the timer that OpenLink enabled reports the link error.
    void linkError()
    {
        QFETCH(QStringList, arguments);
        StandInDevice device;
        quint16 port = FreePort();
        if (!arguments.isEmpty()) {
            port = StartQuiet(device, arguments);
            QVERIFY2(port != 0, "the stand-in device (KV3_DEVICE_TOOL) did not start");
        }

        TimerView view(port);
        DeviceLink &link = view.Link;
        link.OpenLink();
        QTRY_COMPARE_WITH_TIMEOUT(view.Messages, QStringList{"Link Error"}, Patience);
        QVERIFY(!view.BadgeShown());
        QVERIFY(!view.TimerLink.isActive());
        QVERIFY(!link.SendFailed());
    }

    void deviceCloses_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QStringList>("received"); // what the device had from the panel
        QTest::addColumn<bool>("badgeShown");
        QTest::addColumn<int>("appliedBlocks");
        QTest::addColumn<int>("rxCount");

        const QStringList greeted{"greeting"};
        const QStringList linked{"greeting", "state-request"};
        QTest::newRow("after the greeting")
            << QStringList{"--close-after-greeting"} << greeted << false << 0 << 0;
        // The 100 bytes sent are the header and 98 collected bytes of a frame that never ends.
        QTest::newRow("in the middle of the state frame")
            << QStringList{"--close-mid-frame"} << linked << true << 0 << 98;
        QTest::newRow("after the state frame")
            << QStringList{"--close-after-state-frame"} << linked << true << 1 << 0;
    }

    // The device closes the connection: with no command issued, the send path fails for good,
    // the badge ends hidden and the timer's tick reports it; what was received is kept, and
    // every later frame is dropped without a word.
    void deviceCloses()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QStringList, received);
        QFETCH(bool, badgeShown);
        QFETCH(int, appliedBlocks);
        QFETCH(int, rxCount);

        StandInDevice device;
        const quint16 port = device.Start(arguments);
        QVERIFY2(port != 0, "the stand-in device (KV3_DEVICE_TOOL) did not start");
        TimerView view(port);
        DeviceLink &link = view.Link;
        link.OpenLink();

        QTRY_COMPARE_WITH_TIMEOUT(view.Messages, QStringList{"Link Error"}, Patience);
        QVERIFY(link.SendFailed());
        QCOMPARE(view.BadgeShown(), badgeShown);
        QVERIFY(!view.BadgeVisible());
        QVERIFY(!view.TimerLink.isActive());
        QCOMPARE(view.AppliedBlocks, QList<StateBlockType>(appliedBlocks, InitialDeviceState()));
        QCOMPARE(int(link.RxCount()), rxCount);
        QCOMPARE(link.InFrame(), rxCount > 0);

        const qsizetype calls = view.Calls.size();
        FillOutMute(Module1::CommandRecord, 0, 1);
        link.CopydatatoComm();
        QCOMPARE(link.TxFrame()[8], CodeOutput); // built, and dropped
        link.SendStateRequest();
        QCOMPARE(view.Calls.size(), calls);
        QStringList meanings;
        for (const QString &line : device.Lines().filter(QRegularExpression("^rx ")))
            meanings << line.section(QLatin1Char(' '), -1);
        QCOMPARE(meanings, received);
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
