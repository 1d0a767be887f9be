/*
 * Builds on disk the folders that the launcher's search for its settings file is measured in, and
 * adds or removes malformed config files beside them. The home has to be built before the hostile
 * files go in, because building it deletes what was there.
 */
#include "bench/discovery_home.h"

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "bench/save_timing.h"

namespace qlm::bench {

namespace fs = std::filesystem;

std::string MakeDiscoveryHome(const std::string& root) {
  const fs::path home = fs::path(root) / "home";
  const fs::path steam = home / ".local/share/Steam";
  const fs::path disk2 = fs::path(root) / "disk2/SteamLibrary";
  // The work folder outlives a run: hostile files left by an interrupted one would otherwise
  // distort the plain timings.
  fs::remove_all(home);
  fs::remove_all(disk2);
  fs::create_directories(steam / "steamapps");
  std::ofstream(steam / "steamapps/libraryfolders.vdf")
      << "\"libraryfolders\"\n{\n\t\"0\"\n\t{\n\t\t\"path\"\t\t\""
      << steam.string() << "\"\n\t}\n\t\"1\"\n\t{\n\t\t\"path\"\t\t\""
      << disk2.string() << "\"\n\t}\n}\n";
  fs::path last;
  for (int i = 0; i < kDiscoveryPrefixes; ++i) {
    // With 300 prefixes, 200000 to 200149 go to the first library and 200150 to 200299 to the
    // second, so `last` ends at 200299.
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

namespace {

struct HostileFile {
  const char* relative;  // below the home folder
  std::string text;
};

// The brackets are never closed, so each one nests a level deeper. Adding and removing share this
// list and so cover the same paths.
std::vector<HostileFile> HostileFiles() {
  return {
      {".config/lutris/games/deep.yml", "game: " + std::string(80 * 1024, '[')},
      {".config/heroic/GamesConfig/deep.json", std::string(1 << 20, '[')},
      {".config/heroic/GamesConfig/deeper.json", std::string(200 * 1024, '[')},
      {".config/heroic/config.json", std::string(1 << 20, '{')},
      {".local/share/bottles/data.yml",
       "custom_bottles_path: " + std::string(80 * 1024, '{')},
  };
}

}  // namespace

void AddHostileConfigs(const std::string& home) {
  for (const HostileFile& file : HostileFiles()) {
    const fs::path path = fs::path(home) / file.relative;
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << file.text;
  }
}

// Deletes the files but leaves their folders; a file already gone is no error.
void RemoveHostileConfigs(const std::string& home) {
  for (const HostileFile& file : HostileFiles()) {
    fs::remove(fs::path(home) / file.relative);
  }
}

}  // namespace qlm::bench
