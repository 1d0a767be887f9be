#include <dirent.h>
#include <pwd.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <map>
#include <optional>
#include <set>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/wine_prefixes/folder_reading.h"
#include "platform/wine_prefixes/game_launcher_configs.h"
#include "platform/wine_prefixes/steam_library_folders.h"
#include "platform/wine_prefixes/vdf_reader.h"
#include "settings/ini_text.h"
#include "settings/path_text.h"
#include "settings/wine_prefixes.h"

namespace qlm {
namespace {

using prefix_folders::FolderEntries;
using prefix_folders::FolderEntry;
using prefix_folders::FolderId;
using prefix_folders::IdOfFolder;
using prefix_folders::IsFolder;
using prefix_folders::ListFolder;
using prefix_folders::ReadConfigFile;
using prefix_folders::WithoutLeadingZeros;

// Where each program keeps what discovery reads, below the home folder.
// Steam's installations in the order Steam's own scripts and packages use
// them: the links in ~/.steam first (usually to one of the others). Steam
// keeps ~/.local/share/Steam whatever XDG_DATA_HOME says.
constexpr std::string_view kSteamInstallations[] = {
    ".steam/steam",
    ".steam/root",
    ".steam/debian-installation",
    ".local/share/Steam",
    ".var/app/com.valvesoftware.Steam/.local/share/Steam",
    ".var/app/com.valvesoftware.Steam/data/Steam",
    "snap/steam/common/.local/share/Steam",
};
// Flatpak's Steam keeps its sandbox's home folder here: a library made
// inside the sandbox at ~/X lies at this folder's X.
constexpr std::string_view kFlatpakSteamHome =
    ".var/app/com.valvesoftware.Steam";
// Lists of libraries, in an installation: all are read, since any may be a
// stale copy (old installations spell the first folder "SteamApps").
constexpr std::string_view kLibraryLists[] = {
    "steamapps/libraryfolders.vdf",
    "SteamApps/libraryfolders.vdf",
    "config/libraryfolders.vdf",
};
// A library's game folders; libraries made by old versions of Steam spell
// the first folder "SteamApps".
constexpr std::string_view kCompatdata[] = {"steamapps/compatdata",
                                            "SteamApps/compatdata"};
// The game's own Proton prefix folder, named by its Steam application id.
constexpr std::string_view kGameAppId = "604829";
// Steam gives games added as shortcuts ids of 2^31 and above.
constexpr std::uint64_t kFirstShortcutId = std::uint64_t{1} << 31;

// A folder of a program's own, by where the program keeps it: below
// $XDG_CONFIG_HOME (default ~/.config), below $XDG_DATA_HOME (default
// ~/.local/share), or at a fixed place below the home folder (Flatpak's).
enum class Base { kConfig, kData, kHome };
struct ProgramFolder {
  Base base;
  std::string_view relative;
};
constexpr ProgramFolder kLutrisGameFolders[] = {
    {Base::kConfig, "lutris/games"},
    {Base::kData, "lutris/games"},
    {Base::kHome, ".var/app/net.lutris.Lutris/config/lutris/games"},
    {Base::kHome, ".var/app/net.lutris.Lutris/data/lutris/games"},
};
// Heroic's folders; each holds config.json and GamesConfig.
constexpr ProgramFolder kHeroicFolders[] = {
    {Base::kConfig, "heroic"},
    {Base::kHome, ".var/app/com.heroicgameslauncher.hgl/config/heroic"},
};
constexpr std::string_view kHeroicPrefixFolder = "Games/Heroic/Prefixes";
// Bottles' folders; each holds data.yml and the bottles folder.
constexpr ProgramFolder kBottlesFolders[] = {
    {Base::kData, "bottles"},
    {Base::kHome, ".var/app/com.usebottles.bottles/data/bottles"},
};
constexpr std::string_view kPlainPrefix = ".wine";

// Whether `name` is a Steam shortcut's id.
bool IsShortcutId(std::string_view name) {
  if (!IsNumber(name)) return false;
  const std::string_view digits = WithoutLeadingZeros(name);
  if (digits.size() != 10) return digits.size() > 10;
  return std::stoull(std::string(digits)) >= kFirstShortcutId;
}

bool HasSuffix(std::string_view name, std::string_view suffix) {
  return name.size() > suffix.size() && name.ends_with(suffix);
}

bool LooksLikePrefix(const std::string& folder) {
  return IsFolder(folder + "/drive_c");
}

// An XDG base folder from the environment; only an absolute path counts,
// as the XDG rules say.
std::optional<std::string> XdgFolder(const char* variable) {
  const char* value = std::getenv(variable);
  if (value == nullptr || value[0] != '/') return std::nullopt;
  return std::string(value);
}

class Discovery {
 public:
  explicit Discovery(const std::string& home) : home_(home) {}

