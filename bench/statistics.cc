/*
 * Sorts its own copy of the samples, so 4, 1, 3, 2 gives a median of 2.5 between 1 and 4.
 */
#include "bench/statistics.h"

#include <algorithm>

namespace qlm::bench {

Summary Summarise(std::vector<double> samples) {
  if (samples.empty()) return {};
  std::ranges::sort(samples);
  const std::size_t n = samples.size();
  const double median =
      n % 2 == 1 ? samples[n / 2] : (samples[n / 2 - 1] + samples[n / 2]) / 2;
  return {median, samples.front(), samples.back()};
}

}  // namespace qlm::bench
