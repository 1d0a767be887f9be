// Paths as the settings library handles them: UTF-8 text whose parts are
// separated by '/', and on Windows by '\' as well, since a player or a
// program may name a folder either way there. The library joins its own
// parts with the system's separator, so that the paths a player reads in
// its messages look as the system shows them.
#ifndef QLM_SETTINGS_PATH_TEXT_H_
#define QLM_SETTINGS_PATH_TEXT_H_

#include <filesystem>
#include <string>
#include <string_view>

namespace qlm {

// Whether `path` is absolute in the system's own way: a relative one names
// a file relative to the working folder.
bool IsAbsolutePath(std::string_view path);

// The folder that holds `path`: "." for a bare name; the root keeps its
// separator ("/", and on Windows "C:\"), as without it the root is no
// folder (on Windows "C:" is the working folder of drive C).
std::string FolderOf(std::string_view path);
// The last part of `path`.
std::string BaseNameOf(std::string_view path);
// `name` inside `folder`, with one separator between them: the system's
// own ('\\' on Windows, '/' elsewhere) unless `folder` ends in a separator.
std::string JoinPath(std::string_view folder, std::string_view name);

// The path that the UTF-8 text `path` names, and back. On Windows the
// standard library reads and writes narrow path strings in the ANSI code
// page, which would change every letter outside ASCII.
std::filesystem::path PathFromUtf8(std::string_view path);
std::string Utf8FromPath(const std::filesystem::path& path);

}  // namespace qlm

#endif  // QLM_SETTINGS_PATH_TEXT_H_
