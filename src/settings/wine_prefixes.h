// Where players who run the game under Wine keep it: the home folder, the
// Wine prefixes that Steam (Proton), Lutris, Heroic and Bottles make below
// it, and ~/.wine, in the order the launcher looks at them, each with the
// Windows user it runs as. The settings logic declares these and the system
// defines them: on Linux src/platform/wine_prefixes looks, and on Windows,
// where the game runs natively, there is neither home folder nor prefix
// (src/platform/win32/no_wine_prefixes.cc).
#ifndef QLM_SETTINGS_WINE_PREFIXES_H_
#define QLM_SETTINGS_WINE_PREFIXES_H_

#include <optional>
#include <string>
#include <vector>

namespace qlm {

// Who made a prefix, which decides the user folder the game writes to.
enum class PrefixMaker {
  kSteam,         // a Proton prefix of a Steam library
  kGameLauncher,  // Lutris, Heroic or Bottles
  kPlainWine,     // $WINEPREFIX or ~/.wine, made by the player
};

struct FoundPrefix {
  std::string path;
  PrefixMaker maker;
};

// $HOME, else the login's home folder from the user database; nothing when
// neither names one, and always nothing where the game needs no Wine.
std::optional<std::string> HomeFolder();

// The prefixes where the game may run, in this order:
// - `wine_prefix` ($WINEPREFIX) when not empty, as a plain prefix;
// and below `home` (none when it is empty):
// - each steamapps/compatdata/*/pfx of each library of each Steam
//   installation (native, Debian's, Flatpak's, Snap's); an installation's
//   libraries are itself, then those its config/libraryfolders.vdf and
//   steamapps/libraryfolders.vdf list. Each game folder there counts,
//   without a look into it for its pfx (which would cost a system call per
//   game), so such a prefix may not exist;
// - the prefix of each Lutris game (games/*.yml of native and Flatpak
//   Lutris, in its config and data folders), named by `game: prefix:` or
//   else the folder above drive_c in the game's `exe`;
// - the prefix of each Heroic game (GamesConfig/*.json, native and
//   Flatpak), or Heroic's default prefix (config.json) for a game that
//   names none, then the prefixes in ~/Games/Heroic/Prefixes and one level
//   below it;
// - each of Bottles' bottles (native and Flatpak, in its bottles folder or
//   its custom_bottles_path, and those made in a folder of their own);
// - ~/.wine, even when it does not exist.
// XDG_CONFIG_HOME and XDG_DATA_HOME move the native folders of Lutris,
// Heroic and Bottles as they move them. Folders within one folder come in
// name order (names that are numbers first, by value). A folder reached
// twice, through links or two lists, counts once, at its first place.
// Whatever cannot be read is skipped without a word: a malformed or
// oversized config file, something that is not what its name says, an
// unreadable folder, a link loop. Never throws (except for lack of memory).
std::vector<FoundPrefix> DiscoverWinePrefixes(
    const std::string& home, const std::string& wine_prefix = {});

// The folder names below `prefix`/drive_c/users that the game may write to,
// in the order they are tried, by who made the prefix: "steamuser" in
// Steam's; elsewhere the login's ($USER, else the user database's) and
// "steamuser" (the user of Proton), each when its folder exists, both when
// they are two folders. When neither exists: in a plain prefix the login's;
// in a game launcher's the first folder other than Public, one holding the
// game's own folder (AppData/Local/QLM) first, else the login's. Empty when
// nothing is known.
std::vector<std::string> PrefixUsers(const std::string& prefix,
                                     PrefixMaker maker);

}  // namespace qlm

#endif  // QLM_SETTINGS_WINE_PREFIXES_H_
