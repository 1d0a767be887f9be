/*
 * Checks how the places of the settings file follow from the environment and from Wine prefixes,
 * which file start-up reads, where a first save creates one, and how a path named by the player is
 * checked. LocationTest works through ProgramData, LocalAppData and WINEPREFIX below a test root,
 * while DiscoveredLocationTest, left out on Windows, fills a fake home with prefixes. Many tests
 * run a table whose arrange step builds files or folders that the loop clears before the next
 * case. The environment, the working directory and the disk are shared by the cases of a test, so
 * the order of clearing, arranging and checking matters.
 */
#include "settings/settings_location.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#ifndef _WIN32
#include "platform/wine_prefixes/fake_home_test_support.h"
#endif
#include "settings/file_error.h"
#include "settings/portable_test_support.h"
#include "settings/settings_saver.h"
#include "settings/settings_test_support.h"

namespace qlm {
namespace {

namespace fs = std::filesystem;
using settings_test::PathOf;
using settings_test::SetEnv;
using settings_test::UnsetEnv;
using settings_test::Utf8;

class LocationTest : public settings_test::SettingsFolderTest {
 protected:
  void TearDown() override {
    // The environment belongs to the process and outlives the test, so a variable left here would
    // be seen by tests that run later. All the names are cleared, whichever of them the test has
    // set.
    for (const char* name : kTestVariables) UnsetEnv(name);
    SettingsFolderTest::TearDown();
  }
  // Both spellings of QLM_T_BOTH are listed because outside Windows they are two variables. A test
  // that sets another variable of its own has to add it here to have it cleared.
  static constexpr const char* kTestVariables[] = {
      "QLM_T_ALPHA", "qlm_t_lower", "QLM_T_BOTH", "qlm_t_both", "QLM_T_LONG"};

  // Makes the parent folder first, so a case can ask for a file without building its path. The
  // content only has to make it a file: the tests that use this look at the path chosen, never at
  // the values.
  void Touch(const std::string& path) {
    MakeFolder(Utf8(PathOf(path).parent_path()));
    settings_test::WriteWholeFile(path, "[Video]\r\n");
  }

