// Which Steam libraries a Steam installation's libraryfolders.vdf (in its
// config and steamapps folders) lists, in its current form and in the older
// one.
#ifndef QLM_PLATFORM_WINE_PREFIXES_STEAM_LIBRARY_FOLDERS_H_
#define QLM_PLATFORM_WINE_PREFIXES_STEAM_LIBRARY_FOLDERS_H_

#include <string>
#include <string_view>
#include <vector>

namespace qlm {

// Whether `text` is made of digits only, as Steam's app ids and the keys of
// its library list are.
bool IsNumber(std::string_view text);

// The library folders listed in the text of a libraryfolders.vdf, in file
// order. Both forms are read: the current one, where each numbered entry of
// "libraryfolders" is an object with a "path", and the older one, where each
// numbered entry of "LibraryFolders" is the path itself (beside entries such
// as "TimeNextStatsReport", which are no libraries). Paths that are not
// absolute are left out. A fault in the text ends the list there: the
// complete entries before it count, as Steam's own list would have them
// once it is repaired.
std::vector<std::string> SteamLibraryFolders(std::string_view vdf_text);

}  // namespace qlm

#endif  // QLM_PLATFORM_WINE_PREFIXES_STEAM_LIBRARY_FOLDERS_H_
