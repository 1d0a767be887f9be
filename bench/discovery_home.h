// A home folder for measuring discovery: a Steam installation whose
// libraryfolders.vdf lists a second library, with 300 Proton prefixes
// between the two and the typical settings file in one of them.
#ifndef QLM_BENCH_DISCOVERY_HOME_H_
#define QLM_BENCH_DISCOVERY_HOME_H_

#include <string>

namespace qlm::bench {

inline constexpr int kDiscoveryPrefixes = 300;

// Builds (or rebuilds) the home folder `root`/home and the second library
// `root`/disk2/SteamLibrary; returns the settings file it holds, in the
// last prefix of the second library, where discovery looks last.
std::string MakeDiscoveryHome(const std::string& root);

// Puts in the home folder `home` the hostile config files of the discovery
// tests: a Lutris game file of 80 KB of nested flow sequences, Heroic files
// of 200 KB and 1 MB of nested arrays and objects, a Bottles data.yml of
// nested flow mappings. RemoveHostileConfigs takes them away again.
void AddHostileConfigs(const std::string& home);
void RemoveHostileConfigs(const std::string& home);

}  // namespace qlm::bench

#endif  // QLM_BENCH_DISCOVERY_HOME_H_
