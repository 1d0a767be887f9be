// The benchmark program's command line. The defaults name the programs
// this build made (QLM_BENCH_LAUNCHER, QLM_BENCH_FLOOR, QLM_BENCH_SEARCH).
#ifndef QLM_BENCH_BENCH_OPTIONS_H_
#define QLM_BENCH_BENCH_OPTIONS_H_

#include <string>

namespace qlm::bench {

struct Options {
  std::string launcher = QLM_BENCH_LAUNCHER;
  std::string floor = QLM_BENCH_FLOOR;
  std::string search_timer = QLM_BENCH_SEARCH;
  std::string work = "bench-work";
  int runs = 10;          // save runs, and the default of the others
  int startup_runs = 30;  // start-ups are quick and noisy: more of them
  int idle_runs = -1;     // -1: as many as `runs`
  double idle_seconds = 10;
  bool startup = true;
  bool idle = true;
  bool save = true;
  // The Windows programs, run under Wine when both are given.
  std::string windows_launcher;
  std::string windows_floor;
  std::string wine = "/usr/lib/wine/wine64";
  std::string wineserver;  // empty: the one beside `wine`
  int wine_runs = 15;      // each start costs more under Wine: fewer
  bool windows = true;
};

// The options of `argv`; prints the usage and exits with status 2 on any
// option it does not know or that lacks its value.
Options ParseOptions(int argc, char** argv);

}  // namespace qlm::bench

#endif  // QLM_BENCH_BENCH_OPTIONS_H_
