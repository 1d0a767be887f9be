// What the benchmarks hold the launcher to, and the window facts they rely
// on. bench/README.md explains each budget and how it is measured.
#ifndef QLM_BENCH_BUDGETS_H_
#define QLM_BENCH_BUDGETS_H_

#include "bench/window_watcher.h"

namespace qlm::bench {

constexpr const char* kWindowTitle = "Quillmoor launcher";
// The controller button of the first slot, in the window's client area.
constexpr Rect kFirstControllerButton{624, 88, 137, 25};
constexpr double kControllerDelaySeconds = 3.0;

// Budgets the figures are held to.
constexpr double kStartupRatioBudget = 1.15;
constexpr double kMemoryBudgetBytes = 6e6;
constexpr double kIdleBudgetSeconds = 0.005;
constexpr double kSaveToCopyBudget = 3.0;
// Finding the file among the Proton prefixes, timed alone: a person cannot
// notice it, and each prefix costs its two candidates' look-ups only.
constexpr double kSearchBudgetSeconds = 0.010;
constexpr double kSearchLookupsPerPrefixBudget = 2.0;
// --list-settings-files with hostile config files present, against the same
// home without them.
constexpr double kHostileListingRatioBudget = 1.5;
// Saving counts as linear while each step's growth in time stays within
// this factor of its growth in size.
constexpr double kLinearSlack = 1.25;

}  // namespace qlm::bench

#endif  // QLM_BENCH_BUDGETS_H_
