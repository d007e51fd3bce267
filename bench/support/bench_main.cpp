#include "bench/support/run_benchmarks.h"
#include "forms/msg_box.h"

#include <QApplication>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <iostream>

int main(int argc, char *argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    // Nobody is there to close a modal box, so a benchmark would wait in it for good: the run
    // ends at once, failed, with the box's text. It is asked for deep inside an event handler
    // of a running benchmark, so nothing is unwound on the way out.
    SetMsgBoxHandler([](const QString &prompt) {
        std::cout.flush();
        std::fprintf(stderr, "benchmark stopped: the panel showed the message box \"%s\"\n",
                     qPrintable(prompt));
        std::_Exit(EXIT_FAILURE);
    });
    benchmark::Initialize(&argc, argv);
    const bool ranToTheEnd = RunBenchmarksToTheEnd();
    benchmark::Shutdown();
    return ranToTheEnd ? EXIT_SUCCESS : EXIT_FAILURE;
}
