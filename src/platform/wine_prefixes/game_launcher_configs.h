// The Wine prefixes named in the configuration files of the Lutris, Heroic
// and Bottles game launchers. Pure functions over the files' text.
//
// The files are read with a bound on their nesting, deeper than any of these
// programs writes: a hostile file of brackets nested thousands deep is
// refused as soon as it passes the bound, and costs start-up no more than a
// flat file of its size.
#ifndef QLM_PLATFORM_WINE_PREFIXES_GAME_LAUNCHER_CONFIGS_H_
#define QLM_PLATFORM_WINE_PREFIXES_GAME_LAUNCHER_CONFIGS_H_

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace qlm {

// How deeply collections may nest in a config file before it is refused.
inline constexpr int kMaxConfigNesting = 64;

// The prefix of a Lutris game file (games/<game>.yml, YAML): its
// `game: prefix:`, or, when that is left out, the folder above `drive_c` in
// its `game: exe:`, as Lutris finds it. Nothing when the text is no YAML
// mapping, nests too deeply or names neither. A leading "~" stands for
// `home`, as Lutris expands it; a path that is then not absolute is no
// prefix.
std::optional<std::string> LutrisGamePrefix(std::string_view yaml_text,
                                            std::string_view home);

// The prefixes a Heroic game file (GamesConfig/<game>.json) names: the
// "winePrefix" of each game object at its top level, in file order, and
// `default_prefix` (Heroic's own, see HeroicDefaultPrefix) for a game object
// that leaves it out (or null). Nothing for text that is no JSON object or
// nests too deeply. A leading "~" stands for `home`, as Heroic expands it;
// paths that are then not absolute are left out.
std::vector<std::string> HeroicGamePrefixes(
    std::string_view json_text, std::string_view home,
    std::string_view default_prefix = {});

// Heroic's default prefix, "winePrefix" of "defaultSettings" in its
// config.json, with "~" expanded; empty when it names none.
std::string HeroicDefaultPrefix(std::string_view json_text,
                                std::string_view home);

// The folder in which Bottles keeps its bottles when the player moved it:
// `custom_bottles_path` of its data.yml; empty when it names none.
std::string BottlesCustomPath(std::string_view yaml_text,
                              std::string_view home);

// The folder of a bottle made in a folder of its own: the `Path` of the
// placeholder.yml Bottles leaves in its bottles folder; empty when none.
std::string BottlesPlaceholderPath(std::string_view yaml_text,
                                   std::string_view home);

}  // namespace qlm

#endif  // QLM_PLATFORM_WINE_PREFIXES_GAME_LAUNCHER_CONFIGS_H_
