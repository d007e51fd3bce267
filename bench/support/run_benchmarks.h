#pragma once

#include <benchmark/benchmark.h>

#include <vector>

// Runs the benchmarks that the command line picks and tells whether all of them ran to the
// end: one that gave up with an error (a peer that never answered, a lost frame) fails the
// whole run, so that a script or a person reading only the exit status sees it.
inline bool RunBenchmarksToTheEnd()
{
    class ErrorNotingReporter : public benchmark::ConsoleReporter
    {
    public:
        bool ErrorSeen = false;
        void ReportRuns(const std::vector<Run> &runs) override
        {
            for (const Run &run : runs)
                ErrorSeen = ErrorSeen || run.error_occurred;
            ConsoleReporter::ReportRuns(runs);
        }
    };
    ErrorNotingReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    return !reporter.ErrorSeen;
}
