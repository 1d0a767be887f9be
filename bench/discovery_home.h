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

}  // namespace qlm::bench

#endif  // QLM_BENCH_DISCOVERY_HOME_H_
