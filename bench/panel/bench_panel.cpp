// One state frame received to the panel repainted: the receive path applies the block, both
// redraws run, and PicPanel is painted into an offscreen image.
#include "panel/frm_matrix.h"
#include "protocol/state_block.h"
#include "protocol/wire.h"
#include "tests/support/state_frames.h"

#include <QImage>
#include <QPainter>

#include <benchmark/benchmark.h>

namespace {

// Two blocks that differ in every cell, level and mute, so that each frame changes it all.
StateBlockType Block(bool flip)
{
    StateBlockType block{};
    for (int c = 0; c < 8; ++c) {
        block.InMutes[c] = int16_t((c + flip) % 2);
        block.OutMutes[c] = int16_t((c + !flip) % 2);
        block.InLevels[c] = int16_t(flip ? -25 * (40 * c + 7) : 25 * 9 * c);
        block.OutLevels[c] = int16_t(flip ? 2000 - 375 * c : -8000 + 500 * c);
    }
    for (int n = 0; n < 64; ++n)
        block.CrosspointLevels[n] = (n % 9 == 0) != flip ? int16_t(0) : OffLevel;
    return block;
}

void StateFrameToRepaintedPanel(benchmark::State &state)
{
    FrmMatrix window(LinkSettings{QStringLiteral("127.0.0.1"), 9});
    const QByteArray frames[2] = {StateFrame(Block(false)), StateFrame(Block(true))};
    QImage image(window.PicPanel.size(), QImage::Format_RGB32);
    int next = 0;
    for (auto _ : state) {
        window.Link().ProcessReceivedBytes(frames[next]);
        window.PicPanel.render(&image);
        benchmark::DoNotOptimize(image.constBits());
        next ^= 1;
    }
}
BENCHMARK(StateFrameToRepaintedPanel)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(9)
    ->ReportAggregatesOnly(true);

} // namespace
