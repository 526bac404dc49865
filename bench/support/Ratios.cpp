/*
 * Runs the registered benchmarks through a console reporter that remembers the times it shows,
 * then divides one time by another for each ratio. The reporter keeps CPU time and elapsed time in
 * two maps under the same names, and a ratio chooses which map serves it. Peer times enter the
 * elapsed map before the benchmarks run, and printing comes last, when both maps are filled.
 */
#include "support/Ratios.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>

namespace VaskelUnified::Bench {
namespace {

class RatioReporter : public benchmark::ConsoleReporter {
public:
    RatioReporter() : ConsoleReporter(OO_Tabular) {}

    void ReportRuns(const std::vector<Run>& runs) override {
        std::vector<Run> shown;
        double fewestElapsed = 0;
        for (const Run& run : runs) {
            failed |= run.error_occurred;
            // Aggregates over repetitions, such as a mean, are no runs of their own and must not
            // compete for the fastest.
            if (run.run_type != Run::RT_Iteration) {
                continue;
            }
            if (shown.empty() || seconds(run) < seconds(shown[0])) {
                shown = {run};
            }
            // Zero stands for no time yet. The least elapsed time is sought separately, so it may
            // come from another run than the least CPU time.
            fewestElapsed = fewestElapsed == 0 ? elapsed(run) : std::min(fewestElapsed, elapsed(run));
        }
        for (const Run& fastest : shown) {
            const auto& name = fastest.run_name;
            // Function name and arguments alone, as in "Arrival/10000": suffixes that the library
            // adds for repetitions or minimum time stay out of the key.
            const std::string key = name.function_name + (name.args.empty() ? "" : "/" + name.args);
            secondsByName[key] = seconds(fastest);
            elapsedByName[key] = fewestElapsed;
        }
        ConsoleReporter::ReportRuns(shown);
    }

    /// Adds the yardsticks timed by another program.
    void readPeerTimes(const char* path) {
        std::ifstream file(path);
        std::string name;
        double seconds = 0;
        // Reading ends at the first entry that does not parse, and a file that cannot be opened
        // adds nothing.
        while (file >> name >> seconds) {
            elapsedByName[name] = seconds;
        }
    }

    void print(const Ratio& ratio) const {
        const auto& times = ratio.elapsed ? elapsedByName : secondsByName;
        const auto measured = times.find(ratio.measured);
        const auto yardstick = times.find(ratio.yardstick);
        if (measured == times.end() || yardstick == times.end()) {
            std::printf("%-72s  not run\n", ratio.title.c_str());
            return;
        }
        // With 0.003 s over 0.002 s the value is 1.5, which still meets a target of 1.5.
        const double value = measured->second / yardstick->second;
        std::printf("%-72s %7.2f  (at most %g)%s\n", ratio.title.c_str(), value, ratio.atMost,
                    value > ratio.atMost ? "  MISSED" : "");
    }

    bool hasFailed() const { return failed; }

private:
    static double seconds(const Run& run) {
        return run.cpu_accumulated_time / static_cast<double>(run.iterations);
    }
    static double elapsed(const Run& run) {
        return run.real_accumulated_time / static_cast<double>(run.iterations);
    }

    std::map<std::string, double> secondsByName;
    std::map<std::string, double> elapsedByName;
    bool failed = false;
};

}  // namespace

int runAndPrintRatios(int argc, char** argv, const std::vector<Ratio>& ratios) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 2;
    }
    RatioReporter reporter;
    if (const char* peerTimes = std::getenv("HALVANE_PEER_TIMES")) {
        reporter.readPeerTimes(peerTimes);
    }
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();

    std::puts("");
    for (const Ratio& ratio : ratios) {
        reporter.print(ratio);
    }
    return reporter.hasFailed() ? 1 : 0;
}

}  // namespace VaskelUnified::Bench