  std::vector<FoundPrefix> Run(const std::string& wine_prefix) {
    if (!wine_prefix.empty()) {
      // Steam's game folder of an exported prefix is listed as this one.
      exported_game_ = IdOfFolder(wine_prefix + "/..");
      // Listed even when it does not exist, as ~/.wine is.
      const std::optional<FolderId> id = IdOfFolder(wine_prefix);
      if (id) seen_prefixes_.insert(*id);
      found_.push_back(FoundPrefix{wine_prefix, PrefixMaker::kPlainWine});
    }
    if (home_.empty()) return std::move(found_);
    AddSteamPrefixes();
    AddLutrisPrefixes();
    AddHeroicPrefixes();
    AddBottles();
    AddPlainPrefix();
    return std::move(found_);
  }

 private:
  std::string InHome(std::string_view relative) const {
    return home_ + "/" + std::string(relative);
  }

  // The places of a program's folder: where XDG_CONFIG_HOME or
  // XDG_DATA_HOME moves it when set, and its default place, since the
  // program may have run with another environment than this one.
  std::vector<std::string> Places(const ProgramFolder& folder) const {
    std::vector<std::string> places;
    const std::string relative(folder.relative);
    switch (folder.base) {
      case Base::kConfig:
        if (const auto xdg = XdgFolder("XDG_CONFIG_HOME")) {
          places.push_back(*xdg + "/" + relative);
        }
        places.push_back(InHome(".config/" + relative));
        break;
      case Base::kData:
        if (const auto xdg = XdgFolder("XDG_DATA_HOME")) {
          places.push_back(*xdg + "/" + relative);
        }
        places.push_back(InHome(".local/share/" + relative));
        break;
      case Base::kHome:
        places.push_back(InHome(relative));
        break;
    }
    return places;
  }

