// The launcher's command line: start the window (on the settings file found,
// or on one the player names), run the settings commands (show, set, bind,
// reset) without a window, or answer an option. Toolkit-free, and the same
// on every system; the toolkit never sees the arguments.
#ifndef QLM_LAUNCHER_COMMAND_LINE_H_
#define QLM_LAUNCHER_COMMAND_LINE_H_

#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "launcher/settings_commands.h"
#include "settings/settings_location.h"

namespace qlm {

enum class CommandAction {
  kStartWindow,
  kListSettingsFiles,
  kHelp,
  kVersion,
  kSettings,  // show, or changes to save
  kUsageError,
};

struct CommandLine {
  CommandAction action = CommandAction::kStartWindow;
  std::string error;  // what was wrong, for kUsageError: one line
  // --settings-file FILE, as given, for every action; and, for kSettings,
  // what to show or change.
  SettingsCommand settings;
};

// Reads the arguments after the program's name. These forms are accepted:
//   [--settings-file FILE]                       the window
//   [--settings-file FILE] show [--json]
//   [--settings-file FILE] [--dry-run] CHANGE...  (ReadChange)
//   --list-settings-files | --help | -h | --version   each alone
// --settings-file=FILE is the same as --settings-file FILE; the options
// --settings-file, --dry-run and --json may stand anywhere between the
// commands. A "--" ends the options: every argument after it is read as a
// command or a command's value. Anything else is a usage error.
CommandLine ParseCommandLine(std::span<const std::string_view> arguments);

// The text of --help.
std::string_view HelpText();

// The listing of --list-settings-files: every candidate in the order it is
// looked at, whether it exists and when it was modified (local time), and
// marks for the file start-up uses (*) or, when there is none, the file the
// first save creates (+).
std::string SettingsSearchText(const SettingsSearch& search);

// What to do with the command line of `argc` and `argv` (UTF-8): either an
// exit status to end with now, after writing `out` to standard output and
// `err` to standard error, or nothing, and the window starts on
// `settings_file` (checked and made absolute; empty: the file is looked
// for). The settings commands run here. A usage error ends with status 2, a
// file that cannot be used, read or written with 1; either way `err` is one
// line. The texts are handed back rather than written, so that the program
// needs no C++ streams (whose set-up every start would pay) and each system
// writes them its own way.
struct StartDecision {
  std::optional<int> exit_status;
  std::string settings_file;
  std::string out;
  std::string err;
};
StartDecision DecideStart(int argc, const char* const* argv);
// The same for the arguments after the program's name.
StartDecision DecideStart(std::span<const std::string_view> arguments);

}  // namespace qlm

#endif  // QLM_LAUNCHER_COMMAND_LINE_H_
