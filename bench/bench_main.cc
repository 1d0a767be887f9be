// Measures the launcher side by side with the floor program and prints the
// tables: start-up to a mapped and painted window, peak memory, idle CPU
// before and after the controller subsystem starts, and the time of a save
// against `cp` of the same file; given the Windows launcher and the Windows
// floor, their start-up and peak memory under Wine too. Needs an X server
// ($DISPLAY) with DAMAGE and XTEST and no window manager (bench/run.sh
// starts a private Xvfb).
#include <sys/stat.h>
#include <sys/utsname.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "bench/bench_options.h"
#include "bench/bench_report.h"
#include "bench/budgets.h"
#include "bench/discovery_home.h"
#include "bench/save_timing.h"
#include "bench/spawned_process.h"
#include "bench/startup_measure.h"
#include "bench/statistics.h"
#include "bench/text_table.h"
#include "bench/window_watcher.h"
#include "bench/wine_session.h"
#include "launcher/window_layout.h"

namespace qlm::bench {
namespace {

namespace fs = std::filesystem;
using std::chrono::duration;
using std::chrono::milliseconds;
using std::chrono::seconds;

// The settings file of a variant whose folders are below `root`.
fs::path SettingsFileBelow(const fs::path& root) {
  return root / "ProgramData" / "Steam" / "RLD!" / "604829" / "storage" /
         "QLM.ini";
}

// The folders that the launcher reads its settings location from; each
// variant gets its own pair.
std::vector<std::pair<std::string, std::string>> SettingsFolders(
    const fs::path& root, bool with_file) {
  const fs::path program_data = root / "ProgramData";
  const fs::path local_app_data = root / "LocalAppData";
  const fs::path file = SettingsFileBelow(root);
  fs::create_directories(file.parent_path());
  fs::create_directories(local_app_data);
  if (with_file) {
    std::ofstream(file, std::ios::binary) << MakeSettingsText(1024);
  } else {
    fs::remove(file);
  }
  return {{"ProgramData", program_data.string()},
          {"LocalAppData", local_app_data.string()}};
}

// A variant's environment and the file start-up must choose in it.
struct SearchCase {
  const Variant* variant;
  std::string expected;
};

// What one run of the search timer measured.
struct SearchRun {
  double seconds;
  long prefix_lookups;  // of paths inside Steam's game folders
  long all_lookups;
};

// Start-up's choice of the settings file alone (bench/search_timer.cc), in
// a fresh process each run, `runs` times in the environment of each case in
// turn: each run's figures, by case. Throws when a run fails or chooses
// another file than the case expects.
std::vector<std::vector<SearchRun>> TimeSearches(
    const std::string& timer, const std::vector<SearchCase>& cases, int runs,
    const fs::path& log) {
  std::vector<std::vector<SearchRun>> measured(cases.size());
  for (int run = 0; run < runs; ++run) {
    for (std::size_t i = 0; i < cases.size(); ++i) {
      ProcessSpec spec = cases[i].variant->spec;
      spec.program = timer;
      spec.arguments.clear();
      spec.output_log = log.string();
      fs::remove(log);
      SpawnedProcess process(spec);
      if (process.Wait() != 0) throw std::runtime_error(timer + " failed");
      std::ifstream output(log);
      double microseconds = 0;
      SearchRun measurement{};
      std::string chosen;
      if (!(output >> microseconds >> measurement.prefix_lookups >>
            measurement.all_lookups) ||
          !std::getline(output >> std::ws, chosen) ||
          chosen != cases[i].expected) {
        throw std::runtime_error(timer + " chose \"" + chosen + "\", not " +
                                 cases[i].expected);
      }
      measurement.seconds = microseconds * 1e-6;
      measured[i].push_back(measurement);
    }
  }
  return measured;
}

// The wall time of `--list-settings-files` in the environment of `spec`,
// `runs` times: the seconds of each run.
std::vector<double> TimeListings(const ProcessSpec& spec, int runs,
                                 const fs::path& log) {
  std::vector<double> seconds;
  for (int run = 0; run < runs; ++run) {
    ProcessSpec listing = spec;
    listing.arguments = {"--list-settings-files"};
    listing.output_log = log.string();
    const auto start = Clock::now();
    SpawnedProcess process(listing);
    if (process.Wait() != 0) {
      throw std::runtime_error(spec.program + " --list-settings-files failed");
    }
    seconds.push_back(Since(start, Clock::now()));
  }
  return seconds;
}

struct IdleSamples {
  std::vector<double> before, after;
};

// CPU time of the launcher in the `idle_seconds` after its window is painted,
// then in as many after a controller capture (which starts SDL's controller
// support at its tick) has ended.
void MeasureIdle(WindowWatcher& watcher, const ProcessSpec& launcher,
                 double idle_seconds, IdleSamples& samples) {
  const auto idle =
      duration_cast<Clock::duration>(duration<double>(idle_seconds));
  watcher.Forget();
  const auto start = Clock::now();
  SpawnedProcess process(launcher);
  const auto shown = watcher.WaitUntilShown(kWindowTitle, start + seconds(20));
  if (!shown) throw std::runtime_error("launcher: no window within 20 s");
  const double cpu_shown = process.CpuSeconds();
  watcher.Idle(shown->painted + idle);
  samples.before.push_back(process.CpuSeconds() - cpu_shown);

  const Rect button{shown->rect.x + kFirstControllerButton.x,
                    shown->rect.y + kFirstControllerButton.y,
                    kFirstControllerButton.width,
                    kFirstControllerButton.height};
  const auto clicked = Clock::now();
  watcher.Click(button.x + button.width / 2, button.y + button.height / 2);
  // The tick restores the button's caption: the drawing that follows the
  // capture delay marks its end.
  const auto tick = watcher.WaitForDrawing(
      button,
      clicked + duration_cast<Clock::duration>(
                    duration<double>(kControllerDelaySeconds * 0.9)),
      clicked + seconds(15));
  if (!tick)
    throw std::runtime_error("launcher: the controller capture did not end");
  const double cpu_captured = process.CpuSeconds();
  watcher.Idle(*tick + idle);
  samples.after.push_back(process.CpuSeconds() - cpu_captured);
  if (!process.Running()) throw std::runtime_error("launcher ended while idle");
}

struct SaveSamples {
  std::size_t size = 0;
  std::vector<double> save, copy, copy_durable;
};

SaveSamples MeasureSaves(const fs::path& folder, std::size_t size, int runs) {
  fs::create_directories(folder);
  SaveTiming timing(folder.string(), size);
  SaveSamples samples;
  samples.size = size;
  for (int run = -1; run < runs; ++run) {  // run -1 is the warm-up
    const double save = timing.TimeSave();
    if (run < 0 && !timing.Unchanged()) {
      throw std::runtime_error("a save of the same values changed the file");
    }
    const double copy = timing.TimeCopy();
    const double flush = timing.TimeFlushCopy();
    if (run < 0) continue;
    samples.save.push_back(save);
    samples.copy.push_back(copy);
    samples.copy_durable.push_back(copy + flush);
  }
  return samples;
}

std::string SizeName(std::size_t size) {
  if (size >= (std::size_t{1} << 20)) {
    return std::to_string(size >> 20) + " MB";
  }
  return std::to_string(size >> 10) + " KB";
}

std::string ReadFirstMatch(const std::string& path, const std::string& key) {
  std::ifstream in(path);
  std::string line;
  while (std::getline(in, line)) {
    if (line.starts_with(key)) {
      const auto colon = line.find(':');
      std::string value = line.substr(colon + 1);
      value.erase(0, value.find_first_not_of(" \t"));
      return value;
    }
  }
  return "?";
}

void PrintMachine(std::ostream& out) {
  utsname system{};
  uname(&system);
  const std::string memory_kb = ReadFirstMatch("/proc/meminfo", "MemTotal");
  const std::string memory =
      memory_kb == "?" ? memory_kb
                       : Fixed(std::stod(memory_kb) / (1 << 20), 1) + " GiB";
  out << "Machine: " << ReadFirstMatch("/proc/cpuinfo", "model name") << ", "
      << std::thread::hardware_concurrency() << " CPUs, " << memory
      << " memory, Linux " << system.release << '\n';
}

int Run(const Options& options) {
  const fs::path work = fs::absolute(options.work);
  fs::create_directories(work);
  const std::string log = (work / "programs.log").string();
  WindowWatcher watcher;

  // Every program gets a home folder of the benchmark's own, so that what
  // the real one holds (font and toolkit settings, Steam) counts for none.
  // Nothing in the environment names the folders for the last variant: the
  // launcher looks through a Steam installation with two libraries and
  // finds the file in the last of their 300 Proton prefixes.
  const std::string empty_home = (work / "home").string();
  fs::create_directories(empty_home);
  auto environment = [&empty_home](const fs::path& root, bool with_file) {
    auto variables = SettingsFolders(root, with_file);
    variables.emplace_back("HOME", empty_home);
    return variables;
  };
  const Variant floor{
      "floor program",
      {options.floor, {}, environment(work / "floor", false), log, {}}};
  const Variant with_file{
      "launcher, typical settings file",
      {options.launcher, {}, environment(work / "with-file", true), log, {}}};
  const Variant without_file{
      "launcher, no settings file (warning box)",
      {options.launcher, {}, environment(work / "no-file", false), log, {}}};
  const std::string discovery_root = (work / "discovery").string();
  const std::string discovered_file = MakeDiscoveryHome(discovery_root);
  const Variant discovery{"launcher, file among " +
                              std::to_string(kDiscoveryPrefixes) +
                              " Proton prefixes",
                          {options.launcher,
                           {},
                           {{"HOME", discovery_root + "/home"}},
                           log,
                           {"ProgramData", "LocalAppData", "WINEPREFIX"}}};
  const std::vector<const Variant*> variants = {&floor, &with_file,
                                                &without_file, &discovery};

  std::cout << "Quillmoor launcher benchmarks: medians after a warm-up, "
               "ranges are min - max\n";
  PrintMachine(std::cout);
  std::cout << "X server: " << watcher.screen_width() << "x"
            << watcher.screen_height() << ", no window manager\n\n";

  if (options.startup) {
    auto samples =
        MeasureStartups(watcher, variants, options.startup_runs, "start-up");
    std::cout << "Start-up: process start to first window mapped and painted, "
                 "medians of "
              << options.startup_runs << " runs\n";
    TextTable startup = StartupTable();
    TextTable memory = MemoryTable();
    PrintStartupTables(variants, samples, &discovery, startup, memory);
    startup.Print(std::cout);
    const double typical = Summarise(samples[&with_file].painted).median;
    const double discovered = Summarise(samples[&discovery].painted).median;
    std::cout << "Finding the file among the prefixes, against the typical "
                 "settings file: "
              << (discovered >= typical ? "+" : "") << Ms(discovered - typical)
              << " (" << Fixed(discovered / typical, 2) << "x)\n\n";

    // The difference above is within the spread of single start-ups; the
    // search alone, timed in process, shows what it costs.
    const std::vector<SearchCase> search_cases = {
        {&with_file, SettingsFileBelow(work / "with-file").string()},
        {&discovery, discovered_file}};
    const std::vector<std::vector<SearchRun>> searches =
        TimeSearches(options.search_timer, search_cases,
                     options.startup_runs * 2, work / "search.log");
    std::cout << "Finding the settings file alone, in a fresh process, "
                 "medians of "
              << options.startup_runs * 2 << " runs\n";
    TextTable search({"environment", "search", "range",
                      "share of the typical start-up", "look-ups (per prefix)",
                      "budget", ""});
    for (std::size_t i = 0; i < search_cases.size(); ++i) {
      std::vector<double> times;
      for (const SearchRun& run : searches[i]) times.push_back(run.seconds);
      const Summary summary = Summarise(times);
      const SearchRun& first = searches[i].front();
      const bool among_prefixes = search_cases[i].variant == &discovery;
      const double per_prefix =
          static_cast<double>(first.prefix_lookups) / kDiscoveryPrefixes;
      search.AddRow(
          {search_cases[i].variant->name, Ms(summary.median, 2),
           Ms(summary.min, 2) + " - " + Ms(summary.max, 2),
           Fixed(summary.median / typical * 100, 1) + " %",
           std::to_string(first.all_lookups) +
               (among_prefixes ? " (" + Fixed(per_prefix, 2) + ")" : ""),
           among_prefixes
               ? Prefixed("< ", Ms(kSearchBudgetSeconds)) + ", <= " +
                     Fixed(kSearchLookupsPerPrefixBudget, 0) + " per prefix"
               : "",
           among_prefixes ? Verdict(summary.median < kSearchBudgetSeconds &&
                                    per_prefix <= kSearchLookupsPerPrefixBudget)
                          : ""});
    }
    search.Print(std::cout);

    // Hostile config files beside the prefixes must not slow the search.
    const ProcessSpec listing_spec = discovery.spec;
    const std::vector<double> plain =
        TimeListings(listing_spec, options.startup_runs, work / "listing.log");
    AddHostileConfigs(discovery_root + "/home");
    const std::vector<double> hostile =
        TimeListings(listing_spec, options.startup_runs, work / "listing.log");
    RemoveHostileConfigs(discovery_root + "/home");
    const double plain_median = Summarise(plain).median;
    const double hostile_median = Summarise(hostile).median;
    const double hostile_ratio = hostile_median / plain_median;
    std::cout << "\n--list-settings-files among the " << kDiscoveryPrefixes
              << " prefixes, medians of " << options.startup_runs
              << " runs: " << Ms(plain_median, 2)
              << "; with the hostile config files of the tests beside them: "
              << Ms(hostile_median, 2) << " (" << Fixed(hostile_ratio, 2)
              << "x, budget <= " << Fixed(kHostileListingRatioBudget, 2)
              << "x): " << Verdict(hostile_ratio <= kHostileListingRatioBudget)
              << "\n";
    std::cout << "\nPeak memory, 0.5 s after the window is painted "
                 "(MB = 10^6 bytes)\n";
    memory.Print(std::cout);
    std::cout << '\n';
  }
  MeasureUnderWine(options, watcher, work, empty_home);

  if (options.idle) {
    IdleSamples samples;
    Progress("idle: ");
    for (int run = 0; run < options.idle_runs; ++run) {
      MeasureIdle(watcher, with_file.spec, options.idle_seconds, samples);
      Progress(".");
    }
    Progress("\n");
    std::cout << "Idle: CPU time of the launcher (all threads) in "
              << Fixed(options.idle_seconds, 0) << " s, medians of "
              << options.idle_runs << " runs\n";
    TextTable idle({"when", "CPU time", "range", "budget", ""});
    auto add = [&](const std::string& when, const std::vector<double>& values) {
      const Summary summary = Summarise(values);
      idle.AddRow({when, Ms(summary.median, 2),
                   Ms(summary.min, 2) + " - " + Ms(summary.max, 2),
                   "< " + Ms(kIdleBudgetSeconds, 0),
                   Verdict(summary.max < kIdleBudgetSeconds)});
    };
    add("after the window is painted", samples.before);
    add("after a controller capture ended", samples.after);
    idle.Print(std::cout);
    std::cout << "(budget judged on the largest run)\n\n";
  }

  if (options.save) {
    constexpr std::array<std::size_t, 4> kSizes = {
        std::size_t{1} << 10, std::size_t{1} << 20, std::size_t{16} << 20,
        std::size_t{64} << 20};
    std::vector<SaveSamples> results;
    Progress("save: ");
    for (std::size_t size : kSizes) {
      results.push_back(MeasureSaves(work / "save", size, options.runs));
      Progress(".");
    }
    Progress("\n");
    std::cout << "Saving: one save (fsync of file and folder included) "
                 "against cp of the same file, medians of "
              << options.runs << " runs\n";
    TextTable save({"file", "save", "cp", "save / cp", "cp + fsync",
                    "save / (cp + fsync)", "save growth", "cp growth",
                    "size growth"});
    bool linear = true;
    double largest_ratio = 0;
    for (std::size_t i = 0; i < results.size(); ++i) {
      const Summary s = Summarise(results[i].save);
      const Summary c = Summarise(results[i].copy);
      const Summary d = Summarise(results[i].copy_durable);
      std::string save_growth, copy_growth, size_growth;
      if (i > 0) {
        const double grown = s.median / Summarise(results[i - 1].save).median;
        const double size_ratio = static_cast<double>(results[i].size) /
                                  static_cast<double>(results[i - 1].size);
        save_growth = Fixed(grown, 2) + "x";
        copy_growth =
            Fixed(c.median / Summarise(results[i - 1].copy).median, 2) + "x";
        size_growth = Fixed(size_ratio, 0) + "x";
        if (grown > size_ratio * kLinearSlack) linear = false;
      }
      largest_ratio = s.median / c.median;
      save.AddRow({SizeName(results[i].size), Ms(s.median, 2), Ms(c.median, 2),
                   Fixed(s.median / c.median, 2) + "x", Ms(d.median, 2),
                   Fixed(s.median / d.median, 2) + "x", save_growth,
                   copy_growth, size_growth});
    }
    save.Print(std::cout);
    std::cout << "Linear in the size (each step's time growth within "
              << Fixed(kLinearSlack, 2)
              << "x of its size growth): " << Verdict(linear)
              << "\n64 MB within " << Fixed(kSaveToCopyBudget, 0)
              << "x cp: " << Fixed(largest_ratio, 2) << "x, "
              << Verdict(largest_ratio <= kSaveToCopyBudget) << "\n\n";
    fs::remove_all(work / "save");
  }
  return 0;
}

}  // namespace
}  // namespace qlm::bench

int main(int argc, char** argv) {
  try {
    return qlm::bench::Run(qlm::bench::ParseOptions(argc, argv));
  } catch (const std::exception& error) {
    std::cerr << "\nbenchmark failed: " << error.what() << '\n';
    return 1;
  }
}
