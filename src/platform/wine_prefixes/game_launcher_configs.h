// The Wine prefixes named in the per-game configuration files of the Lutris
// and Heroic game launchers. Pure functions over the files' text.
#ifndef QLM_PLATFORM_WINE_PREFIXES_GAME_LAUNCHER_CONFIGS_H_
#define QLM_PLATFORM_WINE_PREFIXES_GAME_LAUNCHER_CONFIGS_H_

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace qlm {

// The prefix a Lutris game file (games/<game>.yml, YAML) names as its
// `game: prefix:`, or nothing when the text is no YAML mapping or names no
// prefix. A leading "~" stands for `home`, as Lutris expands it; a path that
// is then not absolute is no prefix.
std::optional<std::string> LutrisGamePrefix(std::string_view yaml_text,
                                            std::string_view home);

// The prefixes a Heroic game file (GamesConfig/<game>.json) names: the
// "winePrefix" of each game object at its top level, in file order. Nothing
// for text that is no JSON object. A leading "~" stands for `home`, as
// Heroic expands it; paths that are then not absolute are left out.
std::vector<std::string> HeroicGamePrefixes(std::string_view json_text,
                                            std::string_view home);

}  // namespace qlm

#endif  // QLM_PLATFORM_WINE_PREFIXES_GAME_LAUNCHER_CONFIGS_H_
