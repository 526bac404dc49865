#pragma once

#include <string>
#include <vector>

namespace VaskelUnified::Bench {

/// How many times one benchmark may cost another, in CPU time per iteration.
struct Ratio {
    std::string title;
    std::string measured;   ///< the name of a benchmark, such as "Arrival/10000"
    std::string yardstick;  ///< the name of the one it is divided by
    double atMost;
    /// Compares elapsed time instead, as for a yardstick timed in another process.
    bool elapsed = false;
};

/// The body of a benchmark program's `main`: runs the benchmarks, then prints each ratio beside its
/// target. Of repeated runs the fastest counts. A ratio that misses its target is no failure, since
/// time depends on the machine; a benchmark that reports an error is.
///
/// Yardsticks may also come from another program: when the environment variable HALVANE_PEER_TIMES
/// names a file, each of its "name seconds" lines is the elapsed time of one iteration of that name.
/// Without it, ratios to those print as not run.
int runAndPrintRatios(int argc, char** argv, const std::vector<Ratio>& ratios);

}  // namespace VaskelUnified::Bench
