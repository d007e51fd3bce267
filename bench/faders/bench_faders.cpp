// Mouse and wheel input, delivered as Qt events to the shown window, to the command frame on a
// real TCP connection to a peer on 127.0.0.1. Latencies are taken per event and reported as
// median and 99th percentile counters, in microseconds.
#include "link/module1.h"
#include "panel/frm_matrix.h"
#include "panel/module1_panel.h"
#include "protocol/wire.h"
#include "tests/support/bytes_of.h"
#include "tests/support/machine_address.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QMouseEvent>
#include <QTcpServer>
#include <QTcpSocket>
#include <QWheelEvent>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

// How long the peer waits for the panel's bytes before the benchmark fails.
constexpr int PatienceMs = 10000;

// The window, shown and linked to a peer that answers the greeting as the device does and
// then only reads. Every wait is bounded; failure says which one ran out.
struct LinkedPanel
{
    QTcpServer Server;
    std::unique_ptr<FrmMatrix> Window;
    std::unique_ptr<QTcpSocket> Peer;
    std::string Failure;

    // Links the window; on failure the benchmark is marked failed with the reason.
    bool Start(benchmark::State &state)
    {
        if (Link())
            return true;
        state.SkipWithError(Failure.c_str());
        return false;
    }

    // True, with the benchmark marked failed, once a wait has run out.
    bool Failed(benchmark::State &state)
    {
        if (Failure.empty())
            return false;
        state.SkipWithError(Failure.c_str());
        return true;
    }

    bool Link()
    {
        Module1::ResetPanelState();
        if (!Server.listen(QHostAddress::LocalHost, 0)) {
            Failure = "the peer could not listen on 127.0.0.1";
            return false;
        }
        Window = std::make_unique<FrmMatrix>(LinkSettings{"127.0.0.1", Server.serverPort()});
        Window->Show();
        // The peer stands for a device on the network, also on a loopback-only machine.
        Window->Link().WskMatrix.SetLocalIP(QLatin1String(MachineAddress));
        if (!Server.waitForNewConnection(PatienceMs)) {
            Failure = "the panel did not connect to the peer in time";
            return false;
        }
        Peer.reset(Server.nextPendingConnection());
        if (!ReadFrames(1, "the greeting"))
            return false;
        // Without the reply the link's one-second timer would report "Link Error".
        Peer->write(BytesOf(HandshakeReply));
        return ReadFrames(1, "the state request that answers the handshake reply");
    }

    // Waits until count more whole frames have arrived, for at most PatienceMs.
    bool ReadFrames(qint64 count, const char *what)
    {
        const qint64 size = count * qint64(CommandFrameSize);
        qint64 wanted = size;
        const QDeadlineTimer deadline(PatienceMs);
        while (wanted > 0) {
            if (deadline.hasExpired()) {
                Failure = QStringLiteral("the peer waited %1 ms for %2 and got %3 of %4 bytes")
                              .arg(PatienceMs)
                              .arg(QLatin1String(what))
                              .arg(size - wanted)
                              .arg(size)
                              .toStdString();
                return false;
            }
            // The panel's socket may still hold bytes until its own events run.
            QCoreApplication::processEvents();
            if (Peer->bytesAvailable() == 0 && !Peer->waitForReadyRead(10))
                continue;
            wanted -= Peer->read(wanted).size();
        }
        return true;
    }

    PictureBoxWindow &Panel() { return Window->PicPanel; }
};

// Widget coordinates of a pixel of PicPanel's own space, inside its 2-pixel border.
QPointF At(int x, int y)
{
    return {double(x + 2), double(y + 2)};
}

void Send(QWidget &widget, QEvent::Type type, QPointF at, Qt::MouseButton button,
          Qt::MouseButtons buttons)
{
    QMouseEvent event(type, at, widget.mapToGlobal(at), button, buttons, Qt::NoModifier);
    QApplication::sendEvent(&widget, &event);
}

