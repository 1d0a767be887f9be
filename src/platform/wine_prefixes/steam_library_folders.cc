#include "platform/wine_prefixes/steam_library_folders.h"

#include <algorithm>

#include "platform/wine_prefixes/vdf_reader.h"
#include "settings/path_text.h"

namespace qlm {

bool IsNumber(std::string_view text) {
  return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) {
    return c >= '0' && c <= '9';
  });
}

std::vector<std::string> SteamLibraryFolders(std::string_view vdf_text) {
  const VdfNode root = ParseVdfUntilError(vdf_text);
  std::vector<std::string> folders;
  const VdfNode* list = root.Find("libraryfolders");
  if (list == nullptr || !list->is_object) return folders;
  for (const VdfEntry& entry : list->entries) {
    if (!IsNumber(entry.key)) continue;
    const VdfNode* path = &entry.value;
    // An entry the text left open may have lost its path to the fault.
    if (path->is_object) {
      if (!path->complete) continue;
      path = path->Find("path");
    }
    if (path == nullptr || path->is_object) continue;
    // A relative path would be taken from the launcher's working folder.
    if (!IsAbsolutePath(path->text)) continue;
    folders.push_back(path->text);
  }
  return folders;
}

}  // namespace qlm
