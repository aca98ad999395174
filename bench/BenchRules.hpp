#pragma once
// What the benches that state rules share: the thread's processor time (the steadier clock on a
// busy machine), a rule's check, and the run of the selected benchmarks whose exit status says
// whether a rule broke. A broken rule marks its benchmark failed with the reason (printed in the
// benchmark's line), and the program exits non-zero, so a script or CI step that runs a bench
// fails with it.
#include <benchmark/benchmark.h>

#include <time.h>

#include <cstdio>
#include <string>
#include <vector>

namespace bench {

inline double ThreadCpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// A benchmark's rule: when it is not kept, the benchmark fails with the reason.
inline void CheckRule(benchmark::State& state, bool kept, const std::string& reason) {
    if (!kept) state.SkipWithError(reason.c_str());
}

namespace detail {

// The console's report, remembering whether any benchmark failed.
class RuleReporter : public benchmark::ConsoleReporter {
public:
    bool failed = false;
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs) failed = failed || run.error_occurred;
        ConsoleReporter::ReportRuns(runs);
    }
};

}  // namespace detail

// Runs the benchmarks the command line selects; returns the program's exit status: 1 (with
// `broken` on standard error) when one of them broke its rule, else 0.
inline int RunBenchmarks(int argc, char** argv, const char* broken) {
    benchmark::Initialize(&argc, argv);
    detail::RuleReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    if (reporter.failed) std::fprintf(stderr, "%s\n", broken);
    return reporter.failed ? 1 : 0;
}

}  // namespace bench
