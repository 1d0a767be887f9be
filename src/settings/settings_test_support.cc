#include "settings/settings_test_support.h"

#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "settings/atomic_file.h"
#include "settings/ini_text.h"

extern char** environ;

namespace qlm::settings_test {
namespace {

// Variables that decide where the settings file lies.
constexpr std::string_view kLocatingVariables[] = {
    "ProgramData", "LocalAppData", "WINEPREFIX", "USER", "HOME"};

bool IsLocatingVariable(std::string_view name) {
  for (std::string_view variable : kLocatingVariables) {
    if (EqualsIgnoreCase(name, variable)) return true;
  }
  return false;
}

std::vector<std::pair<std::string, std::string>> LocatingEnvironment() {
  std::vector<std::pair<std::string, std::string>> found;
  for (char** entry = environ; *entry != nullptr; ++entry) {
    const char* equals = std::strchr(*entry, '=');
    if (equals == nullptr) continue;
    std::string name(*entry, equals - *entry);
    if (IsLocatingVariable(name)) found.emplace_back(name, equals + 1);
  }
  return found;
}

}  // namespace

std::string ReadWholeFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  EXPECT_TRUE(in) << "cannot read " << path;
  return std::string(std::istreambuf_iterator<char>(in), {});
}

void WriteWholeFile(const std::string& path, std::string_view bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  ASSERT_TRUE(out) << "cannot write " << path;
}

std::vector<std::string> TemporaryFilesIn(const std::string& folder) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    const std::string name = entry.path().filename();
    if (IsTemporaryFileName(name, "QLM.ini")) names.push_back(name);
  }
  return names;
}

void SettingsFolderTest::SetUp() {
  std::string pattern =
      std::filesystem::temp_directory_path() / "qlm-settings-XXXXXX";
  ASSERT_NE(mkdtemp(pattern.data()), nullptr) << std::strerror(errno);
  root_ = pattern;
  saved_environment_ = LocatingEnvironment();
  for (std::string_view variable : kLocatingVariables) UnsetAnyCase(variable);
  setenv("ProgramData", ProgramData().c_str(), 1);
  setenv("LocalAppData", LocalAppData().c_str(), 1);
  // Keeps the Wine fallback away from the real home folder.
  setenv("WINEPREFIX", (root_ + "/wine").c_str(), 1);
}

void SettingsFolderTest::TearDown() {
  for (std::string_view variable : kLocatingVariables) UnsetAnyCase(variable);
  for (const auto& [name, value] : saved_environment_) {
    setenv(name.c_str(), value.c_str(), 1);
  }
  if (!root_.empty()) {
    std::error_code ignored;
    std::filesystem::remove_all(root_, ignored);
  }
}

std::string SettingsFolderTest::Folder1() const {
  return ProgramData() + "/Steam/RLD!/604829/storage";
}

std::string SettingsFolderTest::Folder2() const {
  return LocalAppData() + "/QLM";
}

void SettingsFolderTest::MakeFolder(const std::string& path) const {
  std::filesystem::create_directories(path);
}

void SettingsFolderTest::UnsetAnyCase(std::string_view name) {
  for (const auto& [found, value] : LocatingEnvironment()) {
    if (EqualsIgnoreCase(found, name)) unsetenv(found.c_str());
  }
}

}  // namespace qlm::settings_test
