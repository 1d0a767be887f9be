#include <dirent.h>
#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <map>
#include <set>
#include <span>
#include <string_view>
#include <utility>

#include "platform/wine_prefixes/game_launcher_configs.h"
#include "platform/wine_prefixes/steam_library_folders.h"
#include "platform/wine_prefixes/vdf_reader.h"
#include "settings/ini_text.h"
#include "settings/path_text.h"
#include "settings/wine_prefixes.h"

namespace qlm {
namespace {

// Where each program keeps what discovery reads, below the home folder.
// Steam's installations in the order Steam's own scripts and packages use
// them: the links in ~/.steam first (usually to one of the others).
constexpr std::string_view kSteamInstallations[] = {
    ".steam/steam",
    ".steam/root",
    ".steam/debian-installation",
    ".local/share/Steam",
    ".var/app/com.valvesoftware.Steam/.local/share/Steam",
    ".var/app/com.valvesoftware.Steam/data/Steam",
    "snap/steam/common/.local/share/Steam",
};
constexpr std::string_view kLutrisGameFolders[] = {
    ".config/lutris/games",
    ".local/share/lutris/games",
};
constexpr std::string_view kHeroicGameConfigFolders[] = {
    ".config/heroic/GamesConfig",
    ".var/app/com.heroicgameslauncher.hgl/config/heroic/GamesConfig",
};
constexpr std::string_view kHeroicPrefixFolder = "Games/Heroic/Prefixes";
constexpr std::string_view kBottlesFolders[] = {
    ".local/share/bottles/bottles",
    ".var/app/com.usebottles.bottles/data/bottles/bottles",
};
constexpr std::string_view kPlainPrefix = ".wine";

// Limits that keep a hostile or broken home folder from slowing start-up:
// config files are a few kilobytes, and no player has this many games.
constexpr off_t kMaxConfigBytes = off_t{1} << 20;
constexpr std::size_t kMaxFolderEntries = 10000;

using FolderId = std::pair<dev_t, ino_t>;

// The identity of the folder at `path` (links followed); nothing when it is
// no folder or cannot be reached (a link loop included).
std::optional<FolderId> IdOfFolder(const std::string& path) {
  struct stat status;
  if (stat(path.c_str(), &status) != 0 || !S_ISDIR(status.st_mode)) {
    return std::nullopt;
  }
  return FolderId{status.st_dev, status.st_ino};
}

bool IsFolder(const std::string& path) { return IdOfFolder(path).has_value(); }

std::string_view WithoutLeadingZeros(std::string_view digits) {
  const std::size_t first = digits.find_first_not_of('0');
  return first == std::string_view::npos ? std::string_view()
                                         : digits.substr(first);
}

// Names made of digits (Steam's app ids) first, by their value, then the
// others in byte order.
bool NameBefore(const std::string& a, const std::string& b) {
  const bool a_number = IsNumber(a), b_number = IsNumber(b);
  if (a_number != b_number) return a_number;
  if (a_number) {
    const std::string_view a_value = WithoutLeadingZeros(a);
    const std::string_view b_value = WithoutLeadingZeros(b);
    if (a_value.size() != b_value.size()) {
      return a_value.size() < b_value.size();
    }
    if (a_value != b_value) return a_value < b_value;
  }
  return a < b;
}

// One entry of a folder as the folder lists it, without a look at the entry
// itself.
struct FolderEntry {
  std::string name;
  unsigned char type;  // DT_DIR, DT_LNK, DT_UNKNOWN, ...
  ino_t inode;
};

// The entries of `folder`, sorted by name; none when it cannot be read.
std::vector<FolderEntry> ListFolder(const std::string& folder) {
  std::vector<FolderEntry> entries;
  DIR* dir = opendir(folder.c_str());
  if (dir == nullptr) return entries;
  while (entries.size() < kMaxFolderEntries) {
    const dirent* entry = readdir(dir);
    if (entry == nullptr) break;
    const std::string_view name = entry->d_name;
    if (name == "." || name == "..") continue;
    entries.push_back(
        FolderEntry{std::string(name), entry->d_type, entry->d_ino});
  }
  closedir(dir);
  std::sort(entries.begin(), entries.end(),
            [](const FolderEntry& a, const FolderEntry& b) {
              return NameBefore(a.name, b.name);
            });
  return entries;
}

// The names in `folder`, sorted; none when it cannot be read.
std::vector<std::string> FolderEntries(const std::string& folder) {
  std::vector<std::string> names;
  for (FolderEntry& entry : ListFolder(folder)) {
    names.push_back(std::move(entry.name));
  }
  return names;
}

// The whole text of a small regular file; nothing for anything else. A
// FIFO or device named like a config file must not block start-up, hence
// the non-blocking open and the check before reading.
std::optional<std::string> ReadConfigFile(const std::string& path) {
  const int fd =
      open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
  if (fd < 0) return std::nullopt;
  std::optional<std::string> text;
  struct stat status;
  if (fstat(fd, &status) == 0 && S_ISREG(status.st_mode) &&
      status.st_size <= kMaxConfigBytes) {
    text.emplace();
    char buffer[16384];
    for (;;) {
      const ssize_t got = read(fd, buffer, sizeof buffer);
      if (got > 0) {
        text->append(buffer, static_cast<std::size_t>(got));
        if (text->size() > static_cast<std::size_t>(kMaxConfigBytes)) {
          text.reset();  // grew while being read
          break;
        }
      } else if (got == 0) {
        break;
      } else if (errno != EINTR) {
        text.reset();
        break;
      }
    }
  }
  close(fd);
  return text;
}

bool HasSuffix(std::string_view name, std::string_view suffix) {
  return name.size() > suffix.size() && name.ends_with(suffix);
}

bool LooksLikePrefix(const std::string& folder) {
  return IsFolder(folder + "/drive_c");
}

class Discovery {
 public:
  explicit Discovery(const std::string& home) : home_(home) {}

