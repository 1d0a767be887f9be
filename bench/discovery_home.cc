#include "bench/discovery_home.h"

#include <filesystem>
#include <fstream>

#include "bench/save_timing.h"

namespace qlm::bench {

namespace fs = std::filesystem;

std::string MakeDiscoveryHome(const std::string& root) {
  const fs::path home = fs::path(root) / "home";
  const fs::path steam = home / ".local/share/Steam";
  const fs::path disk2 = fs::path(root) / "disk2/SteamLibrary";
  fs::remove_all(home);
  fs::remove_all(disk2);
  fs::create_directories(steam / "steamapps");
  std::ofstream(steam / "steamapps/libraryfolders.vdf")
      << "\"libraryfolders\"\n{\n\t\"0\"\n\t{\n\t\t\"path\"\t\t\""
      << steam.string() << "\"\n\t}\n\t\"1\"\n\t{\n\t\t\"path\"\t\t\""
      << disk2.string() << "\"\n\t}\n}\n";
  fs::path last;
  for (int i = 0; i < kDiscoveryPrefixes; ++i) {
    const fs::path& library = i < kDiscoveryPrefixes / 2 ? steam : disk2;
    // Proton prefixes as Steam leaves them: the user folders, and the
    // program data folder every Windows program shares.
    last = library / "steamapps/compatdata" / std::to_string(200000 + i) /
           "pfx/drive_c";
    fs::create_directories(last / "users/steamuser/AppData/Local");
    fs::create_directories(last / "users/Public");
    fs::create_directories(last / "ProgramData");
  }
  const fs::path folder = last / "users/steamuser/AppData/Local/QLM";
  fs::create_directories(folder);
  std::ofstream(folder / "QLM.ini", std::ios::binary) << MakeSettingsText(1024);
  return (folder / "QLM.ini").string();
}

}  // namespace qlm::bench
