#include "bench/support/run_benchmarks.h"
#include "link/command_kinds.h"
#include "link/device_link.h"
#include "link/link_view.h"
#include "link/module1.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QTcpServer>
#include <QTcpSocket>

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>

namespace {

class QuietView : public LinkView
{
public:
    void SetLinkBadgeVisible(bool) override {}
    void SetLinkTimerEnabled(bool) override {}
    void ShowMessage(const QString &) override {}
    void RefreshCrosspoints() override {}
    void RefreshFaders() override {}
};

QByteArray StateFrame(int seed)
{
    QByteArray frame("\x5D\xBE\x60\x00\x00\x00", 6);
    for (int n = 0; n < 192; ++n)
        frame += char(seed + n * 7);
    return frame;
}

// Bytes as a stream: back-to-back state frames, or bytes that never hold a state header.
QByteArray Stream(bool frames, qsizetype size)
{
    QByteArray bytes;
    bytes.reserve(size + 198);
    for (int n = 0; bytes.size() < size; ++n)
        bytes += frames ? StateFrame(n) : QByteArray(198, char(0x20 + n % 64));
    bytes.truncate(size);
    return bytes;
}

// Feeds one receive event per iteration, cut from a long stream so that frames straddle events.
void ReceiveEvents(benchmark::State &state, bool frames)
{
    const qsizetype eventSize = state.range(0);
    // 198 divides no event size, so frames straddle events as they do on a real stream.
    const QByteArray stream = Stream(frames, 64 * eventSize);
    QuietView view;
    DeviceLink link(view);
    qsizetype from = 0;
    for (auto _ : state) {
        if (from + eventSize > stream.size())
            from = 0;
        link.ProcessReceivedBytes(QByteArrayView(stream.constData() + from, eventSize));
        from += eventSize;
    }
    state.SetBytesProcessed(state.iterations() * eventSize);
}

void ReceiveStateFrames(benchmark::State &state)
{
    ReceiveEvents(state, true);
}
void ReceiveNoHeader(benchmark::State &state)
{
    ReceiveEvents(state, false);
}

BENCHMARK(ReceiveStateFrames)->Arg(1024)->Arg(32 * 1024);
BENCHMARK(ReceiveNoHeader)->Arg(1024)->Arg(32 * 1024);

// Filling, building and handing one panel command to a connected socket on loopback.
void SendCommandFrame(benchmark::State &state)
{
    QTcpServer server;
    if (!server.listen(QHostAddress::LocalHost, 0)) {
        state.SkipWithError("the peer could not listen on 127.0.0.1");
        return;
    }
    QuietView view;
    DeviceLink link(view, LinkSettings{QStringLiteral("127.0.0.1"), server.serverPort()});
    link.OpenLink();
    const QDeadlineTimer deadline(10000);
    while (!server.hasPendingConnections() || link.WskMatrix.State() != sckConnected) {
        if (deadline.hasExpired()) {
            state.SkipWithError("the link did not connect to the peer within 10 s");
            return;
        }
        QCoreApplication::processEvents();
    }
    std::unique_ptr<QTcpSocket> peer(server.nextPendingConnection());

    constexpr int FramesPerDrain = 1024; // 19 KiB: well within the socket buffers
    int sent = 0;
    for (auto _ : state) {
        FillInLevel(Module1::CommandRecord, int16_t(sent % 8), MaxLevel);
        link.CopydatatoComm();
        if (++sent % FramesPerDrain == 0) {
            state.PauseTiming();
            QCoreApplication::processEvents(); // lets the peer take what was sent
            peer->readAll();
            state.ResumeTiming();
        }
    }
    if (link.SendFailed())
        state.SkipWithError("the loopback peer refused a frame");
}

BENCHMARK(SendCommandFrame)->Repetitions(9)->ReportAggregatesOnly(true);

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    const bool ranToTheEnd = RunBenchmarksToTheEnd();
    benchmark::Shutdown();
    return ranToTheEnd ? EXIT_SUCCESS : EXIT_FAILURE;
}
