// The link against a device that misbehaves, over real TCP on 127.0.0.1: whatever the device
// does, the program goes on, applies nothing it was not sent whole and reports a dead link.

#include "link/command_kinds.h"
#include "link/device_link.h"
#include "link/module1.h"
#include "tests/support/free_port.h"
#include "tests/support/stand_in_device.h"
#include "tests/support/timer_view.h"
#include "tools/kv3-device/device_command.h"
#include "tools/kv3-device/device_state.h"

#include <QtTest>

namespace {

constexpr int Patience = 30000; // ms; generous, nothing here is timed

} // namespace

class TestMisbehavingDevice : public QObject
{
    Q_OBJECT

private slots:
    void init() { Module1::ResetLinkState(); }

    void misbehaviour_data()
    {
        QTest::addColumn<QStringList>("arguments"); // empty: nobody listens
        QTest::addColumn<bool>("sendFailed");
        QTest::addColumn<bool>("badgeShown");
        QTest::addColumn<int>("rxCount");

        QTest::newRow("connection refused") << QStringList{} << false << false << 0;
        QTest::newRow("accepted, never answered") << QStringList{"--silent"} << false << false << 0;
        QTest::newRow("closed right after the greeting")
            << QStringList{"--close-after-greeting"} << true << false << 0;
        // The 100 bytes sent are the header and 98 collected bytes of a frame that never ends.
        QTest::newRow("closed in the middle of a state frame")
            << QStringList{"--close-mid-frame"} << true << true << 98;
    }

    // The link ends up reporting "Link Error" with nothing applied and the badge hidden; a
    // device that closes the connection has failed the send path for good.
    void misbehaviour()
    {
        QFETCH(QStringList, arguments);
        QFETCH(bool, sendFailed);
        QFETCH(bool, badgeShown);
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
        QCOMPARE(view.AppliedBlocks.size(), 0);
        QCOMPARE(Module1::StateBlock, StateBlockType{});
        QCOMPARE(int(link.RxCount()), rxCount);
        QCOMPARE(link.InFrame(), rxCount > 0);

        // Still running, and the error is reported once: nothing that follows shows again.
        const qsizetype calls = view.Calls.size();
        FillCrosspoint(Module1::CommandRecord, 2, 3, 0);
        link.CopydatatoComm();
        link.SendStateRequest();
        QTest::qWait(1500);
        QCOMPARE(view.Calls.size(), calls);
    }

    void cutReplies_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::newRow("one byte at a time") << QStringList{"--chunk", "1"};
        QTest::newRow("one byte at a time after junk")
            << QStringList{"--chunk", "1", "--junk-prefix", "7"};
        QTest::newRow("three bytes at a time, junk between")
            << QStringList{"--chunk", "3", "--junk-prefix", "1"};
    }

    // Replies cut into pieces as small as a byte: the handshake is recognised and every state
    // frame is applied whole and exactly, once.
    void cutReplies()
    {
        QFETCH(QStringList, arguments);
        StandInDevice device;
        const quint16 port = device.Start(arguments);
        QVERIFY2(port != 0, "the stand-in device (KV3_DEVICE_TOOL) did not start");
        TimerView view(port);
        DeviceLink &link = view.Link;
        link.OpenLink();

        DeviceState model;
        QTRY_COMPARE_WITH_TIMEOUT(view.AppliedBlocks.size(), 1, Patience);
        QCOMPARE(view.AppliedBlocks.first(), model.Block());
        QVERIFY(view.BadgeVisible());

        // Values whose bytes hold the header's 5D and BE, so that a frame taken apart wrongly
        // shows.
        const auto send = [&] {
            link.CopydatatoComm();
            model.Apply(DecodeCommand(link.TxFrame()));
        };
        FillInLevel(Module1::CommandRecord, 3, int32_t(int16_t(0xBE5D)));
        send();
        FillOutLevel(Module1::CommandRecord, 0, 0x5DBE);
        send();
        FillCrosspoint(Module1::CommandRecord, 7, 1, 0);
        send();
        FillInMute(Module1::CommandRecord, 6, 1);
        send();
        link.SendStateRequest();
        QTRY_COMPARE_WITH_TIMEOUT(view.AppliedBlocks.size(), 2, Patience);
        QCOMPARE(view.AppliedBlocks.last(), model.Block());
        QCOMPARE(Module1::StateBlock, model.Block());
        QVERIFY(!link.InFrame());
        QCOMPARE(int(link.RxCount()), 0);
        QCOMPARE(view.Messages, QStringList{});
    }
};

QTEST_GUILESS_MAIN(TestMisbehavingDevice)
#include "tests/robustness/tst_misbehaving_device.moc"
