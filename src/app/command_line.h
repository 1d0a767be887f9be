// The launcher's command line: start the window (on the settings file found,
// or on one the player names), or answer without a window. Toolkit-free; the
// toolkit never sees the arguments.
#ifndef QLM_APP_COMMAND_LINE_H_
#define QLM_APP_COMMAND_LINE_H_

#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "settings/settings_location.h"

namespace qlm {

enum class CommandAction {
  kStartWindow,
  kListSettingsFiles,
  kHelp,
  kVersion,
  kUsageError,
};

struct CommandLine {
  CommandAction action = CommandAction::kStartWindow;
  std::string settings_file;  // --settings-file FILE, as given
  std::string error;          // what was wrong, for kUsageError
};

// Reads the arguments after the program's name. Exactly one of these forms
// is accepted: nothing; --settings-file FILE (or --settings-file=FILE);
// --list-settings-files; --help (or -h); --version. A "--" ends the
// options: whatever follows it is no option, and, since the launcher takes
// no other arguments, a usage error. Anything else is a usage error.
CommandLine ParseCommandLine(std::span<const std::string_view> arguments);

// The listing of --list-settings-files: every candidate in the order it is
// looked at, whether it exists and when it was modified (local time), and
// marks for the file start-up uses (*) or, when there is none, the file the
// first save creates (+).
std::string SettingsSearchText(const SettingsSearch& search);

// What to do with the command line of `argc` and `argv`: either an exit
// status to end with now, after writing `out` to standard output and `err`
// to standard error, or nothing, and the window starts on `settings_file`
// (checked and made absolute; empty: the file is looked for). A usage error
// ends with status 2, a named file that cannot be used with 1. The texts
// are handed back rather than written, so that the program needs no C++
// streams (whose set-up every start would pay).
struct StartDecision {
  std::optional<int> exit_status;
  std::string settings_file;
  std::string out;
  std::string err;
};
StartDecision DecideStart(int argc, const char* const* argv);

}  // namespace qlm

#endif  // QLM_APP_COMMAND_LINE_H_
