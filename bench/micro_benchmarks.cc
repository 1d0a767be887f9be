// Per-call cost of the key-name conversions, the virtual-key naming and the
// capture decisions, and the throughput of a save's text pass without the
// disk.
#include <benchmark/benchmark.h>
#include <strings.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "bench/discovery_home.h"
#include "bench/save_timing.h"
#include "capture/button_capture.h"
#include "capture/held_keys.h"
#include "capture/key_capture.h"
#include "keys/key_names.h"
#include "keys/virtual_key_name.h"
#include "settings/settings_location.h"
#include "settings/settings_saver.h"

extern char** environ;

namespace qlm::bench {
namespace {

// Every name of the table in turn: lookups of early and late rows alike.
void BM_KeyNameToCode(benchmark::State& state) {
  const auto table = KeyNameTable();
  std::size_t row = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(KeyNameToCode(table[row].name));
    row = (row + 1) % table.size();
  }
}
BENCHMARK(BM_KeyNameToCode);

void BM_KeyNameToCodeUnknown(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(KeyNameToCode("NoSuchKey"));
}
BENCHMARK(BM_KeyNameToCodeUnknown);

void BM_KeyCodeToName(benchmark::State& state) {
  const auto table = KeyNameTable();
  std::size_t row = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(KeyCodeToName(table[row].code));
    row = (row + 1) % table.size();
  }
}
BENCHMARK(BM_KeyCodeToName);

void BM_KeyCodeToNameUnknown(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(KeyCodeToName("abc"));
}
BENCHMARK(BM_KeyCodeToNameUnknown);

// All 256 codes in turn, named and unnamed ones.
void BM_VirtualKeyName(benchmark::State& state) {
  std::uint32_t code = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(VirtualKeyName(code));
    code = (code + 1) & 0xFF;
  }
}
BENCHMARK(BM_VirtualKeyName);

HeldKeys Held(std::initializer_list<std::uint8_t> codes) {
  HeldKeys held;
  for (std::uint8_t code : codes) held.Press(code);
  return held;
}

// The decision for a few typical moments: nothing held, one letter, a letter
// with Shift, and a hand full of keys.
void BM_DecideKeyCapture(benchmark::State& state) {
  const std::vector<HeldKeys> moments = {Held({}), Held({'A'}),
                                         Held({'A', 160}),
                                         Held({13, 'W', 'A', 'S', 'D', 32})};
  const HeldKeys& held = moments[static_cast<std::size_t>(state.range(0))];
  for (auto _ : state) benchmark::DoNotOptimize(DecideKeyCapture(held));
}
BENCHMARK(BM_DecideKeyCapture)->Arg(0)->Arg(1)->Arg(2)->Arg(3);

void BM_DecideButtonCapture(benchmark::State& state) {
  const std::uint32_t held = static_cast<std::uint32_t>(state.range(0));
  for (auto _ : state)
    benchmark::DoNotOptimize(DecideButtonCapture(held, "..."));
}
BENCHMARK(BM_DecideButtonCapture)->Arg(0)->Arg(1 << 6)->Arg(0x1FFFFF);

// A save's pass over the text, from a string into a string: what the save
// costs beyond reading and writing the file.
void BM_ApplySave(benchmark::State& state) {
  const std::string text =
      MakeSettingsText(static_cast<std::size_t>(state.range(0)));
  const SettingsValues values = TypicalValues();
  for (auto _ : state) {
    benchmark::DoNotOptimize(ApplySave(text, values));
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                          state.range(0));
}
BENCHMARK(BM_ApplySave)
    ->Arg(1 << 10)
    ->Arg(1 << 20)
    ->Unit(benchmark::kMicrosecond);

// Start-up's choice of the settings file where nothing in the environment
// names its folders: discovery through a Steam installation with two
// libraries and 300 Proton prefixes, the file in the last one.
void BM_ChooseSettingsLocation(benchmark::State& state) {
  std::string root =
      std::filesystem::temp_directory_path() / "qlm-bench-discovery-XXXXXX";
  if (mkdtemp(root.data()) == nullptr) {
    state.SkipWithError("mkdtemp failed");
    return;
  }
  const std::string expected = MakeDiscoveryHome(root);
  std::vector<std::string> located;
  for (char** entry = environ; *entry != nullptr; ++entry) {
    const std::string name(*entry, std::strcspn(*entry, "="));
    for (const char* variable : {"ProgramData", "LocalAppData", "WINEPREFIX"}) {
      if (strcasecmp(name.c_str(), variable) == 0) located.push_back(name);
    }
  }
  for (const std::string& name : located) unsetenv(name.c_str());
  setenv("HOME", (root + "/home").c_str(), 1);
  for (auto _ : state) {
    const SettingsLocation location = ChooseSettingsLocation();
    if (location.path != expected) {
      state.SkipWithError("discovery chose another file");
      break;
    }
  }
  std::filesystem::remove_all(root);
}
BENCHMARK(BM_ChooseSettingsLocation)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace qlm::bench

BENCHMARK_MAIN();
