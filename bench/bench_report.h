// How the benchmark tables write their figures, and the progress line on
// standard error.
#ifndef QLM_BENCH_BENCH_REPORT_H_
#define QLM_BENCH_BENCH_REPORT_H_

#include <string>
#include <string_view>

#include "bench/window_watcher.h"

namespace qlm::bench {

// Seconds from `start` to `end`.
double Since(Clock::time_point start, Clock::time_point end);
// "12.3 ms".
std::string Ms(double seconds, int decimals = 1);
// "4.5 MB" (10^6 bytes).
std::string Mb(double bytes);
// "met" or "MISSED".
std::string Verdict(bool met);
// Writes `text` to standard error at once.
void Progress(const std::string& text);
// `prefix` then `text`.
std::string Prefixed(std::string_view prefix, const std::string& text);

}  // namespace qlm::bench

#endif  // QLM_BENCH_BENCH_REPORT_H_