  std::vector<FoundPrefix> Run() {
    AddSteamPrefixes();
    AddLutrisPrefixes();
    AddHeroicPrefixes();
    for (std::string_view folder : kBottlesFolders) {
      const std::string bottles = InHome(folder);
      for (const std::string& name : FolderEntries(bottles)) {
        Add(JoinPath(bottles, name), PrefixMaker::kGameLauncher);
      }
    }
    AddPlainPrefix();
    return std::move(found_);
  }

 private:
  std::string InHome(std::string_view relative) const {
    return home_ + "/" + std::string(relative);
  }

  // True when the folder `path`, of identity `id`, is the pfx of a Steam
  // game already listed (a game launcher's config or a link may name one).
  bool IsListedSteamPrefix(const std::string& path, const FolderId& id) const {
    const std::optional<FolderId> parent = IdOfFolder(path + "/..");
    if (!parent) return false;
    const auto app = steam_apps_.find(*parent);
    return app != steam_apps_.end() &&
           IdOfFolder(found_[app->second].path) == id;
  }

  // True when the folder `path`, of identity `id`, was reached before;
  // otherwise it counts as reached from now on.
  bool ReachedBefore(const std::string& path, const FolderId& id) {
    return IsListedSteamPrefix(path, id) || !seen_prefixes_.insert(id).second;
  }

  // Adds the prefix at `path` unless it is no folder or was reached before.
  void Add(const std::string& path, PrefixMaker maker) {
    const std::optional<FolderId> id = IdOfFolder(path);
    if (!id || ReachedBefore(path, *id)) return;
    found_.push_back(FoundPrefix{path, maker});
  }

  // Calls `use` with the text of each config file named "*`suffix`" in the
  // folders `relatives` below the home folder.
  template <typename Use>
  void ForEachConfig(std::span<const std::string_view> relatives,
                     std::string_view suffix, Use use) const {
    for (std::string_view relative : relatives) {
      const std::string folder = InHome(relative);
      for (const std::string& name : FolderEntries(folder)) {
        if (!HasSuffix(name, suffix)) continue;
        if (const auto text = ReadConfigFile(JoinPath(folder, name)))
          use(*text);
      }
    }
  }

  void AddSteamPrefixes() {
    std::set<FolderId> installations, libraries;
    for (std::string_view relative : kSteamInstallations) {
      const std::string installation = InHome(relative);
      const std::optional<FolderId> id = IdOfFolder(installation);
      if (!id || !installations.insert(*id).second) continue;
      std::vector<std::string> library_paths = {installation};
      if (const auto vdf =
              ReadConfigFile(installation + "/steamapps/libraryfolders.vdf")) {
        try {
          for (std::string& path : SteamLibraryFolders(*vdf)) {
            library_paths.push_back(std::move(path));
          }
        } catch (const VdfError&) {
          // A broken list still leaves the installation's own library.
        }
      }
      for (const std::string& library : library_paths) {
        const std::optional<FolderId> library_id = IdOfFolder(library);
        if (!library_id || !libraries.insert(*library_id).second) continue;
        AddProtonPrefixes(library + "/steamapps/compatdata");
      }
    }
  }

