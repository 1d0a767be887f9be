// Times start-up's choice of the settings file alone, in a fresh process as
// start-up makes it, and prints the microseconds it took and the file
// chosen. qlm-bench runs it in the environments of its start-up variants:
// a window's start-up varies too much from run to run to show what a few
// milliseconds of it cost.
#include <chrono>
#include <cstdio>

#include "settings/settings_location.h"

int main() {
  const auto start = std::chrono::steady_clock::now();
  const qlm::SettingsLocation location = qlm::ChooseSettingsLocation();
  const auto end = std::chrono::steady_clock::now();
  std::printf("%.1f %s\n",
              std::chrono::duration<double, std::micro>(end - start).count(),
              location.path.c_str());
  return std::fflush(stdout) == 0 ? 0 : 1;
}
