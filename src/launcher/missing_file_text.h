// What the launcher tells a player whose settings file it did not find: the
// missing-file warning with what to do next, and the error of a first save
// that has no folder of the game to create the file in. Shared by both
// front ends and by the command line's listing.
#ifndef QLM_LAUNCHER_MISSING_FILE_TEXT_H_
#define QLM_LAUNCHER_MISSING_FILE_TEXT_H_

#include <string>
#include <string_view>

#include "settings/settings_location.h"

namespace qlm {

// The warning's own text, shown in every case.
inline constexpr std::string_view kMissingFileWarning =
    "Attention! File \"QLM.ini\" not found!\n\n"
    "Adjust the options and click \"Save options\".";

// Where start-up looked, in a line or two: the folders the environment
// names, or the Wine prefixes (each named when there are two or fewer,
// else counted by the program that made them).
std::string WhereLookedText(const FirstSavePlan& plan);

// The missing-file warning for a run whose first save follows `plan`
// (nothing but kMissingFileWarning for a file the player named). Below the
// warning's text: when no folder of the game exists, that the game must
// run once first; otherwise where the launcher looked and the file the
// first save creates. `command_line` adds the options that list the places
// or name a file elsewhere, where the program has them.
std::string MissingFileWarningText(const FirstSavePlan* plan,
                                   bool command_line);

// The error of a first save that found no folder of the game, without the
// full stop the error box adds.
std::string NoSettingsFolderText(bool command_line);

}  // namespace qlm

#endif  // QLM_LAUNCHER_MISSING_FILE_TEXT_H_
