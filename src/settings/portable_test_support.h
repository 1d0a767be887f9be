// What the file tests ask of the system, the same on Linux and Windows:
// environment variables, paths, fresh folders and whole files, all in UTF-8
// as the settings library takes them. On Windows the C library reads narrow
// strings in the ANSI code page, so a test that handed a UTF-8 path or value to
// it directly would name another file than the library does.
#ifndef QLM_SETTINGS_PORTABLE_TEST_SUPPORT_H_
#define QLM_SETTINGS_PORTABLE_TEST_SUPPORT_H_

#include <filesystem>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace qlm::settings_test {

// Sets the variable `name` of this process to `value`, an empty value
// included, where both the C library and the system's own environment (which
// the settings library reads) see it.
void SetEnv(std::string_view name, std::string_view value);
// Removes the variable `name` from both.
void UnsetEnv(std::string_view name);
// Every variable of the process's environment, name and value.
std::vector<std::pair<std::string, std::string>> EnvironmentVariables();

// The path that the UTF-8 text `path` names, and back.
std::filesystem::path PathOf(std::string_view path);
std::string Utf8(const std::filesystem::path& path);

// Makes a new folder of its own in the temporary folder, its name starting
// with `prefix`, and returns it in UTF-8.
std::string MakeFreshFolder(std::string_view prefix);

// The bytes of the file at `path` (UTF-8 text, or a path as the system keeps
// it), with a failing expectation naming the path when it cannot be read.
std::string ReadWholeFile(const std::string& path);
std::string ReadWholeFile(const std::filesystem::path& path);
// Writes `bytes` as the whole of the file at `path`, making the folders
// above it first, with a failing assertion naming the path when it cannot.
void WriteWholeFile(const std::string& path, std::string_view bytes);
void WriteWholeFile(const std::filesystem::path& path, std::string_view bytes);

}  // namespace qlm::settings_test

#endif  // QLM_SETTINGS_PORTABLE_TEST_SUPPORT_H_
