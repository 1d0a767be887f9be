#include "bench/startup_measure.h"

#include <unistd.h>

#include <chrono>
#include <fstream>
#include <iostream>
#include <stdexcept>

#include "bench/bench_report.h"
#include "bench/budgets.h"
#include "bench/save_timing.h"
#include "bench/statistics.h"
#include "bench/wine_session.h"
#include "launcher/window_layout.h"

namespace qlm::bench {

namespace fs = std::filesystem;
using std::chrono::milliseconds;
using std::chrono::seconds;

// Starts the program, waits for its first window to be painted, lets it
// settle and reads its peak memory; then ends it.
void MeasureStartup(WindowWatcher& watcher, const Variant& variant,
                    StartupSamples* samples) {
  watcher.Forget();
  const auto start = Clock::now();
  SpawnedProcess process(variant.spec);
  const auto shown = watcher.WaitUntilShown(kWindowTitle, start + seconds(20));
  if (!shown) {
    throw std::runtime_error(variant.name + ": no window painted within 20 s");
  }
  if (variant.main_window && (shown->rect.width != kClientWidth ||
                              shown->rect.height != kClientHeight)) {
    throw std::runtime_error(variant.name + ": the first window shown is " +
                             std::to_string(shown->rect.width) + "x" +
                             std::to_string(shown->rect.height) +
                             ", not the main window");
  }
  // The peak memory read is that of the process started; the window must
  // be its own (under Wine, not that of a process the loader handed over
  // to).
  const long owner = watcher.ProcessOf(shown->window);
  if (owner != 0 && owner != process.pid()) {
    throw std::runtime_error(variant.name + ": the window belongs to process " +
                             std::to_string(owner) +
                             ", not to the one started (" +
                             std::to_string(process.pid()) + ")");
  }
  // "Once the window is shown": what the first moments after showing it
  // allocate counts too.
  watcher.Idle(shown->painted + milliseconds(500));
  const double peak = process.PeakResidentBytes();
  process.Kill();
  if (!watcher.WaitUntilDestroyed(shown->window, Clock::now() + seconds(5))) {
    throw std::runtime_error(variant.name + ": window outlived its program");
  }
  if (samples != nullptr) {
    samples->mapped.push_back(Since(start, shown->mapped));
    samples->painted.push_back(Since(start, shown->painted));
    samples->peak_memory.push_back(peak);
  }
}

// Starts every variant `runs` times after a warm-up round, the order turning
// each round so that no variant always runs first.
std::map<const Variant*, StartupSamples> MeasureStartups(
    WindowWatcher& watcher, const std::vector<const Variant*>& variants,
    int runs, const std::string& label) {
  std::map<const Variant*, StartupSamples> samples;
  Progress(label + ": ");
  for (int round = -1; round < runs; ++round) {  // -1: warm-up
    for (std::size_t i = 0; i < variants.size(); ++i) {
      const Variant* variant =
          variants[(i + static_cast<std::size_t>(round + 1)) % variants.size()];
      MeasureStartup(watcher, *variant,
                     round < 0 ? nullptr : &samples[variant]);
    }
    Progress(".");
  }
  Progress("\n");
  return samples;
}

// The start-up and peak memory tables, each variant against the floor (the
// first variant).
void PrintStartupTables(const std::vector<const Variant*>& variants,
                        std::map<const Variant*, StartupSamples>& samples,
                        const Variant* search_budgeted, TextTable& startup,
                        TextTable& memory) {
  const Variant* floor = variants.front();
  const Summary floor_painted = Summarise(samples[floor].painted);
  const Summary floor_memory = Summarise(samples[floor].peak_memory);
  const std::string startup_budget =
      Prefixed("<= ", Fixed(kStartupRatioBudget, 2) + "x");
  const std::string memory_budget = Prefixed("<= +", Mb(kMemoryBudgetBytes));
  for (const Variant* variant : variants) {
    const Summary mapped = Summarise(samples[variant].mapped);
    const Summary painted = Summarise(samples[variant].painted);
    const Summary peak = Summarise(samples[variant].peak_memory);
    const bool is_floor = variant == floor;
    const double ratio = painted.median / floor_painted.median;
    const double above = peak.median - floor_memory.median;
    // The search among many prefixes has a budget of its own, below.
    const bool budgeted = !is_floor && variant != search_budgeted;
    startup.AddRow(
        {variant->name, Ms(mapped.median), Ms(painted.median),
         Ms(painted.min) + " - " + Ms(painted.max),
         is_floor ? "1.00" : Fixed(ratio, 2) + "x",
         budgeted ? startup_budget : (is_floor ? "" : "the search's, below"),
         budgeted ? Verdict(ratio <= kStartupRatioBudget) : ""});
    memory.AddRow({variant->name, Mb(peak.median),
                   Mb(peak.min) + " - " + Mb(peak.max),
                   is_floor ? "" : Prefixed("+", Mb(above)),
                   is_floor ? "" : memory_budget,
                   is_floor ? "" : Verdict(above <= kMemoryBudgetBytes)});
  }
}

TextTable StartupTable() {
  return TextTable({"program", "mapped", "painted", "range (painted)",
                    "ratio to floor", "budget", ""});
}

TextTable MemoryTable() {
  return TextTable(
      {"program", "peak RSS (VmHWM)", "range", "above floor", "budget", ""});
}

// The Windows launcher with a typical settings file against the Windows
// floor, both under Wine, in a prefix in `work` whose server runs for the
// whole measurement.
void MeasureUnderWine(const Options& options, WindowWatcher& watcher,
                      const std::filesystem::path& work,
                      const std::string& home) {
  if (!options.windows) return;
  if (options.windows_launcher.empty() || options.windows_floor.empty()) {
    std::cout << "Start-up under Wine: skipped, no Windows programs given "
                 "(--windows-launcher and --windows-floor; make bench builds "
                 "them with mingw-w64)\n\n";
    return;
  }
  const std::string wineserver = options.wineserver.empty()
                                     ? WineServerBeside(options.wine)
                                     : options.wineserver;
  if (access(options.wine.c_str(), X_OK) != 0 || wineserver.empty()) {
    std::cout << "Start-up under Wine: skipped, no Wine loader and server at "
              << options.wine << "\n\n";
    return;
  }
  for (const std::string& program :
       {options.windows_launcher, options.windows_floor}) {
    if (!fs::is_regular_file(program)) {
      throw std::runtime_error("no Windows program " + program);
    }
  }
  Progress("wine: starting the server and the prefix's services\n");
  const WineSession wine({options.wine, wineserver,
                          (work / "wine-prefix").string(), home,
                          (work / "wine.log").string()});
  // Wine sets %ProgramData% (and %LocalAppData%) from the prefix's registry
  // whatever the environment says: the typical file goes where the
  // prefix's %ProgramData% leads, C:\ProgramData, in the work folder.
  const fs::path storage = fs::path(wine.ProgramDataFolder()) / "Steam" /
                           "RLD!" / "604829" / "storage";
  fs::create_directories(storage);
  std::ofstream(storage / "QLM.ini", std::ios::binary)
      << MakeSettingsText(1024);

  // The launcher finding no file would show its warning box first.
  const Variant floor{"Windows floor program",
                      wine.Program(options.windows_floor), true};
  const Variant launcher{"launcher.exe, typical settings file",
                         wine.Program(options.windows_launcher), true};
  const std::vector<const Variant*> variants = {&floor, &launcher};
  auto samples =
      MeasureStartups(watcher, variants, options.wine_runs, "wine start-up");

  std::cout << "Start-up under Wine (" << wine.Version()
            << ", one server for all runs, WINEDEBUG=-all): process start to "
               "first window mapped and painted, medians of "
            << options.wine_runs << " runs\n";
  TextTable startup = StartupTable();
  TextTable memory = MemoryTable();
  PrintStartupTables(variants, samples, nullptr, startup, memory);
  startup.Print(std::cout);
  std::cout << "\nPeak memory under Wine, 0.5 s after the window is painted "
               "(VmHWM of the Windows program's process; MB = 10^6 bytes)\n";
  memory.Print(std::cout);
  std::cout << '\n';
}

}  // namespace qlm::bench
