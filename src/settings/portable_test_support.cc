#include "settings/portable_test_support.h"

#ifdef _WIN32
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>
#endif

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <random>
#include <system_error>

#ifndef _WIN32
extern char** environ;
#endif

namespace qlm::settings_test {
namespace {

#ifdef _WIN32
std::wstring Wide(std::string_view text) { return PathOf(text).wstring(); }

std::string Narrow(std::wstring_view text) {
  return Utf8(std::filesystem::path(text));
}
#endif

}  // namespace

std::filesystem::path PathOf(std::string_view path) {
  return std::filesystem::path(std::u8string(path.begin(), path.end()));
}

std::string Utf8(const std::filesystem::path& path) {
  const std::u8string text = path.u8string();
  return std::string(text.begin(), text.end());
}

#ifdef _WIN32

// The C library keeps a copy of the environment of its own, which
// _wputenv_s updates along with the system's; an empty value, though,
// removes the variable there, so the system's is set again for it.
void SetEnv(std::string_view name, std::string_view value) {
  const std::wstring wide_name = Wide(name);
  const std::wstring wide_value = Wide(value);
  ASSERT_EQ(_wputenv_s(wide_name.c_str(), wide_value.c_str()), 0) << name;
  ASSERT_TRUE(SetEnvironmentVariableW(wide_name.c_str(), wide_value.c_str()))
      << name;
}

void UnsetEnv(std::string_view name) {
  const std::wstring wide_name = Wide(name);
  _wputenv_s(wide_name.c_str(), L"");
  SetEnvironmentVariableW(wide_name.c_str(), nullptr);
}

std::vector<std::pair<std::string, std::string>> EnvironmentVariables() {
  std::vector<std::pair<std::string, std::string>> variables;
  wchar_t* block = GetEnvironmentStringsW();
  if (block == nullptr) return variables;
  for (const wchar_t* entry = block; *entry != L'\0';) {
    const std::wstring_view text(entry);
    entry += text.size() + 1;
    // Entries such as "=C:=C:\folder" hold the working folder of each drive:
    // their names start with '='.
    const std::size_t equals = text.find(L'=', 1);
    if (equals == std::wstring_view::npos) continue;
    variables.emplace_back(Narrow(text.substr(0, equals)),
                           Narrow(text.substr(equals + 1)));
  }
  FreeEnvironmentStringsW(block);
  return variables;
}

#else

void SetEnv(std::string_view name, std::string_view value) {
  ASSERT_EQ(setenv(std::string(name).c_str(), std::string(value).c_str(), 1), 0)
      << name;
}

void UnsetEnv(std::string_view name) { unsetenv(std::string(name).c_str()); }

std::vector<std::pair<std::string, std::string>> EnvironmentVariables() {
  std::vector<std::pair<std::string, std::string>> variables;
  for (char** entry = environ; *entry != nullptr; ++entry) {
    const char* equals = std::strchr(*entry, '=');
    if (equals == nullptr) continue;
    variables.emplace_back(std::string(*entry, equals - *entry), equals + 1);
  }
  return variables;
}

#endif

std::string MakeFreshFolder(std::string_view prefix) {
  static constexpr std::string_view kLetters =
      "abcdefghijklmnopqrstuvwxyz0123456789";
  std::random_device seed;
  std::mt19937 random(seed());
  const std::filesystem::path temporary =
      std::filesystem::temp_directory_path();
  for (int attempt = 0; attempt < 100; ++attempt) {
    std::string name(prefix);
    for (int i = 0; i < 8; ++i) name += kLetters[random() % kLetters.size()];
    const std::filesystem::path folder = temporary / PathOf(name);
    std::error_code error;
    if (std::filesystem::create_directory(folder, error)) return Utf8(folder);
    if (error) break;
  }
  ADD_FAILURE() << "cannot make a folder in " << Utf8(temporary);
  return {};
}

std::string ReadWholeFile(const std::string& path) {
  return ReadWholeFile(PathOf(path));
}

std::string ReadWholeFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  EXPECT_TRUE(in) << "cannot read " << Utf8(path);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

void WriteWholeFile(const std::string& path, std::string_view bytes) {
  WriteWholeFile(PathOf(path), bytes);
}

void WriteWholeFile(const std::filesystem::path& path, std::string_view bytes) {
  std::error_code error;
  if (path.has_parent_path()) {
    std::filesystem::create_directories(path.parent_path(), error);
  }
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  out.close();
  ASSERT_TRUE(out) << "cannot write " << Utf8(path);
}

}  // namespace qlm::settings_test
