// For the tests that hold the settings commands against the window: what
// the window's own save writes for values set on its controls, and the
// scenarios that set the same values both ways, on a folder test that runs
// them over any way of starting the commands (in the test's own process, or
// the program itself as Linux or Windows starts it).
#ifndef QLM_LAUNCHER_SETTINGS_COMMANDS_TEST_SUPPORT_H_
#define QLM_LAUNCHER_SETTINGS_COMMANDS_TEST_SUPPORT_H_

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "launcher/fake_launcher_view.h"
#include "launcher/launcher.h"
#include "launcher/settings_commands.h"
#include "settings/settings_test_support.h"

namespace qlm::settings_commands_test {

// Acts on the controls of a window started in memory.
using WindowActions = std::function<void(Launcher&, FakeLauncherView&)>;

// The bytes of `saved_path` after a window, started with `options` (its
// title set to the program's) on the files as they are now, had `act` done
// on its controls and saved; a failing expectation unless the save
// succeeded.
std::string WindowSave(const WindowActions& act, const std::string& saved_path,
                       LauncherOptions options = {});

// A file with the game's own lines, lines the launcher does not own, LF line
// ends and a language, as a player's file may hold them.
inline constexpr std::string_view kPlayersFile =
    "; written by hand\n"
    "[Video]\n"
    "WindowWidth=1280\n"
    "WindowHeight=720\n"
    "Fullscreen = 1\n"
    "[Keyboard]\n"
    "Left=97\n"
    "Cancel=abc\n"
    "[Mods]\n"
    "enabled = yes\n"
    "[Language]\n"
    "2\n";

// A file in the Windows line ends with one value the commands show.
inline constexpr std::string_view kFullscreenOnFile =
    "[Video]\r\nFullscreen=1\r\n";

// The settings file that a scenario's commands and window both start on.
enum class StartingFile {
  kNone,             // none yet: the first save makes the QLM folder's
  kInStorageFolder,  // the storage folder's, the first one looked for
  kInQlmFolder,      // the QLM folder's, found where the other is missing
};

// Command-line arguments, and the same values set on the window's controls.
struct SaveScenario {
  std::string name;
  StartingFile starting_file;
  std::string starting_text;  // the file's bytes, unless kNone
  std::vector<std::string> arguments;
  WindowActions act;
};

// Every kind of value, into a first save and into players' files with lines
// of their own, resets among the changes.
std::vector<SaveScenario> SaveScenarios();

// A fresh settings folder, for a suite that says how it starts the
// commands.
class SettingsCommandsFolderTest : public settings_test::SettingsFolderTest {
 protected:
  // Starts the settings commands with `arguments` (the program's name not
  // among them) in the suite's own way, and waits for their answer.
  virtual CommandOutcome RunCommands(
      const std::vector<std::string>& arguments) = 0;

  // For each of SaveScenarios(), on the files as it starts: the commands
  // succeed with "Saved <path>" and nothing else, and the file they save
  // holds byte for byte what the window saves.
  void ExpectEveryScenarioSavesAsTheWindowDoes();

  // On File1() made to hold kFullscreenOnFile: the commands show the file as
  // text and as JSON, print a dry run's save, refuse a value that is not one
  // with status 2 and print their help, each with its documented output and
  // exit status, and leave the file as it was; made read-only, the file is
  // refused by a save with status 1 and left as it was. The file is
  // writable again at the end.
  void ExpectAnswersAsDocumented();

  // Removes both folders with their files and makes the one `starting_file`
  // names, with `text` in its file. Returns the path that a save then writes.
  std::string PutStartingFile(StartingFile starting_file,
                              const std::string& text) const;

  // For a suite that runs the program itself: the files of the test's folder
  // that take its standard output and error, and its answer once it exited
  // with `exit_status`, its output and error read back from them.
  std::string ProgramOutputPath() const;
  std::string ProgramErrorPath() const;
  CommandOutcome ProgramAnswer(int exit_status) const;
};

}  // namespace qlm::settings_commands_test

#endif  // QLM_LAUNCHER_SETTINGS_COMMANDS_TEST_SUPPORT_H_
