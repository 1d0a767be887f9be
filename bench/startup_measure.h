// Start-up and peak memory: programs started again and again on the
// benchmark's X server, timed to their first mapped and painted window.
#ifndef QLM_BENCH_STARTUP_MEASURE_H_
#define QLM_BENCH_STARTUP_MEASURE_H_

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "bench/bench_options.h"
#include "bench/spawned_process.h"
#include "bench/text_table.h"
#include "bench/window_watcher.h"

namespace qlm::bench {

// The program variants whose start is measured.
struct Variant {
  std::string name;
  ProcessSpec spec;
  // The first window shown must be the main window (client area of the
  // layout's size), not a message box of the same title.
  bool main_window = false;
};

struct StartupSamples {
  std::vector<double> mapped, painted, peak_memory;
};

// Starts the program of `variant`, waits for its first window to be
// painted, lets it settle and reads its peak memory; then ends it. Adds the
// figures to `samples` unless it is null. Throws when the window does not
// come, is not the main window where `variant` says it must be, or belongs
// to another process.
void MeasureStartup(WindowWatcher& watcher, const Variant& variant,
                    StartupSamples* samples);

// Starts every variant `runs` times after a warm-up round, the order turning
// each round so that no variant always runs first.
std::map<const Variant*, StartupSamples> MeasureStartups(
    WindowWatcher& watcher, const std::vector<const Variant*>& variants,
    int runs, const std::string& label);

// The empty start-up and peak memory tables.
TextTable StartupTable();
TextTable MemoryTable();

// Fills the start-up and peak memory tables, each variant against the floor
// (the first variant); `search_budgeted`, if any, is held to the search's
// budget instead of the start-up ratio.
void PrintStartupTables(const std::vector<const Variant*>& variants,
                        std::map<const Variant*, StartupSamples>& samples,
                        const Variant* search_budgeted, TextTable& startup,
                        TextTable& memory);

// The Windows launcher with a typical settings file against the Windows
// floor, both under Wine, in a prefix in `work` whose server runs for the
// whole measurement; prints their tables, or why it was skipped.
void MeasureUnderWine(const Options& options, WindowWatcher& watcher,
                      const std::filesystem::path& work,
                      const std::string& home);

}  // namespace qlm::bench

#endif  // QLM_BENCH_STARTUP_MEASURE_H_
