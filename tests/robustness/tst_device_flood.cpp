// A device that floods the link with junk, over real TCP on 127.0.0.1: the program stays
// responsive, its memory stays bounded, and the handshake after the flood is still seen.

#include "link/device_link.h"
#include "link/module1.h"
#include "tests/robustness/process_meter.h"
#include "tests/support/stand_in_device.h"
#include "tests/support/timer_view.h"
#include "tools/kv3-device/device_state.h"
#include "winsock/read_buffer_limit.h"

#include <QElapsedTimer>
#include <QtTest>

namespace {

constexpr int Patience = 120000; // ms; generous, nothing here waits on a fixed time
constexpr qint64 FloodBytes = 100'000'000;
constexpr qint64 MiB = 1024 * 1024;
// Bounds of what the flood may cost. Generous: a receive path that stalls the event loop for
// the whole flood, or keeps what it reads, is far beyond them.
constexpr qint64 MostTickGapMs = 100;
constexpr qint64 MostPeakGrowth = 20 * MiB;

// Ticks every 10 ms and keeps the longest gap between two ticks.
class Heartbeat
{
public:
    Heartbeat()
    {
        m_Timer.setInterval(10);
        QObject::connect(&m_Timer, &QTimer::timeout, [this] {
            m_LongestGapMs = std::max(m_LongestGapMs, m_SinceTick.restart());
            ++m_Ticks;
        });
        m_SinceTick.start();
        m_Timer.start();
    }

    qint64 LongestGapMs() const { return m_LongestGapMs; }
    int Ticks() const { return m_Ticks; }

private:
    QTimer m_Timer;
    QElapsedTimer m_SinceTick;
    qint64 m_LongestGapMs = 0;
    int m_Ticks = 0;
};

// The peak memory from now on, measured against what is resident now.
qint64 StartPeak()
{
    if (!ResetPeakResident())
        qInfo("the peak cannot be reset here; it is measured from the peak so far");
    return PeakResidentBytes();
}

} // namespace

#if defined(__SANITIZE_ADDRESS__)
#define KV3_UNDER_ASAN
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define KV3_UNDER_ASAN
#endif
#endif

#ifdef KV3_UNDER_ASAN
// AddressSanitizer holds freed memory back (256 MB by default) to catch late uses; the flood
// frees a read buffer per receive event, which would fill that quarantine and hide whether the
// program itself keeps anything. Its other checks stay on.
extern "C" const char *__asan_default_options()
{
    return "quarantine_size_mb=0";
}
#endif

class TestDeviceFlood : public QObject
{
    Q_OBJECT

private slots:
    void init() { Module1::ResetLinkState(); }

    // 100 MB with no header in it, then the handshake reply and the state frame. Every byte is
    // read and passed over as it comes; nothing is applied until the real frame.
    void floodThenHandshake()
    {
        StandInDevice device;
        const quint16 port = device.Start({"--flood", QString::number(FloodBytes)});
        QVERIFY2(port != 0, "the stand-in device (KV3_DEVICE_TOOL) did not start");
        TimerView view(port);
        DeviceLink &link = view.Link;
        qint64 received = 0;
        QObject::connect(&link.WskMatrix, &Winsock::DataArrival,
                         [&](qint64 bytes) { received += bytes; });

        const qint64 peakBefore = StartPeak();
        QVERIFY(peakBefore > 0);
        QElapsedTimer clock;
        clock.start();
        link.OpenLink();
        Heartbeat heartbeat;
        QTRY_COMPARE_WITH_TIMEOUT(view.AppliedBlocks.size(), 1, Patience);
        const qint64 elapsedMs = clock.elapsed();
        const qint64 growth = PeakResidentBytes() - peakBefore;

        qInfo("flood of %lld bytes taken in %lld ms (%.0f MB/s); longest tick gap %lld ms over "
              "%d ticks; peak memory grew by %.1f MiB",
              received, elapsedMs, double(received) / 1e3 / double(std::max<qint64>(elapsedMs, 1)),
              heartbeat.LongestGapMs(), heartbeat.Ticks(), double(growth) / double(MiB));
        QVERIFY(received >= FloodBytes);
        QCOMPARE(view.AppliedBlocks.first(), DeviceState().Block());
        QVERIFY(view.BadgeVisible());
        QVERIFY(!link.SendFailed());
        QVERIFY(!link.InFrame());
        QVERIFY2(
            heartbeat.LongestGapMs() < MostTickGapMs,
            qPrintable(
                QStringLiteral("the event loop stalled for %1 ms").arg(heartbeat.LongestGapMs())));
        QVERIFY2(growth < MostPeakGrowth,
                 qPrintable(QStringLiteral("peak memory grew by %1 bytes").arg(growth)));
    }

    // A peer that LocalIP says is the machine itself floods: nothing is read, the socket holds
    // only its bounded read buffer, TCP holds the device back, and the event loop does not spin
    // on the unread bytes.
    void floodFromTheMachineItselfStaysUnread()
    {
        StandInDevice device;
        const quint16 port = device.Start({"--flood", QString::number(FloodBytes)});
        QVERIFY2(port != 0, "the stand-in device (KV3_DEVICE_TOOL) did not start");
        TimerView view(port);
        DeviceLink &link = view.Link;
        link.WskMatrix.SetLocalIP(QStringLiteral("127.0.0.1"));
        qint64 mostWaiting = 0;
        QObject::connect(&link.WskMatrix, &Winsock::DataArrival,
                         [&](qint64 bytes) { mostWaiting = std::max(mostWaiting, bytes); });

        const qint64 peakBefore = StartPeak();
        link.OpenLink();
        QTRY_VERIFY_WITH_TIMEOUT(mostWaiting > 0, Patience);
        QTRY_COMPARE_WITH_TIMEOUT(view.Messages, QStringList{"Link Error"}, Patience);
        // Unread bytes go on waiting; the process must idle meanwhile, not poll them.
        const qint64 cpuBefore = CpuTimeMs();
        QTest::qWait(2000);
        const qint64 cpuMs = CpuTimeMs() - cpuBefore;
        const qint64 growth = PeakResidentBytes() - peakBefore;
        qInfo("at most %lld bytes waiting; %lld ms of CPU over 2 s; peak memory grew by %.1f MiB",
              mostWaiting, cpuMs, double(growth) / double(MiB));

        QVERIFY(mostWaiting <= WinsockReadBufferLimit);
        QVERIFY(!device.Lines().contains(QStringLiteral("flood-done")));
        QVERIFY(!view.BadgeShown());
        QCOMPARE(view.AppliedBlocks.size(), 0);
        QVERIFY(!link.InFrame());
        QCOMPARE(int(link.RxCount()), 0);
        QVERIFY2(cpuMs < 500, qPrintable(QStringLiteral("%1 ms of CPU while idle").arg(cpuMs)));
        QVERIFY2(growth < MostPeakGrowth,
                 qPrintable(QStringLiteral("peak memory grew by %1 bytes").arg(growth)));
    }
};

QTEST_GUILESS_MAIN(TestDeviceFlood)
#include "tests/robustness/tst_device_flood.moc"
