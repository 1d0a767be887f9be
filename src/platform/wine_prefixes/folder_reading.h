// Reading the folders and config files of a home folder that may be broken
// or hostile, without letting it slow the launcher's start: folder listings
// are capped and ordered, config files are read only when small and
// regular, and nothing here ever blocks on a FIFO or device or follows a
// link loop.
#ifndef QLM_PLATFORM_WINE_PREFIXES_FOLDER_READING_H_
#define QLM_PLATFORM_WINE_PREFIXES_FOLDER_READING_H_

#include <sys/types.h>

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace qlm::prefix_folders {

// Limits that keep a hostile or broken home folder from slowing start-up:
// the config files read here are a few kilobytes (a Heroic game's with every
// option set stays below 20 KB), so a file of more is refused unread, and no
// player has this many games.
constexpr off_t kMaxConfigBytes = off_t{256} << 10;
constexpr std::size_t kMaxFolderEntries = 10000;

using FolderId = std::pair<dev_t, ino_t>;

// The identity of the folder at `path` (links followed); nothing when it is
// no folder or cannot be reached (a link loop included).
std::optional<FolderId> IdOfFolder(const std::string& path);

bool IsFolder(const std::string& path);

// `digits` without its leading zeros ("" for all zeros).
std::string_view WithoutLeadingZeros(std::string_view digits);

// Names made of digits (Steam's app ids) first, by their value, then the
// others in byte order.
bool NameBefore(const std::string& a, const std::string& b);

// One entry of a folder as the folder lists it, without a look at the entry
// itself.
struct FolderEntry {
  std::string name;
  unsigned char type;  // DT_DIR, DT_LNK, DT_UNKNOWN, ...
  ino_t inode;
};

// The entries of `folder` in name order, the first kMaxFolderEntries of
// them by name whatever order the folder lists them in, and besides those
// up to as many whose names `kept_apart` picks, which come first; none when
// the folder cannot be read.
std::vector<FolderEntry> ListFolder(
    const std::string& folder,
    const std::function<bool(std::string_view)>& kept_apart);
std::vector<FolderEntry> ListFolder(const std::string& folder);

// The names in `folder`, sorted; none when it cannot be read.
std::vector<std::string> FolderEntries(const std::string& folder);

// The whole text of a regular file of at most kMaxConfigBytes; nothing for
// anything else, or when it cannot be read whole.
std::optional<std::string> ReadConfigFile(const std::string& path);

}  // namespace qlm::prefix_folders

#endif  // QLM_PLATFORM_WINE_PREFIXES_FOLDER_READING_H_
