/*
 * Saves the same values twice, once through the settings commands and once through a window on a
 * fake view, and compares the bytes of the two files. A scenario pairs the arguments with the
 * matching acts on the controls. For each one the starting file is laid out, the commands run
 * through the suite's RunCommands, the result is read, and the same start is laid out again for
 * the window. A second check runs fixed commands on one file and expects it unchanged, also once
 * it is read-only. The folders on disk are the state that ties these steps together, so their
 * order matters.
 */
#include "launcher/settings_commands_test_support.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>

#include "launcher/player_texts_test_support.h"
#include "settings/path_text.h"
#include "settings/portable_test_support.h"

namespace qlm::settings_commands_test {

using settings_test::ReadWholeFile;
using settings_test::WriteWholeFile;

std::string WindowSave(const WindowActions& act, const std::string& saved_path,
                       LauncherOptions options) {
  EventLog log;
  FakeLauncherView view(log);
  FakeLauncherServices services(log);
  // Set on the function's own copy of the options, so a caller's title is overridden while its
  // other options, such as a named settings file, stay in force.
  options.application_title = "quillmoor-launcher";
  Launcher launcher(view, services.services(), options);
  // The view is built before the launcher that needs it, so the link back can only be made here.
  // It has to be there before Start and before `act` works the controls.
  view.set_launcher(&launcher);
  launcher.Start();
  act(launcher, view);
  launcher.OnSave();
  // The last message box has to be the one that reports success. Without this check, a refused
  // save would leave the old file to be compared as if it were new.
  EXPECT_EQ(view.boxes().back().text, player_texts::kSaved);
  return ReadWholeFile(saved_path);
}

// The two halves of a scenario are kept in step by hand. `arguments` may use any accepted
// spelling, while `act` sets the exact text the control would hold: "num 5" on one side is "Num 5"
// with keycode "1073741917" on the other.
std::vector<SaveScenario> SaveScenarios() {
  using S = StartingFile;
  return {
      // Names in any letter case, and a controller button given twice.
      {"first save, every kind of value",
       S::kNone,
       "",
       {"set",        "video-mode", "1920x1080", "set",
        "fullscreen", "on",         "set",       "pause-in-background",
        "on",         "set",        "language",  "deutsch",
        "bind",       "keyboard",   "Left",      "a",
        "bind",       "keyboard",   "Chat",      "num 5",
        "bind",       "controller", "Pause",     "20",
        "bind",       "controller", "Prev page", "0",
        "bind",       "controller", "Select",    "4"},
       [](Launcher&, FakeLauncherView& view) {
         view.SetVideoMode("1920x1080 @ 60Hz");
         view.SetFullscreen(true);
         view.SetPauseInBackground(true);
         view.SetLanguage("Deutsch");
         view.SetKeyName(0, "A");
         // A key is held in two controls, its name and its keycode, so every key binding in these
         // scenarios sets both for the same slot.
         view.SetKeycode(0, "97");
         view.SetKeyName(7, "Num 5");
         view.SetKeycode(7, "1073741917");
         view.SetButtonNumber(10, "20");
         // Slot 8 is the action that the arguments call "Prev page", its caption.
         view.SetButtonNumber(8, "0");
         view.SetButtonNumber(4, "4");
       }},
      {"first save of the defaults",
       S::kNone,
       "",
       {"reset", "keyboard"},
       [](Launcher& launcher, FakeLauncherView&) {
         launcher.OnResetKeyboard();
       }},
      {"a player's file, with a reset after a binding",
       S::kInStorageFolder,
       std::string(kPlayersFile),
       {"bind", "controller", "Left", "5", "set", "fullscreen", "off", "reset",
        "controller", "bind", "keyboard", "Up", "=", "set", "language", "0"},
       [](Launcher& launcher, FakeLauncherView& view) {
         view.SetFullscreen(false);
         // The binding of controller Left to 5 has no counterpart here, because the reset that
         // follows it in the arguments wipes it out. The saves match only if the commands apply
         // their changes in the order given.
         launcher.OnResetController();
         view.SetKeyName(2, "=");
         view.SetKeycode(2, "61");
         view.SetLanguage("English");
       }},
      {"a player's file, keyboard reset",
       S::kInStorageFolder,
       std::string(kPlayersFile),
       {"reset", "keyboard", "set", "video-mode", "800x600"},
       [](Launcher& launcher, FakeLauncherView& view) {
         launcher.OnResetKeyboard();
         view.SetVideoMode("800x600 @ 60Hz");
       }},
      {"a player's file in the QLM folder, both resets",
       S::kInQlmFolder,
       "[Video]\nWindowWidth=1024\nWindowHeight=768\n[Keyboard]\nMap=abc\n"
       "[Mods]\nkeep = this\n[Language]\n5\n",
       {"reset", "keyboard", "bind", "keyboard", "Map", "f1", "set",
        "fullscreen", "off", "reset", "controller", "bind", "controller", "Up",
        "0", "set", "language", "english"},
       [](Launcher& launcher, FakeLauncherView& view) {
         // The reset has to come before Map is set, as in the arguments; the other way round it
         // would put the default back over F1.
         launcher.OnResetKeyboard();
         view.SetKeyName(9, "F1");
         view.SetKeycode(9, "1073741882");
         view.SetFullscreen(false);
         launcher.OnResetController();
         view.SetButtonNumber(2, "0");
         view.SetLanguage("English");
       }},
  };
}

std::string SettingsCommandsFolderTest::PutStartingFile(
    StartingFile starting_file, const std::string& text) const {
  // Whole folders go, so that no folder left by an earlier scenario changes
  // where the file is looked for.
  std::filesystem::remove_all(settings_test::PathOf(Folder1()));
  std::filesystem::remove_all(settings_test::PathOf(Folder2()));
  // The path returned is the one a save will write, which for kNone names a file that does not
  // exist yet.
  switch (starting_file) {
    case StartingFile::kNone:
      MakeFolder(Folder2());
      return File2();
    case StartingFile::kInStorageFolder:
      MakeFolder(Folder1());
      WriteWholeFile(File1(), text);
      return File1();
    case StartingFile::kInQlmFolder:
      MakeFolder(Folder2());
      WriteWholeFile(File2(), text);
      return File2();
  }
  // Reached only for a value outside the enumerators, as every case above returns.
  ADD_FAILURE() << "no such starting file";
  return {};
}

std::string SettingsCommandsFolderTest::ProgramOutputPath() const {
  return JoinPath(root(), "out.txt");
}

std::string SettingsCommandsFolderTest::ProgramErrorPath() const {
  return JoinPath(root(), "err.txt");
}

// The program must have exited before this is called, or the files may not hold its full output
// yet.
CommandOutcome SettingsCommandsFolderTest::ProgramAnswer(
    int exit_status) const {
  return {exit_status, ReadWholeFile(ProgramOutputPath()),
          ReadWholeFile(ProgramErrorPath())};
}

void SettingsCommandsFolderTest::ExpectEveryScenarioSavesAsTheWindowDoes() {
  for (const SaveScenario& scenario : SaveScenarios()) {
    SCOPED_TRACE(scenario.name);
    const std::string saved_path =
        PutStartingFile(scenario.starting_file, scenario.starting_text);
    const CommandOutcome outcome = RunCommands(scenario.arguments);
    EXPECT_EQ(outcome.exit_status, 0) << outcome.err;
    EXPECT_EQ(outcome.err, "");
    EXPECT_EQ(outcome.out, "Saved " + saved_path + "\n");
    // Read now, because laying out the start again deletes both folders and this file with them.
    const std::string by_commands = ReadWholeFile(saved_path);

    // The window must find what the commands found; otherwise it would start from their save.
    PutStartingFile(scenario.starting_file, scenario.starting_text);
    EXPECT_EQ(by_commands, WindowSave(scenario.act, saved_path));
  }
}

void SettingsCommandsFolderTest::ExpectAnswersAsDocumented() {
  using ::testing::HasSubstr;
  const std::string file = PutStartingFile(StartingFile::kInStorageFolder,
                                           std::string(kFullscreenOnFile));
  struct Case {
    std::vector<std::string> arguments;
    int exit_status;
    ::testing::Matcher<const std::string&> out;
    std::string err;
  };
  const Case cases[] = {
      {{"show"},
       0,
       ::testing::StartsWith("file: " + file +
                             "\nvideo-mode: 800x600 @ 60Hz\n"
                             "fullscreen: on\n"),
       ""},
      {{"show", "--json"}, 0, HasSubstr("\"fullscreen\": true,\n"), ""},
      {{"--dry-run", "set", "fullscreen", "off"},
       0,
       HasSubstr("Fullscreen = 0\r\n"),
       ""},
      {{"set", "fullscreen", "perhaps"},
       2,
       ::testing::IsEmpty(),
       "quillmoor-launcher: 'fullscreen' takes on or off, not 'perhaps'\n"},
      {{"--help"}, 0, HasSubstr("bind keyboard ACTION KEY"), ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.arguments));
    const CommandOutcome outcome = RunCommands(c.arguments);
    EXPECT_EQ(outcome.exit_status, c.exit_status) << outcome.err;
    EXPECT_THAT(outcome.out, c.out);
    EXPECT_EQ(outcome.err, c.err);
    // Holds for the dry run too, which prints Fullscreen = 0 while the file keeps its 1.
    EXPECT_EQ(ReadWholeFile(file), kFullscreenOnFile);
  }

  // A read-only file is refused by the save, as in the window. Read-only is
  // the file's attribute on Windows and its mode bits elsewhere; the
  // library sets whichever the system has.
  namespace fs = std::filesystem;
  const fs::path path = settings_test::PathOf(file);
  fs::permissions(
      path,
      fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
      fs::perm_options::remove);
  // The answer is kept and judged only after the file has been made writable again.
  const CommandOutcome refused = RunCommands({"set", "fullscreen", "off"});
  // Writable again: Windows deletes no read-only file with the folder.
  fs::permissions(path, fs::perms::owner_write, fs::perm_options::add);
  EXPECT_EQ(refused.exit_status, 1);
  EXPECT_EQ(refused.err,
            "quillmoor-launcher: Unable to write to " + file + "\n");
  EXPECT_EQ(ReadWholeFile(file), kFullscreenOnFile);
}

}  // namespace qlm::settings_commands_test
