// Summaries of repeated measurements: the median and the spread.
#ifndef QLM_BENCH_STATISTICS_H_
#define QLM_BENCH_STATISTICS_H_

#include <vector>

namespace qlm::bench {

struct Summary {
  double median = 0;
  double min = 0;
  double max = 0;
};

// The median (the mean of the middle two for an even count), the smallest
// and the largest of `samples`; all zero when there are none.
Summary Summarise(std::vector<double> samples);

}  // namespace qlm::bench

#endif  // QLM_BENCH_STATISTICS_H_
