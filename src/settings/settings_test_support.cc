#include "settings/settings_test_support.h"

#include <filesystem>

#include "settings/atomic_file.h"
#include "settings/ini_text.h"
#include "settings/portable_test_support.h"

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
  for (auto& [name, value] : EnvironmentVariables()) {
    if (IsLocatingVariable(name)) found.emplace_back(name, value);
  }
  return found;
}

}  // namespace

std::vector<std::string> TemporaryFilesIn(const std::string& folder) {
  std::vector<std::string> names;
  for (const auto& entry :
       std::filesystem::directory_iterator(PathOf(folder))) {
    const std::string name = Utf8(entry.path().filename());
    if (IsTemporaryFileName(name, "QLM.ini")) names.push_back(name);
  }
  return names;
}

void SettingsFolderTest::SetUp() {
  root_ = MakeFreshFolder("qlm-settings-");
  ASSERT_FALSE(root_.empty());
  saved_environment_ = LocatingEnvironment();
  for (std::string_view variable : kLocatingVariables) UnsetAnyCase(variable);
  SetEnv("ProgramData", ProgramData());
  SetEnv("LocalAppData", LocalAppData());
  // Keeps the Wine fallback away from the real home folder.
  SetEnv("WINEPREFIX", root_ + "/wine");
}

void SettingsFolderTest::TearDown() {
  for (std::string_view variable : kLocatingVariables) UnsetAnyCase(variable);
  for (const auto& [name, value] : saved_environment_) {
    SetEnv(name, value);
  }
  if (!root_.empty()) {
    std::error_code ignored;
    std::filesystem::remove_all(PathOf(root_), ignored);
  }
}

std::string SettingsFolderTest::Folder1() const {
  std::string folder = ProgramData();
  for (const char* part : {"Steam", "RLD!", "604829", "storage"}) {
    folder = JoinPath(folder, part);
  }
  return folder;
}

std::string SettingsFolderTest::Folder2() const {
  return JoinPath(LocalAppData(), "QLM");
}

void SettingsFolderTest::MakeFolder(const std::string& path) const {
  std::filesystem::create_directories(PathOf(path));
}

void SettingsFolderTest::UnsetAnyCase(std::string_view name) {
  for (const auto& [found, value] : LocatingEnvironment()) {
    if (EqualsIgnoreCase(found, name)) UnsetEnv(found);
  }
}

}  // namespace qlm::settings_test