  // Calls `use` with each distinct folder of `folders`, links followed.
  template <typename Use>
  void ForEachFolder(std::span<const ProgramFolder> folders, Use use) const {
    std::set<FolderId> seen;
    for (const ProgramFolder& folder : folders) {
      for (const std::string& place : Places(folder)) {
        const std::optional<FolderId> id = IdOfFolder(place);
        if (id && seen.insert(*id).second) use(place);
      }
    }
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

  // Calls `use` with the text of each config file named "*`suffix`" in
  // `folder`.
  template <typename Use>
  void ForEachConfig(const std::string& folder, std::string_view suffix,
                     Use use) const {
    for (const std::string& name : FolderEntries(folder)) {
      if (!HasSuffix(name, suffix)) continue;
      if (const auto text = ReadConfigFile(JoinPath(folder, name))) use(*text);
    }
  }

  // The libraries an installation's lists name, in list order. A library
  // that Flatpak's Steam made in its sandbox's home folder is named by its
  // path there, and lies below the sandbox's folder.
  std::vector<std::string> ListedLibraries(
      const std::string& installation) const {
    std::vector<std::string> libraries;
    const std::string flatpak_home = InHome(kFlatpakSteamHome);
    const bool flatpak = installation.starts_with(flatpak_home + "/");
    for (std::string_view list : kLibraryLists) {
      const auto vdf = ReadConfigFile(installation + "/" + std::string(list));
      if (!vdf) continue;
      for (std::string& path : SteamLibraryFolders(*vdf)) {
        if (flatpak && path.starts_with(home_ + "/")) {
          libraries.push_back(flatpak_home + path.substr(home_.size()));
        }
        libraries.push_back(std::move(path));
      }
    }
    return libraries;
  }

  void AddSteamPrefixes() {
    std::set<FolderId> installations, libraries;
    for (std::string_view relative : kSteamInstallations) {
      const std::string installation = InHome(relative);
      const std::optional<FolderId> id = IdOfFolder(installation);
      if (!id || !installations.insert(*id).second) continue;
      std::vector<std::string> library_paths = {installation};
      for (std::string& library : ListedLibraries(installation)) {
        library_paths.push_back(std::move(library));
      }
      for (const std::string& library : library_paths) {
        const std::optional<FolderId> library_id = IdOfFolder(library);
        if (!library_id || !libraries.insert(*library_id).second) continue;
        for (std::string_view compatdata : kCompatdata) {
          if (AddProtonPrefixes(library + "/" + std::string(compatdata))) {
            break;
          }
        }
      }
    }
  }

  // Adds the game folder `name` of `compatdata` (of identity `folder`) as
  // its pfx, unless it was listed before.
  void AddGameFolder(const std::string& compatdata, const FolderId& folder,
                     const FolderEntry& entry) {
    const std::string app = JoinPath(compatdata, entry.name);
    std::optional<FolderId> id;
    if (entry.type == DT_DIR) {
      id = FolderId{folder.first, entry.inode};
    } else if (entry.type == DT_LNK || entry.type == DT_UNKNOWN) {
      id = IdOfFolder(app);
    }
    if (!id || id == exported_game_) return;
    if (!steam_apps_.emplace(*id, found_.size()).second) return;
    found_.push_back(FoundPrefix{app + "/pfx", PrefixMaker::kSteam});
  }

  // Each game's folder in `compatdata` is known by what the folder list
  // says of it, and its pfx is not looked at: a look into each would cost
  // start-up a system call per game. A folder without pfx is a prefix that
  // holds nothing. The game's own folder is looked up by its name first,
  // and Steam's shortcuts are kept apart, so that no cap on a crowded
  // folder passes them over. False when `compatdata` is no folder.
  bool AddProtonPrefixes(const std::string& compatdata) {
    const std::optional<FolderId> folder = IdOfFolder(compatdata);
    if (!folder) return false;
    const std::string game = JoinPath(compatdata, kGameAppId);
    if (const auto id = IdOfFolder(game)) {
      AddGameFolder(compatdata, *folder,
                    FolderEntry{std::string(kGameAppId), DT_DIR, id->second});
    }
    for (const FolderEntry& entry : ListFolder(compatdata, IsShortcutId)) {
      if (entry.name == kGameAppId) continue;
      AddGameFolder(compatdata, *folder, entry);
    }
    return true;
  }

  void AddLutrisPrefixes() {
    ForEachFolder(kLutrisGameFolders, [this](const std::string& folder) {
      ForEachConfig(folder, ".yml", [this](const std::string& text) {
        if (auto prefix = LutrisGamePrefix(text, home_)) {
          Add(*prefix, PrefixMaker::kGameLauncher);
        }
      });
    });
  }

  // Heroic runs a game with Proton in the "pfx" folder of the prefix it
  // names, and with Wine in that prefix itself.
  void AddHeroicPrefix(const std::string& named) {
    const std::string proton = named + "/pfx";
    Add(LooksLikePrefix(proton) ? proton : named, PrefixMaker::kGameLauncher);
  }

  void AddHeroicPrefixes() {
    ForEachFolder(kHeroicFolders, [this](const std::string& folder) {
      // The player's default prefix stands for a game's own when the game's
      // config names none.
      std::string default_prefix;
      if (const auto config = ReadConfigFile(folder + "/config.json")) {
        default_prefix = HeroicDefaultPrefix(*config, home_);
      }
      ForEachConfig(folder + "/GamesConfig", ".json",
                    [&](const std::string& text) {
                      for (const std::string& prefix :
                           HeroicGamePrefixes(text, home_, default_prefix)) {
                        AddHeroicPrefix(prefix);
                      }
                    });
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

  // Each bottle in `bottles`: a folder, or, for a bottle made in a folder
  // of its own, one holding the placeholder.yml that names that folder.
  void AddBottlesIn(const std::string& bottles) {
    for (const std::string& name : FolderEntries(bottles)) {
      const std::string bottle = JoinPath(bottles, name);
      if (const auto placeholder =
              ReadConfigFile(bottle + "/placeholder.yml")) {
        const std::string path = BottlesPlaceholderPath(*placeholder, home_);
        if (!path.empty()) {
          Add(path, PrefixMaker::kGameLauncher);
          continue;
        }
      }
      Add(bottle, PrefixMaker::kGameLauncher);
    }
  }

  // Bottles keeps its bottles in the folder its data.yml names as
  // custom_bottles_path, else in its own "bottles" folder; both are looked
  // at, since the player may have moved them since.
  void AddBottles() {
    ForEachFolder(kBottlesFolders, [this](const std::string& folder) {
      if (const auto data = ReadConfigFile(folder + "/data.yml")) {
        const std::string custom = BottlesCustomPath(*data, home_);
        if (!custom.empty()) AddBottlesIn(custom);
      }
      AddBottlesIn(folder + "/bottles");
    });
  }

  // ~/.wine stays in the list even when it does not exist: a player reading
  // where the launcher looked sees it there.
  void AddPlainPrefix() {
    const std::string path = InHome(kPlainPrefix);
    const std::optional<FolderId> id = IdOfFolder(path);
    if (id && ReachedBefore(path, *id)) return;
    found_.push_back(FoundPrefix{path, PrefixMaker::kPlainWine});
  }

  const std::string& home_;
  std::optional<FolderId> exported_game_;       // of $WINEPREFIX
  std::set<FolderId> seen_prefixes_;            // every prefix but Steam's
  std::map<FolderId, std::size_t> steam_apps_;  // game folder -> its pfx
  std::vector<FoundPrefix> found_;
};

// The environment variable `variable` when it is set and not empty, else
// `field` of the user database's entry for the user this program runs as.
std::optional<std::string> FromEnvironmentOrUserDatabase(const char* variable,
                                                         char* passwd::*field) {
  const char* value = std::getenv(variable);
  if (value != nullptr && *value != '\0') return std::string(value);
  passwd entry;
  passwd* user = nullptr;
  std::vector<char> buffer(16384);
  if (getpwuid_r(geteuid(), &entry, buffer.data(), buffer.size(), &user) == 0 &&
      user != nullptr && user->*field != nullptr && *(user->*field) != '\0') {
    return std::string(user->*field);
  }
  return std::nullopt;
}

// The login: $USER, else the user database's name of this program's user.
std::optional<std::string> LoginName() {
  return FromEnvironmentOrUserDatabase("USER", &passwd::pw_name);
}

}  // namespace

std::optional<std::string> HomeFolder() {
  return FromEnvironmentOrUserDatabase("HOME", &passwd::pw_dir);
}

std::vector<FoundPrefix> DiscoverWinePrefixes(const std::string& home,
                                              const std::string& wine_prefix) {
  return Discovery(home).Run(wine_prefix);
}

std::vector<std::string> PrefixUsers(const std::string& prefix,
                                     PrefixMaker maker) {
  constexpr std::string_view kSteamUser = "steamuser";
  if (maker == PrefixMaker::kSteam) return {std::string(kSteamUser)};
  const std::string users = prefix + "/drive_c/users/";
  const std::optional<std::string> login = LoginName();
  // The login's folder and Proton's, each when it is there, both when they
  // are two folders (not one a link to the other).
  std::vector<std::string> found;
  std::optional<FolderId> login_id;
  if (login) {
    login_id = IdOfFolder(users + *login);
    if (login_id) found.push_back(*login);
  }
  if (!login || *login != kSteamUser) {
    const auto steam_id = IdOfFolder(users + std::string(kSteamUser));
    if (steam_id && steam_id != login_id) found.emplace_back(kSteamUser);
  }
  if (!found.empty()) return found;
  if (maker == PrefixMaker::kGameLauncher) {
    // A game launcher may run the game under a login other than this one;
    // the game's own folder tells which user has run it.
    std::optional<std::string> first;
    for (const std::string& name : FolderEntries(users)) {
      if (EqualsIgnoreCase(name, "Public") || !IsFolder(users + name)) continue;
      if (IsFolder(users + name + "/AppData/Local/QLM")) return {name};
      if (!first) first = name;
    }
    if (first) return {*first};
  }
  if (login) return {*login};
  return {};
}

}  // namespace qlm
