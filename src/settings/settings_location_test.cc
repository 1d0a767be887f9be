#include "settings/settings_location.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "settings/settings_test_support.h"

namespace qlm {
namespace {

namespace fs = std::filesystem;

class LocationTest : public settings_test::SettingsFolderTest {
 protected:
  void TearDown() override {
    for (const char* name : kTestVariables) unsetenv(name);
    SettingsFolderTest::TearDown();
  }
  static constexpr const char* kTestVariables[] = {
      "QLM_T_ALPHA", "qlm_t_lower", "QLM_T_BOTH", "qlm_t_both", "QLM_T_LONG"};

  void Touch(const std::string& path) {
    MakeFolder(fs::path(path).parent_path());
    settings_test::WriteWholeFile(path, "[Video]\r\n");
  }

  // Points the environment at a Wine prefix instead of ProgramData and
  // LocalAppData.
  std::string UseWinePrefix() {
    UnsetAnyCase("ProgramData");
    UnsetAnyCase("LocalAppData");
    const std::string prefix = root() + "/wine";
    setenv("WINEPREFIX", prefix.c_str(), 1);
    setenv("USER", "alice", 1);
    return prefix;
  }
};

TEST_F(LocationTest, ExpandsReferencesWhateverTheirCase) {
  setenv("QLM_T_ALPHA", "alpha", 1);
  setenv("qlm_t_lower", "lower", 1);
  setenv("QLM_T_BOTH", "upper", 1);
  setenv("qlm_t_both", "lower", 1);
  const std::string long_value(300, 'v');
  setenv("QLM_T_LONG", long_value.c_str(), 1);
  struct Case {
    std::string text;
    std::string expanded;
  };
  const Case cases[] = {
      {"%QLM_T_ALPHA%\\tail", "alpha\\tail"},
      {"%qlm_t_alpha%", "alpha"},
      {"%QLM_T_LOWER%", "lower"},
      {"%QLM_T_BOTH%|%qlm_t_both%", "upper|lower"},  // exact case first
      {"a%QLM_T_ALPHA%b%QLM_T_ALPHA%c", "aalphabalphac"},
      {"%QLM_T_UNDEFINED%", "%QLM_T_UNDEFINED%"},
      {"%QLM_T_UNDEFINED%QLM_T_ALPHA%", "%QLM_T_UNDEFINED%QLM_T_ALPHA%"},
      {"%%", "%%"},
      {"100% sure", "100% sure"},
      {"%QLM_T_ALPHA", "%QLM_T_ALPHA"},
      {"%QLM_T_LONG%/x", long_value + "/x"},  // no length limit
      {"", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(ExpandEnvVars(c.text), c.expanded);
  }
}

TEST_F(LocationTest, BuildsCandidatesFromTheEnvironment) {
  auto candidates = SettingsCandidates();
  ASSERT_TRUE(candidates[0] && candidates[1]);
  EXPECT_EQ(candidates[0]->folder, Folder1());
  EXPECT_EQ(candidates[0]->file,
            ProgramData() + "/Steam/RLD!/604829/storage/QLM.ini");
  EXPECT_EQ(candidates[1]->folder, Folder2());
  EXPECT_EQ(candidates[1]->file, LocalAppData() + "/QLM/QLM.ini");

  // Upper-case names still count.
  UnsetAnyCase("ProgramData");
  UnsetAnyCase("LocalAppData");
  setenv("PROGRAMDATA", ProgramData().c_str(), 1);
  setenv("LOCALAPPDATA", LocalAppData().c_str(), 1);
  candidates = SettingsCandidates();
  ASSERT_TRUE(candidates[0] && candidates[1]);
  EXPECT_EQ(candidates[0]->file, File1());
  EXPECT_EQ(candidates[1]->file, File2());

  // A folder that is no absolute path would name a file relative to the
  // working directory: no candidate.
  setenv("PROGRAMDATA", "relative/folder", 1);
  setenv("LOCALAPPDATA", "", 1);
  candidates = SettingsCandidates();
  EXPECT_FALSE(candidates[0]);
  EXPECT_FALSE(candidates[1]);
}

TEST_F(LocationTest, FallsBackToTheWinePrefix) {
  const std::string prefix = UseWinePrefix();
  const std::string users = prefix + "/drive_c/users/";
  struct Case {
    const char* what;
    std::vector<std::string> user_folders;
    std::string user;
  };
  const Case cases[] = {
      {"no user folder yet", {}, "alice"},
      {"the login's folder", {"alice", "steamuser"}, "alice"},
      {"a prefix made by Steam", {"steamuser"}, "steamuser"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fs::remove_all(prefix);
    for (const std::string& user : c.user_folders) MakeFolder(users + user);
    const auto candidates = SettingsCandidates();
    ASSERT_TRUE(candidates[0] && candidates[1]);
    EXPECT_EQ(
        candidates[0]->file,
        prefix + "/drive_c/ProgramData/Steam/RLD!/604829/storage/QLM.ini");
    EXPECT_EQ(candidates[1]->file,
              users + c.user + "/AppData/Local/QLM/QLM.ini");
  }

  // Without WINEPREFIX the prefix is ~/.wine.
  unsetenv("WINEPREFIX");
  setenv("HOME", (root() + "/home").c_str(), 1);
  const auto candidates = SettingsCandidates();
  ASSERT_TRUE(candidates[1]);
  EXPECT_EQ(candidates[1]->folder,
            root() + "/home/.wine/drive_c/users/alice/AppData/Local/QLM");
}

TEST_F(LocationTest, ChoosesTheFirstCandidateThatIsAFile) {
  struct Case {
    const char* what;
    std::function<void()> arrange;
    std::string chosen;  // empty: no file
  };
  const Case cases[] = {
      {"both files",
       [&] {
         Touch(File1());
         Touch(File2());
       },
       File1()},
      {"only the second", [&] { Touch(File2()); }, File2()},
      {"a folder named QLM.ini first",
       [&] {
         MakeFolder(File1());
         Touch(File2());
       },
       File2()},
      {"a link to a file counts",
       [&] {
         Touch(root() + "/elsewhere.ini");
         MakeFolder(Folder1());
         fs::create_symlink(root() + "/elsewhere.ini", File1());
         Touch(File2());
       },
       File1()},
      {"a dangling link does not",
       [&] {
         MakeFolder(Folder1());
         fs::create_symlink(root() + "/nothing.ini", File1());
         Touch(File2());
       },
       File2()},
      {"the program data variable undefined",
       [&] {
         Touch(File1());
         Touch(File2());
         UnsetAnyCase("ProgramData");
       },
       File2()},
      {"both variables undefined",
       [&] {
         Touch(File1());
         Touch(File2());
         UnsetAnyCase("ProgramData");
         UnsetAnyCase("LocalAppData");
       },
       ""},
      {"no file at all",
       [&] {
         MakeFolder(Folder1());
         MakeFolder(Folder2());
       },
       ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fs::remove_all(ProgramData());
    fs::remove_all(LocalAppData());
    setenv("ProgramData", ProgramData().c_str(), 1);
    setenv("LocalAppData", LocalAppData().c_str(), 1);
    c.arrange();
    const SettingsLocation location = ChooseSettingsLocation();
    EXPECT_EQ(location.path, c.chosen);
    EXPECT_EQ(location.missing, c.chosen.empty());
  }
}

}  // namespace
}  // namespace qlm