  // Each game's folder in `compatdata` is known by what the folder list
  // says of it, and its pfx is not looked at: a look into each would cost
  // start-up a system call per game. A folder without pfx is a prefix that
  // holds nothing.
  void AddProtonPrefixes(const std::string& compatdata) {
    const std::optional<FolderId> folder = IdOfFolder(compatdata);
    if (!folder) return;
    for (const FolderEntry& entry : ListFolder(compatdata)) {
      const std::string app = JoinPath(compatdata, entry.name);
      std::optional<FolderId> id;
      if (entry.type == DT_DIR) {
        id = FolderId{folder->first, entry.inode};
      } else if (entry.type == DT_LNK || entry.type == DT_UNKNOWN) {
        id = IdOfFolder(app);
      }
      if (!id) continue;
      if (!steam_apps_.emplace(*id, found_.size()).second) continue;
      found_.push_back(FoundPrefix{app + "/pfx", PrefixMaker::kSteam});
    }
  }

  void AddLutrisPrefixes() {
    ForEachConfig(kLutrisGameFolders, ".yml", [this](const std::string& text) {
      if (auto prefix = LutrisGamePrefix(text, home_)) {
        Add(*prefix, PrefixMaker::kGameLauncher);
      }
    });
  }

  // Heroic runs a game with Proton in the "pfx" folder of the prefix it
  // names, and with Wine in that prefix itself.
  void AddHeroicPrefix(const std::string& named) {
    const std::string proton = named + "/pfx";
    Add(LooksLikePrefix(proton) ? proton : named, PrefixMaker::kGameLauncher);
  }

  void AddHeroicPrefixes() {
    ForEachConfig(
        kHeroicGameConfigFolders, ".json", [this](const std::string& text) {
          for (const std::string& prefix : HeroicGamePrefixes(text, home_)) {
            AddHeroicPrefix(prefix);
          }
        });
    // Heroic's own default place: older versions put each game's prefix
    // here, newer ones in its "default" folder.
    const std::string prefixes = InHome(kHeroicPrefixFolder);
    for (const std::string& name : FolderEntries(prefixes)) {
      const std::string folder = JoinPath(prefixes, name);
      if (LooksLikePrefix(folder) || LooksLikePrefix(folder + "/pfx")) {
        AddHeroicPrefix(folder);
        continue;
      }
      for (const std::string& inner : FolderEntries(folder)) {
        const std::string game = JoinPath(folder, inner);
        if (LooksLikePrefix(game) || LooksLikePrefix(game + "/pfx")) {
          AddHeroicPrefix(game);
        }
      }
    }
  }

  // ~/.wine stays in the list even when it does not exist: it is where a
  // first save goes when nothing else is known.
  void AddPlainPrefix() {
    const std::string path = InHome(kPlainPrefix);
    const std::optional<FolderId> id = IdOfFolder(path);
    if (id && ReachedBefore(path, *id)) return;
    found_.push_back(FoundPrefix{path, PrefixMaker::kPlainWine});
  }

  const std::string& home_;
  std::set<FolderId> seen_prefixes_;            // every prefix but Steam's
  std::map<FolderId, std::size_t> steam_apps_;  // game folder -> its pfx
  std::vector<FoundPrefix> found_;
};

std::optional<std::string> LoginName() {
  const char* value = std::getenv("USER");
  if (value == nullptr || *value == '\0') return std::nullopt;
  return std::string(value);
}

}  // namespace

std::optional<std::string> HomeFolder() {
  const char* home = std::getenv("HOME");
  if (home != nullptr && *home != '\0') return std::string(home);
  passwd entry;
  passwd* user = nullptr;
  std::vector<char> buffer(16384);
  if (getpwuid_r(geteuid(), &entry, buffer.data(), buffer.size(), &user) == 0 &&
      user != nullptr && user->pw_dir != nullptr && *user->pw_dir != '\0') {
    return std::string(user->pw_dir);
  }
  return std::nullopt;
}

std::vector<FoundPrefix> DiscoverWinePrefixes(const std::string& home) {
  if (home.empty()) return {};
  return Discovery(home).Run();
}

std::optional<std::string> PrefixUser(const std::string& prefix,
                                      PrefixMaker maker) {
  constexpr std::string_view kSteamUser = "steamuser";
  if (maker == PrefixMaker::kSteam) return std::string(kSteamUser);
  const std::string users = prefix + "/drive_c/users/";
  std::optional<std::string> login = LoginName();
  if (login && IsFolder(users + *login)) return login;
  if (maker == PrefixMaker::kPlainWine) {
    // Wine names the folder after the login; prefixes made by Steam hold
    // "steamuser" instead.
    if (IsFolder(users + std::string(kSteamUser))) {
      return std::string(kSteamUser);
    }
    return login;
  }
  // A game launcher may run the game with Proton (as "steamuser") or under
  // a login other than this one; the game's own folder tells which user
  // has run it.
  std::optional<std::string> first;
  for (const std::string& name : FolderEntries(users)) {
    if (EqualsIgnoreCase(name, "Public") || !IsFolder(users + name)) continue;
    if (IsFolder(users + name + "/AppData/Local/QLM")) return name;
    if (!first) first = name;
  }
  return first ? first : login;
}

}  // namespace qlm
