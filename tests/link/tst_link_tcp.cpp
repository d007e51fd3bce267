#include "command_kinds.h"
#include "device_link.h"
#include "module1.h"
#include "protocol.h"
#include "recording_view.h"
#include "reset_link_model.h"
#include "stand_in_device.h"
#include "timer_view.h"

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
    void init() { ResetLinkModel(); }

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

    // The device closes when greeted: the next panel command is refused, fails the send path
    // for good, hides the badge and is reported through the timer; nothing more is sent.
    void deviceClosesAfterGreeting()
    {
        StandInDevice device;
        const quint16 port = device.Start({"--close-after-greeting"});
        QVERIFY2(port != 0, "the stand-in device (KV3_DEVICE_TOOL) did not start");

        TimerView view(port);
        DeviceLink &link = view.Link;
        link.OpenLink();
        QTRY_VERIFY_WITH_TIMEOUT(
            link.WskMatrix.State() == sckClosing || link.WskMatrix.State() == sckClosed, Patience);
        QVERIFY(!link.SendFailed());

        FillInLevel(Module1::CommandRecord, 1, 0);
        link.CopydatatoComm();
        QVERIFY(link.SendFailed());
        QVERIFY(!view.BadgeVisible());
        QVERIFY(view.TimerEnabled());

        const qsizetype callsBefore = view.Calls.size();
        link.SendStateRequest();
        FillOutMute(Module1::CommandRecord, 0, 1);
        link.CopydatatoComm();
        QCOMPARE(view.Calls.size(), callsBefore); // dropped without a word

        QTRY_COMPARE_WITH_TIMEOUT(view.Messages, QStringList{"Link Error"}, Patience);
        const QStringList received = device.Lines().filter(QRegularExpression("^rx "));
        QCOMPARE(received.size(), 1);
        QVERIFY2(received.first().endsWith(" greeting"), qPrintable(received.first()));
    }

    // The device stops in the middle of its state frame: the part is kept, nothing applied.
    void deviceClosesMidFrame()
    {
        StandInDevice device;
        const quint16 port = StartQuiet(device, {"--close-mid-frame"});
        QVERIFY2(port != 0, "the stand-in device (KV3_DEVICE_TOOL) did not start");

        TimerView view(port);
        DeviceLink &link = view.Link;
        link.OpenLink();
        QTRY_COMPARE_WITH_TIMEOUT(int(link.RxCount()), 98, Patience);
        QVERIFY(link.InFrame());
        QVERIFY(view.BadgeVisible());
        QVERIFY(!view.TimerLink.isActive());
        QCOMPARE(view.AppliedBlocks.size(), 0);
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
        QVERIFY2(device.WaitForLine(QStringLiteral("tx 4 bytes handshake-reply"), Patience),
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
#include "tst_link_tcp.moc"