void Wheel(QWidget &widget, int delta)
{
    const QPointF at = At(300, 300);
    QWheelEvent event(at, widget.mapToGlobal(at), QPoint(), QPoint(0, delta), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(&widget, &event);
}

void ReportLatencies(benchmark::State &state, std::vector<double> &micros)
{
    if (micros.empty())
        return;
    std::sort(micros.begin(), micros.end());
    state.counters["median_us"] = micros[micros.size() / 2];
    state.counters["p99_us"] = micros[std::min(micros.size() - 1, micros.size() * 99 / 100)];
}

double MicrosSince(Clock::time_point start)
{
    return std::chrono::duration<double, std::micro>(Clock::now() - start).count();
}

// Each iteration times timed() alone, then runs untimed(); the latencies are reported. The
// run ends early, failed, once a wait of the peer has run out.
template <typename Timed, typename Untimed>
void TimeEachIteration(benchmark::State &state, LinkedPanel &linked, Timed timed, Untimed untimed)
{
    std::vector<double> micros;
    micros.reserve(std::size_t(state.max_iterations));
    for (auto _ : state) {
        const Clock::time_point start = Clock::now();
        timed();
        const double elapsed = MicrosSince(start);
        state.SetIterationTime(elapsed / 1e6);
        micros.push_back(elapsed);
        untimed();
        if (linked.Failed(state))
            break;
    }
    ReportLatencies(state, micros);
}

template <typename Timed>
void TimeEachIteration(benchmark::State &state, LinkedPanel &linked, Timed timed)
{
    TimeEachIteration(state, linked, timed, [] {});
}

// Knob 2 (IN3) is pressed at its design place, then each move goes to another pixel row, so
// that each one changes the Level. Timed: the move event until SendData has handed the frame
// to the socket. The peer is drained outside the timing.
void DragMoveToSocket(benchmark::State &state)
{
    LinkedPanel linked;
    if (!linked.Start(state))
        return;
    PictureBoxWindow &panel = linked.Panel();
    Send(panel, QEvent::MouseButtonPress, At(668, 180), Qt::LeftButton, Qt::LeftButton);
    int row = 0;
    QPointF at = At(668, 120);
    TimeEachIteration(
        state, linked, [&] { Send(panel, QEvent::MouseMove, at, Qt::NoButton, Qt::LeftButton); },
        [&] {
            row = (row + 1) % 100;
            at = At(668, 120 + row);
            linked.ReadFrames(1, "the frame of a drag move");
        });
}
BENCHMARK(DragMoveToSocket)->UseManualTime()->Iterations(5000)->Unit(benchmark::kMicrosecond);

// 10,000 moves queued at once: each pair goes one pixel row down the input travel (a new Level,
// one frame) and then along x only (the same Level, no frame). Timed: from queueing to the
// last expected byte at the peer; the frames the peer gets are counted against the changes.
void BurstOfMoves(benchmark::State &state)
{
    LinkedPanel linked;
    if (!linked.Start(state))
        return;
    PictureBoxWindow &panel = linked.Panel();
    Send(panel, QEvent::MouseButtonPress, At(668, 180), Qt::LeftButton, Qt::LeftButton);
    constexpr int Moves = 10000;
    constexpr int Rows = 137; // 112..248 px, the whole input travel
    int lastRow = -1;
    qint64 frames = 0, changes = 0;
    for (auto _ : state) {
        for (int i = 0; i < Moves; ++i) {
            const int row = (i / 2) % Rows;
            changes += row != lastRow ? 1 : 0;
            lastRow = row;
            const QPointF at = At(668 + (i % 2) * 40, 112 + row);
            // The event queue owns a posted event.
            QCoreApplication::postEvent(&panel, new QMouseEvent(QEvent::MouseMove, at,
                                                                panel.mapToGlobal(at), Qt::NoButton,
                                                                Qt::LeftButton, Qt::NoModifier));
        }
        QCoreApplication::processEvents();
        if (!linked.ReadFrames(changes - frames, "the frames of a burst of moves"))
            break;
        frames = changes;
    }
    if (linked.Failed(state))
        return;
    // Anything beyond the expected bytes would be a frame sent for an unchanged Level.
    linked.Peer->waitForReadyRead(200);
    frames += linked.Peer->bytesAvailable() / qint64(CommandFrameSize);
    state.counters["frames_per_burst"] = double(frames) / double(state.iterations());
    state.counters["changes_per_burst"] = double(changes) / double(state.iterations());
    state.counters["us_per_move"] =
        benchmark::Counter(double(state.iterations()) * Moves,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    if (frames != changes)
        state.SkipWithError("the peer did not get one frame per changed Level");
}
BENCHMARK(BurstOfMoves)->Unit(benchmark::kMillisecond)->Iterations(20);

// A click on a crosspoint cell (press and release on ImgMix 0) until the peer has read its 19
// bytes.
void CellClickToPeer(benchmark::State &state)
{
    LinkedPanel linked;
    if (!linked.Start(state))
        return;
    PictureBoxWindow &panel = linked.Panel();
    TimeEachIteration(state, linked, [&] {
        Send(panel, QEvent::MouseButtonPress, At(30, 150), Qt::LeftButton, Qt::LeftButton);
        Send(panel, QEvent::MouseButtonRelease, At(30, 150), Qt::LeftButton, Qt::NoButton);
        linked.ReadFrames(1, "the frame of a cell click");
    });
}
BENCHMARK(CellClickToPeer)->UseManualTime()->Iterations(5000)->Unit(benchmark::kMicrosecond);

// A wheel notch on the selected fader, up and down in turn, until the peer has read its 19
// bytes.
void WheelNotchToPeer(benchmark::State &state)
{
    LinkedPanel linked;
    if (!linked.Start(state))
        return;
    PictureBoxWindow &panel = linked.Panel();
    int delta = 120;
    TimeEachIteration(
        state, linked,
        [&] {
            Wheel(panel, delta);
            linked.ReadFrames(1, "the frame of a wheel notch");
        },
        [&] { delta = -delta; });
}
BENCHMARK(WheelNotchToPeer)->UseManualTime()->Iterations(5000)->Unit(benchmark::kMicrosecond);

} // namespace