  // Points the environment at a Wine prefix instead of ProgramData and
  // LocalAppData.
  std::string UseWinePrefix() {
    // Both variables have to go, in whatever case they are spelled: one that is left would name a
    // place itself, and the prefix would not be looked at.
    UnsetAnyCase("ProgramData");
    UnsetAnyCase("LocalAppData");
    const std::string prefix = root() + "/wine";
    SetEnv("WINEPREFIX", prefix);
    // The login name decides which folder below drive_c/users is expected, so it is fixed here
    // rather than taken from whoever runs the test.
    SetEnv("USER", "alice");
    // Discovery looks below the home folder too: an empty one.
    MakeFolder(root() + "/home");
    SetEnv("HOME", root() + "/home");
    return prefix;
  }
};

TEST_F(LocationTest, ExpandsReferencesWhateverTheirCase) {
  SetEnv("QLM_T_ALPHA", "alpha");
  SetEnv("qlm_t_lower", "lower");
#ifndef _WIN32
  // Windows keeps one variable whatever the case of its name.
  SetEnv("QLM_T_BOTH", "upper");
  // With two variables that differ only in case, each reference has to get the one spelled exactly
  // like it. The lookup that ignores case is just for names without an exact match, as in
  // %QLM_T_LOWER%.
  SetEnv("qlm_t_both", "lower");
#endif
  // 300 characters are more than a buffer of 256 would hold, so a value cut short on the way would
  // show.
  const std::string long_value(300, 'v');
  SetEnv("QLM_T_LONG", long_value);
  struct Case {
    std::string text;
    std::string expanded;
  };
  // A reference that cannot be resolved stays as it is written, percent signs included. Its
  // closing sign is used up with it: in "%QLM_T_UNDEFINED%QLM_T_ALPHA%" the middle sign ends the
  // undefined name and does not begin a new one, or the result would be "%QLM_T_UNDEFINEDalpha".
  const Case cases[] = {
      {"%QLM_T_ALPHA%\\tail", "alpha\\tail"},
      {"%qlm_t_alpha%", "alpha"},
      {"%QLM_T_LOWER%", "lower"},
#ifndef _WIN32
      {"%QLM_T_BOTH%|%qlm_t_both%", "upper|lower"},  // exact case first
#endif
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
  // The folders named by the environment make up a single place with two candidates, ProgramData's
  // at index 0 and LocalAppData's at index 1.
  ASSERT_EQ(SettingsPlaces().size(), 1u);
  // Plain auto takes a copy, so the candidates do not depend on the lifetime of the returned list
  // and can be assigned again below.
  auto candidates = SettingsPlaces().front();
  ASSERT_TRUE(candidates[0] && candidates[1]);
  EXPECT_EQ(candidates[0]->folder, Folder1());
  // In the system's own separators, as a player reads paths there.
#ifdef _WIN32
  EXPECT_EQ(candidates[0]->file,
            ProgramData() + "\\Steam\\RLD!\\604829\\storage\\QLM.ini");
  EXPECT_EQ(candidates[1]->file, LocalAppData() + "\\QLM\\QLM.ini");
#else
  EXPECT_EQ(candidates[0]->file,
            ProgramData() + "/Steam/RLD!/604829/storage/QLM.ini");
  EXPECT_EQ(candidates[1]->file, LocalAppData() + "/QLM/QLM.ini");
#endif
  EXPECT_EQ(candidates[1]->folder, Folder2());

  // Upper-case names still count.
  UnsetAnyCase("ProgramData");
  // The usual spellings are removed before the upper-case ones are set. Otherwise, where case
  // tells variables apart, they could still answer the lookup and the upper-case names would go
  // untested.
  UnsetAnyCase("LocalAppData");
  SetEnv("PROGRAMDATA", ProgramData());
  SetEnv("LOCALAPPDATA", LocalAppData());
  candidates = SettingsPlaces().front();
  ASSERT_TRUE(candidates[0] && candidates[1]);
  EXPECT_EQ(candidates[0]->file, File1());
  EXPECT_EQ(candidates[1]->file, File2());

  // A folder that is no absolute path would name a file relative to the
  // working directory: no candidate.
  SetEnv("PROGRAMDATA", "relative/folder");
  SetEnv("LOCALAPPDATA", "");
  // front() needs a place to be there, so variables that are defined but unusable must still give
  // one place, with both of its candidates empty.
  candidates = SettingsPlaces().front();
  EXPECT_FALSE(candidates[0]);
  EXPECT_FALSE(candidates[1]);
}

#ifndef _WIN32
// Where the game runs natively, as on Windows, there is no Wine prefix.
TEST_F(LocationTest, FallsBackToTheWinePrefix) {
  const std::string prefix = UseWinePrefix();
  const std::string users = prefix + "/drive_c/users/";
  struct Case {
    const char* what;
    std::vector<std::string> user_folders;
    std::vector<std::string> users;  // a place each, in this order
  };
  // The users expected differ from the folders made in two ways. Without any user folder the
  // login's is assumed, although it does not exist yet. With both folders the login's comes first,
  // in whatever order they were made. Where only steamuser exists, no place is added for the
  // login.
  const Case cases[] = {
      {"no user folder yet", {}, {"alice"}},
      {"the login's and Proton's folders: both",
       {"steamuser", "alice"},
       {"alice", "steamuser"}},
      {"a prefix made by Steam", {"steamuser"}, {"steamuser"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // User folders decide how many places a prefix gives, so those of the case before must go. In
    // the first case this leaves no prefix folder on disk at all, and the exported prefix still
    // has to give a place.
    fs::remove_all(prefix);
    for (const std::string& user : c.user_folders) MakeFolder(users + user);
    const auto places = SettingsPlaces();
    // The exported prefix first, then ~/.wine of the empty home folder.
    ASSERT_EQ(places.size(), c.users.size() + 1);
    for (std::size_t i = 0; i < c.users.size(); ++i) {
      ASSERT_TRUE(places[i][0] && places[i][1]);
      // ProgramData belongs to the whole prefix, not to a user, so two places of one prefix share
      // this first file and differ only in the second.
      EXPECT_EQ(
          places[i][0]->file,
          prefix + "/drive_c/ProgramData/Steam/RLD!/604829/storage/QLM.ini");
      EXPECT_EQ(places[i][1]->file,
                users + c.users[i] + "/AppData/Local/QLM/QLM.ini");
    }
  }

  // Without WINEPREFIX the prefix is ~/.wine.
  unsetenv("WINEPREFIX");
  // The folder of the last case is still on disk, but nothing names it any more. Just one place is
  // left, with the login as its user although no user folder exists there.
  const auto places = SettingsPlaces();
  ASSERT_EQ(places.size(), 1u);
  ASSERT_TRUE(places[0][1]);
  EXPECT_EQ(places[0][1]->folder,
            root() + "/home/.wine/drive_c/users/alice/AppData/Local/QLM");
}
#endif  // _WIN32

TEST_F(LocationTest, ChoosesTheFirstCandidateThatIsAFile) {
  struct Case {
    const char* what;
    std::function<void()> arrange;
    std::string chosen;  // empty: no file
  };
  // A vector, because cases are appended below. The steps capture by reference and run inside this
  // test, while the fixture they use is alive.
  std::vector<Case> cases = {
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
      {"the program data variable undefined",
       [&] {
         // The file stays on disk and only its variable goes, which shows that the variable
         // decides whether the first candidate counts at all.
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
#ifndef _WIN32
  // Links need a privilege on Windows that players do not have.
  cases.push_back({"a link to a file counts",
                   [&] {
                     Touch(root() + "/elsewhere.ini");
                     MakeFolder(Folder1());
                     // The link's own folder has to exist before the link can be made. The chosen
                     // path is then expected to be that of the link, not of its target.
                     fs::create_symlink(root() + "/elsewhere.ini", File1());
                     Touch(File2());
                   },
                   File1()});
  cases.push_back({"a dangling link does not",
                   [&] {
                     MakeFolder(Folder1());
                     // A link can be made to a target that does not exist. The check has to follow
                     // it to notice that no file is there, and then go on to the second candidate.
                     fs::create_symlink(root() + "/nothing.ini", File1());
                     Touch(File2());
                   },
                   File2()});
#endif
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case starts from empty folders and both variables defined, since earlier cases leave
    // files behind and unset variables. This has to come before arrange(), which may unset them
    // again.
    fs::remove_all(PathOf(ProgramData()));
    fs::remove_all(PathOf(LocalAppData()));
    SetEnv("ProgramData", ProgramData());
    SetEnv("LocalAppData", LocalAppData());
    c.arrange();
    const SettingsLocation location = ChooseSettingsLocation();
    EXPECT_EQ(location.path, c.chosen);
    // Without a named file, a missing location is one with an empty path. A named file can be
    // missing and still have its path.
    EXPECT_EQ(location.missing, c.chosen.empty());
  }
}

// A file named relative to a working folder with letters outside ASCII,
// written with the system's own separators, is taken from that folder.
TEST_F(LocationTest, ChecksANamedFileInTheSystemsOwnWay) {
  // "Jürgen Ωmega".
  const fs::path folder = PathOf(root()) / PathOf("J\xC3\xBCrgen \xCE\xA9mega");
  // This folder serves two kinds of cases: it is the existing parent of a QLM.ini that is not
  // there yet, which is accepted, and it is itself named as the file, which is refused.
  MakeFolder(Utf8(folder / "mine"));
  Touch(Utf8(folder / "present.ini"));
  struct Case {
    fs::path named;
    fs::path checked;  // empty: an error
    std::string error;
  };
  const Case cases[] = {
      {"present.ini", folder / "present.ini", ""},
      {fs::path("mine") / "QLM.ini", folder / "mine" / "QLM.ini", ""},
      {folder / "mine" / "QLM.ini", folder / "mine" / "QLM.ini", ""},
      {fs::path("missing") / "QLM.ini", "",
       "Cannot use " + Utf8(folder / "missing" / "QLM.ini") + ": the folder " +
           Utf8(folder / "missing") + " does not exist"},
      {"mine", "", "Cannot use " + Utf8(folder / "mine") + ": it is a folder"},
  };
  const fs::path old_folder = fs::current_path();
  // Relative names are resolved against the working directory, so it has to be the test folder
  // before the first check. It belongs to the whole process and is put back after the loop.
  fs::current_path(folder);
  for (const Case& c : cases) {
    // Normalizing also turns the separators into the system's own, so on Windows the name goes in
    // with backslashes, as a player would type it.
    const std::string named = Utf8(c.named.lexically_normal());
    SCOPED_TRACE(named);
    try {
      const std::string checked = CheckSettingsFile(named);
      // If a name that should be refused is accepted, c.checked is empty and c.error is not, so
      // both expectations fail. An unexpected FileError fails too, as its message is compared with
      // an empty one.
      EXPECT_EQ(PathOf(checked), c.checked);
      EXPECT_TRUE(c.error.empty());
    } catch (const FileError& error) {
      EXPECT_EQ(std::string(error.what()), c.error);
    }
  }
  fs::current_path(old_folder);
}

#ifndef _WIN32
// Start-up and the first save where the environment names no folder: the
// prefixes of a player's home.
class DiscoveredLocationTest : public ::testing::Test {
 protected:
  using FakeHome = settings_test::FakeHome;

  static std::string ProgramDataFile(const std::string& prefix) {
    return FakeHome::ProgramDataFile(prefix);
  }
  static std::string LocalFile(const std::string& prefix,
                               std::string_view user = FakeHome::kUser) {
    return FakeHome::LocalAppDataFile(prefix, user);
  }
  // The cases use this for the prefixes of Steam and for Heroic's, where the game runs under
  // Proton as steamuser, and LocalFile() with a login folder for the others.
  static std::string SteamFile(const std::string& prefix) {
    return LocalFile(prefix, "steamuser");
  }
  // The time is set by the caller because start-up compares the files by it. Files merely written
  // one after another could end up with equal times or in an order that the test does not control.
  void Put(const std::string& file, std::int64_t mtime) {
    home_.PutSettingsFile(file, mtime);
  }

  FakeHome home_;
  // The initializer calls home_, and members are initialized in the order of their declaration, so
  // p_ has to stay below home_.
  const FakeHome::Prefixes p_ = home_.MakeOneOfEach();
};

TEST_F(DiscoveredLocationTest, StartUpReadsTheFileTheGameWroteLast) {
  struct Case {
    const char* what;
    std::function<void()> arrange;
    std::string chosen;  // empty: no file
  };
  const Case cases[] = {
      {"none anywhere", [] {}, ""},
      {"only in the second Steam library",
       [&] { Put(SteamFile(p_.second_library), 100); },
       SteamFile(p_.second_library)},
      {"only in ~/.wine, as before", [&] { Put(LocalFile(p_.wine), 100); },
       LocalFile(p_.wine)},
      {"in several: the latest",
       [&] {
         // The newest file, at 400, lies in a prefix that is neither first nor last in the search
         // order, so picking the first or the last file found would not pass.
         Put(SteamFile(p_.steam), 100);
         Put(LocalFile(p_.lutris), 300);
         Put(LocalFile(p_.bottle), 400);
         Put(ProgramDataFile(p_.flatpak_steam), 200);
         Put(LocalFile(p_.wine), 350);
       },
       LocalFile(p_.bottle)},
      {"Heroic's, run with Proton",
       [&] {
         Put(SteamFile(p_.heroic), 500);
         Put(LocalFile(p_.wine), 100);
       },
       SteamFile(p_.heroic)},
      {"a tie goes to the place looked at first",
       [&] {
         // The bottle's file is written first, yet the Flatpak Steam prefix comes earlier in the
         // search. With both at 200 the search order decides, not the order of writing.
         Put(LocalFile(p_.bottle), 200);
         Put(SteamFile(p_.flatpak_steam), 200);
         Put(LocalFile(p_.lutris), 100);
       },
       SteamFile(p_.flatpak_steam)},
      {"within a prefix its first file counts, with its own time",
       [&] {
         // Steam's prefix stands for its ProgramData file at 100, and the newer file at 900 in the
         // same prefix is not considered. Compared across prefixes, 500 then beats 100 and Lutris
         // wins.
         Put(ProgramDataFile(p_.steam), 100);
         Put(SteamFile(p_.steam), 900);
         Put(LocalFile(p_.lutris), 500);
       },
       LocalFile(p_.lutris)},
      {"a folder named QLM.ini is no file",
       [&] {
         home_.MakeFolder(SteamFile(p_.steam));
         Put(LocalFile(p_.wine), 100);
       },
       LocalFile(p_.wine)},
      {"a file in another user's folder is not the game's",
       [&] { Put(LocalFile(p_.wine, "someone"), 100); }, ""},
      // Lutris may run the game with Proton, as steamuser, in a prefix that
      // holds the login's folder too: both are looked in.
      {"in Proton's user folder of a prefix that has the login's too",
       [&] {
         home_.MakeFolder(p_.lutris + "/drive_c/users/steamuser");
         Put(LocalFile(p_.lutris, "steamuser"), 100);
       },
       LocalFile(p_.lutris, "steamuser")},
  };
  const std::vector<std::string> prefixes = {
      p_.steam,  p_.second_library, p_.flatpak_steam, p_.lutris,
      p_.heroic, p_.bottle,         p_.wine};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Only the game's data is cleared. The user folders stay, because they decide which places a
    // prefix has, so a user folder that one case adds is still there for the cases after it.
    for (const std::string& prefix : prefixes) {
      fs::remove_all(prefix + "/drive_c/ProgramData");
      for (const auto& user :
           fs::directory_iterator(prefix + "/drive_c/users")) {
        // This removes something inside a user folder, not an entry of the folder being walked, so
        // the iteration is not disturbed.
        fs::remove_all(user.path() / "AppData");
      }
    }
    c.arrange();
    const SettingsLocation location = ChooseSettingsLocation();
    EXPECT_EQ(location.path, c.chosen);
    EXPECT_EQ(location.missing, c.chosen.empty());
  }
}

TEST_F(DiscoveredLocationTest, FirstSaveGoesWhereTheGameRuns) {
  // The folder of `file`, made and last modified `mtime` seconds after the
  // epoch.
  auto make_game_folder = [&](const std::string& file, std::int64_t mtime) {
    const fs::path folder = fs::path(file).parent_path();
    home_.MakeFolder(folder.string());
    // The clock of file times has an epoch of its own, so seconds since 1970 have to be converted.
    // The time is set after the folder is made, and no file is put in, as adding an entry would
    // change the folder's time again.
    fs::last_write_time(folder, fs::file_time_type::clock::from_sys(
                                    std::chrono::system_clock::from_time_t(
                                        static_cast<std::time_t>(mtime))));
  };
  struct Case {
    const char* what;
    std::function<void()> arrange;
    std::string created;  // empty: the save fails
  };
  const Case cases[] = {
      {"only the storage folder, in a Steam prefix",
       [&] { make_game_folder(ProgramDataFile(p_.second_library), 100); },
       ProgramDataFile(p_.second_library)},
      {"only the game's own folder, in Heroic's prefix run with Proton",
       [&] { make_game_folder(SteamFile(p_.heroic), 100); },
       SteamFile(p_.heroic)},
      {"both in one prefix: the storage folder, as the game looks",
       [&] {
         // Inside one prefix the kind of folder decides and time does not: the storage folder at
         // 100 is chosen over the game's own folder at 200. Times are compared only between
         // prefixes, as in the next case, where 300 wins over 200 and 100.
         make_game_folder(LocalFile(p_.bottle), 200);
         make_game_folder(ProgramDataFile(p_.bottle), 100);
       },
       ProgramDataFile(p_.bottle)},
      {"in several prefixes: the one the game used last",
       [&] {
         make_game_folder(SteamFile(p_.steam), 100);
         make_game_folder(LocalFile(p_.lutris), 300);
         make_game_folder(ProgramDataFile(p_.wine), 200);
       },
       LocalFile(p_.lutris)},
      {"a tie: the prefix looked at first",
       [&] {
         make_game_folder(ProgramDataFile(p_.wine), 100);
         make_game_folder(SteamFile(p_.flatpak_steam), 100);
       },
       SteamFile(p_.flatpak_steam)},
      {"in none: the game has not run", [] {}, ""},
  };
  const std::vector<std::string> prefixes = {
      p_.steam,  p_.second_library, p_.flatpak_steam, p_.lutris,
      p_.heroic, p_.bottle,         p_.wine};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Folders alone decide where a first save goes, so those of the case before, and the file
    // saved into them, have to be removed.
    for (const std::string& prefix : prefixes) {
      fs::remove_all(prefix + "/drive_c/ProgramData");
      for (const auto& user :
           fs::directory_iterator(prefix + "/drive_c/users")) {
        fs::remove_all(user.path() / "AppData");
      }
    }
    c.arrange();
    // Not const, because SaveSettings() writes the path of the file it created back into it.
    SettingsLocation location = ChooseSettingsLocation();
    ASSERT_TRUE(location.missing);
    // Checked before saving: the plan and the save have to agree on the file, and once saved the
    // file would change the situation.
    EXPECT_EQ(PlanFirstSave().file, c.created);
    if (c.created.empty()) {
      EXPECT_THROW(SaveSettings(settings_test::StartUpValues(), location),
                   NoSettingsFolderError);
      EXPECT_EQ(location.path, "");
      // Neither folder is made anywhere.
      for (const std::string& prefix : prefixes) {
        EXPECT_FALSE(fs::exists(prefix + "/drive_c/ProgramData")) << prefix;
      }
      // Nothing was saved, so the checks of the written file do not apply.
      continue;
    }
    SaveSettings(settings_test::StartUpValues(), location);
    EXPECT_EQ(location.path, c.created);
    EXPECT_EQ(settings_test::ReadWholeFile(c.created),
              settings_test::kFirstSaveText);
    // The next start finds what was saved.
    EXPECT_EQ(ChooseSettingsLocation().path, c.created);
  }
}

// Where the first save goes and where start-up looked, for the warning.
TEST_F(DiscoveredLocationTest, PlansTheFirstSaveAndSaysWhereItLooked) {
  // A Steam game folder without a prefix is no place the player has.
  home_.MakeFolder(home_.Home(".local/share/Steam/steamapps/compatdata/5"));
  const FirstSavePlan plan = PlanFirstSave();
  EXPECT_FALSE(plan.named_by_environment);
  std::vector<std::string> looked;
  for (const FoundPrefix& prefix : plan.prefixes) looked.push_back(prefix.path);
  // The order matters as much as the content, since this is the order that settles a tie between
  // equal times. The folder compatdata/5 made above must not appear.
  EXPECT_THAT(looked, ::testing::ElementsAreArray(
                          {p_.steam, p_.second_library, p_.flatpak_steam,
                           p_.lutris, p_.heroic, p_.bottle, p_.wine}));
  // The prefixes exist but the game's folders do not, so there are places to report and still no
  // file to create.
  EXPECT_EQ(plan.file, "");
}

// A home without any prefix, not even ~/.wine: nothing to save into.
TEST(NoPrefixLocationTest, FirstSaveWithoutAnyPrefixCreatesNothing) {
  // The home is made directly rather than through the fixture, whose members would fill it with
  // prefixes.
  settings_test::FakeHome home;
  SettingsLocation location = ChooseSettingsLocation();
  ASSERT_TRUE(location.missing);
  const FirstSavePlan plan = PlanFirstSave();
  EXPECT_EQ(plan.file, "");
  EXPECT_TRUE(plan.prefixes.empty());
  EXPECT_THROW(SaveSettings(settings_test::StartUpValues(), location),
               NoSettingsFolderError);
  // A save that fails must not leave a ~/.wine or part of a path behind.
  EXPECT_TRUE(fs::is_empty(home.home()));
}

TEST_F(DiscoveredLocationTest, TheEnvironmentStillDecidesWhenItNamesAPlace) {
  // Discovery would choose this file, so the empty path expected below shows that discovery did
  // not take part.
  Put(SteamFile(p_.steam), 900);
  const std::string env = home_.root() + "/env";
  struct Case {
    const char* what;
    const char* variable;
    std::string value;
  };
  const Case cases[] = {
      {"ProgramData", "PROGRAMDATA", env},
      {"LocalAppData, even empty", "localappdata", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The names are deliberately spelled in unusual case. Merely being defined is enough: an empty
    // LocalAppData gives no usable folder, yet it still keeps the prefixes out.
    setenv(c.variable, c.value.c_str(), 1);
    EXPECT_EQ(ChooseSettingsLocation().path, "");
    EXPECT_THAT(SettingsPlaces(), ::testing::SizeIs(1));
    EXPECT_TRUE(PlanFirstSave().named_by_environment);
    // Cleared inside the loop so that the second case is decided by its own variable alone.
    unsetenv(c.variable);
  }
}

// An exported WINEPREFIX is where the player runs Wine programs: it is
// looked at first, and the other prefixes still after it.
TEST_F(DiscoveredLocationTest, AnExportedWinePrefixComesFirst) {
  Put(SteamFile(p_.steam), 900);
  const std::string prefix =
      home_.MakePrefix(home_.root() + "/chosen", {"player"});
  // Counted before the export, so the checks below can tell a place that was added from one that
  // was there already.
  const std::size_t discovered = SettingsPlaces().size();
  setenv("WINEPREFIX", prefix.c_str(), 1);
  ASSERT_EQ(SettingsPlaces().size(), discovered + 1);
  EXPECT_EQ(SettingsPlaces().front()[1]->file, LocalFile(prefix));
  // An older file there does not hide the game's latest.
  Put(LocalFile(prefix), 100);
  EXPECT_EQ(ChooseSettingsLocation().path, SteamFile(p_.steam));
  // On a tie it wins, as the place looked at first.
  Put(LocalFile(prefix), 900);
  // Both files are now at 900. Steam's won against 100 a moment ago, so only the position of the
  // exported prefix can turn the result.
  EXPECT_EQ(ChooseSettingsLocation().path, LocalFile(prefix));
  Put(LocalFile(prefix), 1000);
  EXPECT_EQ(ChooseSettingsLocation().path, LocalFile(prefix));
  // A first save goes there when only it holds the game's folder.
  fs::remove(LocalFile(prefix));
  // Only the file is removed from the chosen prefix, while Steam loses the whole folder. That
  // leaves one folder of the game for the first save to find.
  fs::remove_all(fs::path(SteamFile(p_.steam)).parent_path());
  EXPECT_EQ(PlanFirstSave().file, LocalFile(prefix));

  // A Steam prefix exported is listed once.
  setenv("WINEPREFIX", p_.steam.c_str(), 1);
  EXPECT_EQ(SettingsPlaces().size(), discovered);
  // An empty WINEPREFIX is none.
  setenv("WINEPREFIX", "", 1);
  EXPECT_EQ(SettingsPlaces().size(), discovered);
  unsetenv("WINEPREFIX");
}

TEST_F(DiscoveredLocationTest, TheNamedFileIsUsedAndCreatedWhereItIsNamed) {
  Put(SteamFile(p_.steam), 900);
  const std::string named = home_.root() + "/mine/QLM.ini";
  // Only the folder is made. The file has to be absent for the location to be missing and for the
  // save to create it.
  home_.MakeFolder(home_.root() + "/mine");
  SettingsLocation location = ChooseSettingsLocation(named);
  EXPECT_EQ(location.path, named);
  EXPECT_TRUE(location.missing);
  SaveSettings(settings_test::StartUpValues(), location);
  EXPECT_EQ(settings_test::ReadWholeFile(named), settings_test::kFirstSaveText);
  // Chosen again from the same name, because only a new look at the disk can show that the file is
  // there now.
  location = ChooseSettingsLocation(named);
  EXPECT_EQ(location.path, named);
  EXPECT_FALSE(location.missing);
}

TEST_F(DiscoveredLocationTest, ChecksTheNamedFile) {
  const std::string root = home_.root();
  home_.Write(root + "/present.ini", "[Video]\r\n");
  home_.MakeFolder(root + "/folder.ini");
  home_.Write(root + "/plain-file", "");
  fs::create_symlink(root + "/present.ini", root + "/link.ini");
  struct Case {
    std::string named;
    std::string checked;  // empty: an error
    std::string error;
  };
  // A link is returned under its own name, not that of its target. A file that does not exist yet
  // passes as long as its folder does, and the three refusals tell apart a folder in the file's
  // place, a missing parent and a parent that is a file.
  const Case cases[] = {
      {root + "/present.ini", root + "/present.ini", ""},
      {root + "/link.ini", root + "/link.ini", ""},
      {root + "/new.ini", root + "/new.ini", ""},
      {"relative/new.ini", root + "/relative/new.ini", ""},
      {root + "/folder.ini", "",
       "Cannot use " + root + "/folder.ini: it is a folder"},
      {root + "/missing/QLM.ini", "",
       "Cannot use " + root + "/missing/QLM.ini: the folder " + root +
           "/missing does not exist"},
      {root + "/plain-file/QLM.ini", "",
       "Cannot use " + root + "/plain-file/QLM.ini: " + root +
           "/plain-file is no folder"},
  };
  // Without this folder the relative name would be refused for its missing parent, instead of
  // being completed from the working directory.
  home_.MakeFolder(root + "/relative");
  const fs::path old_folder = fs::current_path();
  fs::current_path(root);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.named);
    try {
      EXPECT_EQ(CheckSettingsFile(c.named), c.checked);
      EXPECT_TRUE(c.error.empty());
    } catch (const FileError& error) {
      EXPECT_EQ(std::string(error.what()), c.error);
    }
  }
  fs::current_path(old_folder);
}
#endif  // _WIN32

}  // namespace
}  // namespace qlm
