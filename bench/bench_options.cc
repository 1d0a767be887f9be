/*
 * Turns the command line into an Options, starting from the struct's defaults and overwriting one
 * field per option. Arguments are read in pairs, an option and then its value. A pair that fits no
 * branch ends the process through the usage text.
 */
#include "bench/bench_options.h"

#include <algorithm>
#include <cstdlib>
#include <iostream>
#include <string>

namespace qlm::bench {
namespace {

[[noreturn]] void Usage(const char* program) {
  std::cerr << "usage: " << program
            << " [--launcher PATH] [--floor PATH] [--work DIR] [--runs N]\n"
               "       [--startup-runs N] [--idle-runs N] [--idle-seconds S]\n"
               "       [--windows-launcher PATH --windows-floor PATH]\n"
               "       [--wine PATH] [--wineserver PATH] [--wine-runs N]\n"
               "       [--skip startup|idle|save|windows]\n";
  std::exit(2);
}

}  // namespace

Options ParseOptions(int argc, char** argv) {
  Options options;
  for (int i = 1; i < argc; ++i) {
    const std::string option = argv[i];
    if (i + 1 >= argc) Usage(argv[0]);
    const std::string value = argv[++i];
    if (option == "--launcher") {
      options.launcher = value;
    } else if (option == "--floor") {
      options.floor = value;
    } else if (option == "--work") {
      options.work = value;
    } else if (option == "--runs") {
      // At least one run, as the medians need a sample: `--runs 0` gives 1. Text that is no number
      // makes std::stoi throw, which main reports with status 1.
      options.runs = std::max(1, std::stoi(value));
    } else if (option == "--startup-runs") {
      options.startup_runs = std::max(1, std::stoi(value));
    } else if (option == "--idle-runs") {
      options.idle_runs = std::max(1, std::stoi(value));
    } else if (option == "--idle-seconds") {
      options.idle_seconds = std::stod(value);
    } else if (option == "--skip" && value == "startup") {
      options.startup = false;
    } else if (option == "--skip" && value == "idle") {
      options.idle = false;
    } else if (option == "--skip" && value == "save") {
      options.save = false;
    } else if (option == "--skip" && value == "windows") {
      options.windows = false;
    } else if (option == "--windows-launcher") {
      options.windows_launcher = value;
    } else if (option == "--windows-floor") {
      options.windows_floor = value;
    } else if (option == "--wine") {
      options.wine = value;
    } else if (option == "--wineserver") {
      options.wineserver = value;
    } else if (option == "--wine-runs") {
      options.wine_runs = std::max(1, std::stoi(value));
    } else {
      // Also reached by `--skip` with an unknown value, since those branches test both strings.
      Usage(argv[0]);
    }
  }
  // Done after the loop, so that `--runs` counts wherever it stands. A given `--idle-runs` is at
  // least 1, so a negative count means it was absent.
  if (options.idle_runs < 0) options.idle_runs = options.runs;
  return options;
}

}  // namespace qlm::bench
