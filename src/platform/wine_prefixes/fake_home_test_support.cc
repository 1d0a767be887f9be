/*
 * Builds a throwaway home folder on disk and points the process environment at it. The constructor
 * makes the folders, saves the variables that steer discovery and replaces them; the destructor
 * undoes this in turn. In between, tests lay out prefixes and launcher configs through helpers
 * that all end in MakeFolder or Write. The environment belongs to the whole process, so two of
 * these objects alive at once would see each other's values.
 */
#include "platform/wine_prefixes/fake_home_test_support.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <system_error>

#include "settings/ini_text.h"

extern char** environ;

namespace qlm::settings_test {
namespace {

namespace fs = std::filesystem;

// The variables that decide where the launcher looks.
constexpr std::string_view kLocatingVariables[] = {
    "ProgramData", "LocalAppData", "WINEPREFIX", "HOME", "USER"};

// Returns copies under the spelling found in the environment, so "programdata" and "ProgramData"
// are separate entries and each can be restored as it was.
std::vector<std::pair<std::string, std::string>> LocatingEnvironment() {
  std::vector<std::pair<std::string, std::string>> found;
  for (char** entry = environ; *entry != nullptr; ++entry) {
    const char* equals = std::strchr(*entry, '=');
    if (equals == nullptr) continue;
    const std::string name(*entry, equals - *entry);
    for (std::string_view variable : kLocatingVariables) {
      if (EqualsIgnoreCase(name, variable)) {
        found.emplace_back(name, equals + 1);
        break;
      }
    }
  }
  return found;
}

// Walks the copied list rather than environ itself, which unsetenv changes underfoot.
void UnsetLocatingEnvironment() {
  for (const auto& [name, value] : LocatingEnvironment()) {
    unsetenv(name.c_str());
  }
}

// Takes the reason from errno, so it must be called straight after the call that failed.
[[noreturn]] void Fail(const std::string& what, const std::string& path) {
  throw fs::filesystem_error(what, path,
                             std::error_code(errno, std::generic_category()));
}

}  // namespace

FakeHome::FakeHome() {
  std::string pattern = fs::temp_directory_path() / "qlm-home-XXXXXX";
  // mkdtemp overwrites the X's in place, after which `pattern` is the real folder's name.
  if (mkdtemp(pattern.data()) == nullptr) Fail("mkdtemp", pattern);
  root_ = pattern;
  home_ = root_ + "/home";
  MakeFolder(home_);
  // Saving has to come before unsetting. Both follow the folder making, so a throw there leaves
  // the environment untouched.
  saved_environment_ = LocatingEnvironment();
  UnsetLocatingEnvironment();
  setenv("HOME", home_.c_str(), 1);
  setenv("USER", std::string(kUser).c_str(), 1);
}

FakeHome::~FakeHome() {
  // Clears HOME, USER and whatever the test set itself, so that a variable absent before is absent
  // again.
  UnsetLocatingEnvironment();
  for (const auto& [name, value] : saved_environment_) {
    setenv(name.c_str(), value.c_str(), 1);
  }
  // A test may have taken permissions away to make a folder unreadable.
  std::error_code ignored;
  // Permissions are added to a folder before the increment that descends into it, so nested locked
  // folders open one after another. Links are passed over because the change would land on their
  // target. Errors go to `ignored`, as a destructor must not throw.
  for (auto it = fs::recursive_directory_iterator(
           root_, fs::directory_options::skip_permission_denied, ignored);
       it != fs::recursive_directory_iterator(); it.increment(ignored)) {
    if (it->is_directory(ignored) && !it->is_symlink(ignored)) {
      fs::permissions(it->path(), fs::perms::owner_all, fs::perm_options::add,
                      ignored);
    }
  }
  fs::remove_all(root_, ignored);
}

std::string FakeHome::Home(std::string_view relative) const {
  return home_ + "/" + std::string(relative);
}

std::string FakeHome::MakeFolder(const std::string& path) const {
  fs::create_directories(path);
  return path;
}

void FakeHome::Write(const std::string& path, std::string_view text) const {
  MakeFolder(fs::path(path).parent_path());
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(text.data(), static_cast<std::streamsize>(text.size()));
  // A failed open or write shows up here too, since the stream keeps its error state; left to the
  // destructor, a failed flush would go unnoticed.
  if (!out.flush()) Fail("write", path);
}

std::string FakeHome::MakePrefix(
    const std::string& path,
    std::initializer_list<std::string_view> users) const {
  // Made separately so that an empty user list still gives a users folder.
  MakeFolder(path + "/drive_c/users");
  for (std::string_view user : users) {
    MakeFolder(path + "/drive_c/users/" + std::string(user));
  }
  return path;
}

std::string FakeHome::MakeProtonPrefix(const std::string& library,
                                       std::string_view app) const {
  return MakePrefix(
      library + "/steamapps/compatdata/" + std::string(app) + "/pfx",
      {"steamuser", "Public"});
}

FakeHome::Prefixes FakeHome::MakeOneOfEach() const {
  Prefixes prefixes;
  const std::string native = MakeFolder(Home(".local/share/Steam"));
  const std::string disk2 = MakeFolder(root_ + "/disk2/SteamLibrary");
  // The current format: each numbered entry is a block with a "path", and the first is the native
  // library itself.
  Write(native + "/steamapps/libraryfolders.vdf",
        "\"libraryfolders\"\n{\n\t\"0\"\n\t{\n\t\t\"path\"\t\t\"" + native +
            "\"\n\t}\n\t\"1\"\n\t{\n\t\t\"path\"\t\t\"" + disk2 +
            "\"\n\t}\n}\n");
  prefixes.steam = MakeProtonPrefix(native, "604820");
  prefixes.second_library = MakeProtonPrefix(disk2, "604829");
  const std::string flatpak =
      MakeFolder(Home(".var/app/com.valvesoftware.Steam/.local/share/Steam"));
  // The older format: a number maps straight to a path, among unrelated keys such as
  // TimeNextStatsReport. Flatpak's own library is not listed, only the shared disk2.
  Write(flatpak + "/steamapps/libraryfolders.vdf",
        "\"LibraryFolders\"\n{\n\t\"TimeNextStatsReport\"\t\t\"1\"\n"
        "\t\"1\"\t\t\"" +
            disk2 + "\"\n}\n");
  // The same app id as in the second library, but under another folder, so the two prefixes stay
  // distinct.
  prefixes.flatpak_steam = MakeProtonPrefix(flatpak, "604829");
  prefixes.lutris = MakePrefix(Home("Games/quillmoor"), {kUser});
  Write(Home(".config/lutris/games/quillmoor-1700000000.yml"),
        "game:\n  exe: drive_c/Quillmoor/QLM.exe\n  prefix: " +
            prefixes.lutris + "\nwine: {}\n");
  const std::string heroic = Home("Games/Heroic/Prefixes/default/Quillmoor");
  // Heroic's config below names the folder above "pfx", while the expected prefix is the "pfx"
  // folder itself.
  prefixes.heroic = MakePrefix(heroic + "/pfx", {"Public", "steamuser"});
  Write(Home(".config/heroic/GamesConfig/Quillmoor.json"),
        "{\"Quillmoor\": {\"winePrefix\": \"" + heroic +
            "\", \"wineVersion\": {\"type\": \"proton\"}}}");
  // The bottle and ~/.wine get no config file; their location alone has to give them away.
  prefixes.bottle =
      MakePrefix(Home(".local/share/bottles/bottles/Games"), {kUser});
  prefixes.wine = MakePrefix(Home(".wine"), {kUser});
  return prefixes;
}

// Only composes the path; nothing is created until PutSettingsFile writes there.
std::string FakeHome::ProgramDataFile(const std::string& prefix) {
  return prefix + "/drive_c/ProgramData/Steam/RLD!/604829/storage/QLM.ini";
}

std::string FakeHome::LocalAppDataFile(const std::string& prefix,
                                       std::string_view user) {
  return prefix + "/drive_c/users/" + std::string(user) +
         "/AppData/Local/QLM/QLM.ini";
}

std::string FakeHome::PutSettingsFile(const std::string& path,
                                      std::int64_t mtime,
                                      std::string_view text) const {
  Write(path, text);
  // Access and modification time, in whole seconds. They are set after the write, which would
  // otherwise stamp the file with the current time.
  const timespec times[2] = {{static_cast<time_t>(mtime), 0},
                             {static_cast<time_t>(mtime), 0}};
  if (utimensat(AT_FDCWD, path.c_str(), times, 0) != 0) Fail("utimensat", path);
  return path;
}

}  // namespace qlm::settings_test
