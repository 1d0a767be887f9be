#include "bench/bench_report.h"

#include <chrono>
#include <iostream>

#include "bench/text_table.h"

namespace qlm::bench {

double Since(Clock::time_point start, Clock::time_point end) {
  return std::chrono::duration<double>(end - start).count();
}

std::string Ms(double seconds, int decimals) {
  return Fixed(seconds * 1e3, decimals) + " ms";
}

std::string Mb(double bytes) { return Fixed(bytes / 1e6, 1) + " MB"; }

std::string Verdict(bool met) { return met ? "met" : "MISSED"; }

void Progress(const std::string& text) { std::cerr << text << std::flush; }

// Joined by hand: GCC 12 warns, wrongly, of overlapping copies in
// "literal" + std::string once inlined here.
std::string Prefixed(std::string_view prefix, const std::string& text) {
  std::string joined(prefix);
  joined += text;
  return joined;
}

}  // namespace qlm::bench
