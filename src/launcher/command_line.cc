/*
 * Turns the command line into one decision for the program's start: open the window, or end with
 * texts to print and an exit status. DecideStart drops the program's name, ParseCommandLine
 * reduces the words to one action with its settings, and DecideStart then carries that action out.
 * Wrong usage travels as an error text inside the result rather than as an exception, and all
 * output is handed back to the caller as text.
 */
#include "launcher/command_line.h"

#include <algorithm>
#include <ctime>
#include <vector>

#include "settings/file_error.h"

namespace qlm {
namespace {

constexpr std::string_view kSettingsFileOption = "--settings-file";

// The literals join into one text, and the #ifdef picks its last paragraph, so each branch has to
// end with the semicolon. The exit statuses named here are those DecideStart sets and must change
// together with it.
constexpr std::string_view kHelp =
    "Usage: quillmoor-launcher [--settings-file FILE]\n"
    "       quillmoor-launcher [--settings-file FILE] show [--json]\n"
    "       quillmoor-launcher [--settings-file FILE] [--dry-run] CHANGE...\n"
    "       quillmoor-launcher --list-settings-files | --help | --version\n"
    "Edit the settings of the game Quillmoor (its file QLM.ini) in a window,\n"
    "or from the command line with the commands below.\n"
    "\n"
    "Commands (several changes are saved together, in one save):\n"
    "  show [--json]                   print every setting, one a line, or\n"
    "                                  as one JSON object\n"
    "  set video-mode WIDTHxHEIGHT     one of the window's video modes\n"
    "  set fullscreen on|off\n"
    "  set pause-in-background on|off\n"
    "  set language NAME|0-6           English, Francais, Italiano, Deutsch,\n"
    "                                  Espanol, Portugues, Russian\n"
    "  bind keyboard ACTION KEY        KEY: a key name as the window shows\n"
    "                                  it, in any letter case, or a keycode;\n"
    "                                  a single digit is that digit's key\n"
    "  bind controller ACTION 0-20\n"
    "  reset keyboard|controller       the default bindings of one column\n"
    "ACTION: Left, Right, Up, Down, Select, Cancel, Menu, Chat (or Change),\n"
    "Zoom (or \"Prev page\"), Map, Pause.\n"
    "\n"
    "Examples:\n"
    "  quillmoor-launcher show\n"
    "  quillmoor-launcher show --json\n"
    "  quillmoor-launcher set video-mode 1920x1080\n"
    "  quillmoor-launcher set fullscreen on set language Deutsch\n"
    "  quillmoor-launcher set pause-in-background off\n"
    "  quillmoor-launcher bind keyboard Left A\n"
    "  quillmoor-launcher bind keyboard Chat \"Num 5\"\n"
    "  quillmoor-launcher bind controller Select 0\n"
    "  quillmoor-launcher reset controller\n"
    "  quillmoor-launcher --dry-run reset keyboard\n"
    "\n"
    "Options:\n"
    "  --settings-file FILE   use FILE instead of the settings file found;\n"
    "                         the first save creates it when it is missing\n"
    "                         (its folder must exist)\n"
    "  --dry-run              print the file the changes would write, and\n"
    "                         change nothing\n"
    "  --list-settings-files  print every place the settings file is looked\n"
    "                         for, in order, with the time each file found\n"
    "                         was modified, mark the one used, and exit\n"
    "  -h, --help             print this help and exit\n"
    "      --version          print the version and exit\n"
    "  --                     end of the options: what follows is read as\n"
    "                         commands\n"
    "\n"
    "Exit status: 0 done; 1 the settings file cannot be read or written;\n"
    "2 a wrong command or value.\n"
    "\n"
#ifdef _WIN32
    "Without --settings-file the launcher uses QLM.ini in the folder\n"
    "%ProgramData%\\Steam\\RLD!\\604829\\storage, or else in\n"
    "%LocalAppData%\\QLM.\n";
#else
    "Without --settings-file the launcher reads QLM.ini from the folders that\n"
    "the variables ProgramData and LocalAppData name, or else from the Wine\n"
    "prefix $WINEPREFIX and the Wine prefixes of Steam (Proton), Lutris,\n"
    "Heroic and Bottles and from ~/.wine, taking the file the game wrote\n"
    "last.\n";
#endif

constexpr std::string_view kSeeHelp = "; see 'quillmoor-launcher --help'";

// Starts from a fresh CommandLine, so settings read before the mistake are dropped and cannot be
// acted on.
CommandLine UsageError(std::string error) {
  CommandLine command;
  command.action = CommandAction::kUsageError;
  command.error = std::move(error);
  return command;
}

// ParseCommandLine tells these options apart in a chain that ends in kHelp: an option added here
// without a branch there would print the help.
bool IsAloneOption(std::string_view argument) {
  return argument == "--list-settings-files" || argument == "--help" ||
         argument == "-h" || argument == "--version";
}

}  // namespace

std::string_view HelpText() { return kHelp; }

// Reads from left to right, then checks the combinations. For "--dry-run set fullscreen on" the
// option moves `at` to 1 and ReadChange gets the words from "set" on; the words it reports as used
// are skipped, and the next round starts after them. The first mistake ends the reading.
CommandLine ParseCommandLine(std::span<const std::string_view> arguments) {
  CommandLine command;
  if (arguments.empty()) return command;
  const std::string_view first = arguments[0];
  // Only the first word is tested here; the same option further on is refused inside the loop.
  if (IsAloneOption(first)) {
    if (arguments.size() > 1) {
      return UsageError("unexpected argument '" + std::string(arguments[1]) +
                        "'");
    }
    command.action = first == "--list-settings-files"
                         ? CommandAction::kListSettingsFiles
                     : first == "--version" ? CommandAction::kVersion
                                            : CommandAction::kHelp;
    return command;
  }
  SettingsCommand& settings = command.settings;
  bool options_end = false;  // "--" was read: what follows is no option
  // The header does not advance `at`, because options and changes take different numbers of words;
  // each branch must move it on or return, or the loop would not end.
  for (std::size_t at = 0; at < arguments.size();) {
    const std::string_view argument = arguments[at];
    // Unset means that this round read no settings file option, while a set but empty value means
    // its file is missing; the check at the end of the round needs the difference.
    std::optional<std::string_view> settings_file;
    // After "--" a word with a leading hyphen is tested as a command instead, a second "--"
    // included.
    const bool option = !options_end && argument.starts_with('-');
    if (option && argument == "--") {
      options_end = true;
      ++at;
      continue;
    }
    if (option) {
      if (argument == kSettingsFileOption) {
        // As the last word the option has no value: the empty text is refused below, before the
        // step of two past the end matters.
        settings_file = at + 1 < arguments.size() ? arguments[at + 1] : "";
        at += 2;
      } else if (argument.starts_with(std::string(kSettingsFileOption) + "=")) {
        // The option is 15 characters long, so the file begins at index 16, after the "=".
        // "--settings-file=" leaves an empty text, which is refused like a missing word.
        settings_file = argument.substr(kSettingsFileOption.size() + 1);
        ++at;
      } else if (argument == "--dry-run") {
        settings.dry_run = true;
        ++at;
      } else if (argument == "--json") {
        settings.json = true;
        ++at;
      } else if (IsAloneOption(argument)) {
        return UsageError("option '" + std::string(argument) +
                          "' stands alone, without other arguments");
      } else {
        return UsageError("unknown option '" + std::string(argument) + "'" +
                          std::string(kSeeHelp));
      }
    } else if (IsShowVerb(argument)) {
      if (settings.show) return UsageError("'show' is given twice");
      settings.show = true;
      ++at;
    } else if (IsChangeVerb(argument)) {
      // ReadChange gets all the remaining words and reports how many it used, so a value is not
      // tested as an option or a command here.
      ChangeReading reading = ReadChange(arguments.subspan(at));
      if (!reading.change) return UsageError(std::move(reading.error));
      settings.changes.push_back(std::move(*reading.change));
      at += reading.used;
    } else {
      return UsageError("unknown command '" + std::string(argument) +
                        "'; accepted: show, set, bind, reset" +
                        std::string(kSeeHelp));
    }
    if (settings_file) {
      if (settings_file->empty()) {
        return UsageError("option '--settings-file' needs a file");
      }
      // An empty file is refused above: one already set was given before.
      if (!settings.settings_file.empty()) {
        return UsageError("option '--settings-file' is given twice");
      }
      settings.settings_file = *settings_file;
    }
  }
  // These checks wait until all words are read, because options and commands may come in any
  // order: "--json show" and "show --json" are both accepted.
  if (settings.show && !settings.changes.empty()) {
    return UsageError(
        "'show' cannot be combined with changes: run it after them");
  }
  if (settings.json && !settings.show) {
    return UsageError("option '--json' goes with 'show'");
  }
  // Since 'show' excludes changes, this also refuses "show --dry-run".
  if (settings.dry_run && settings.changes.empty()) {
    return UsageError("option '--dry-run' needs a change (set, bind or reset)");
  }
  // With only a settings file given, the action keeps its initial value and DecideStart opens the
  // window on that file.
  if (settings.show || !settings.changes.empty()) {
    command.action = CommandAction::kSettings;
  }
  return command;
}

namespace {

// A file's modification time as the player's clock shows it.
std::string FileTimeText(const files::FileTime& time) {
  const std::time_t seconds = static_cast<std::time_t>(time.seconds);
  std::tm local{};
#ifdef _WIN32
  // This function takes the result first and returns zero on success; localtime_r takes the time
  // first and returns null on failure.
  const bool converted = localtime_s(&local, &seconds) == 0;
#else
  const bool converted = localtime_r(&seconds, &local) != nullptr;
#endif
  char text[64];
  // When strftime returns 0 the contents of `text` are unspecified, so the buffer must not be used
  // and the plain count of seconds is given instead.
  if (!converted ||
      std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &local) == 0) {
    return std::to_string(time.seconds) + " s after 1970";
  }
  return text;
}

}  // namespace

// Lists the candidates in the order of the search, one a line, and ends with a legend for the mark
// used. "*" stands for a chosen file and "+" for the file a first save would create; "+" appears
// only when nothing is chosen, so the two never occur together.
std::string SettingsSearchText(const SettingsSearch& search) {
  std::string text = "Where QLM.ini is looked for, in order:\n";
  const std::string& first_save = search.first_save.file;
  auto add_line = [&text](char mark, const SettingsSearch::Entry& entry) {
    text += mark;
    text += entry.exists ? " found  " : " absent ";
    text += entry.file;
    if (entry.exists) {
      text += "  (modified " + FileTimeText(entry.modified) + ")";
    }
    text += '\n';
  };
  // Set once a candidate line carries the "+", so that the first save is not listed a second time
  // after the loop.
  bool first_save_listed = false;
  int found = 0;
  for (const SettingsSearch::Entry& entry : search.candidates) {
    char mark = ' ';
    if (!search.chosen.empty() && entry.file == search.chosen) {
      mark = '*';
    } else if (search.chosen.empty() && !first_save.empty() &&
               entry.file == first_save) {
      mark = '+';
      first_save_listed = true;
    }
    // Counts the chosen file too: with one file found there was nothing to compare, and the legend
    // leaves out the remark on the time.
    found += entry.exists ? 1 : 0;
    add_line(mark, entry);
  }
  // A first save in a prefix listed under another name (a link to it).
  if (search.chosen.empty() && !first_save.empty() && !first_save_listed) {
    // The entry is marked as absent, so its empty time is never printed.
    add_line('+', SettingsSearch::Entry{first_save, false, {}});
  }
  if (!search.chosen.empty()) {
    text += found > 1 ? "* the file the launcher uses: of those found, the one "
                        "modified last\n"
                      : "* the file the launcher uses\n";
  } else if (!first_save.empty()) {
    text +=
        "No settings file found. + the file the first \"Save options\" "
        "creates\n";
  } else {
    text +=
        "No settings file found, and the first \"Save options\" cannot "
        "create one: Quillmoor has not made its settings folder in any of "
        "these places yet. Start Quillmoor once and close it, or name a file "
        "with --settings-file FILE.\n";
  }
  return text;
}

StartDecision DecideStart(int argc, const char* const* argv) {
  // Skips the program's name but copes with an argc of 0, where the range is empty: argc 3 gives
  // two arguments, argc 1 or 0 none. The views point into argv, which must outlive the call.
  const std::vector<std::string_view> arguments(argv + std::min(argc, 1),
                                                argv + argc);
  return DecideStart(arguments);
}

// Cases that return set their own exit status or, for the window, leave it as constructed unless
// the file is refused. Cases that break have only filled in their output and share the status 0 at
// the end.
StartDecision DecideStart(std::span<const std::string_view> arguments) {
  const CommandLine command = ParseCommandLine(arguments);
  StartDecision decision;
  switch (command.action) {
    case CommandAction::kStartWindow:
      if (command.settings.settings_file.empty()) return decision;
      // The named file is checked before any window opens, so a FileError becomes a message and
      // status 1; other exceptions pass on to the caller.
      try {
        decision.settings_file =
            CheckSettingsFile(command.settings.settings_file);
      } catch (const FileError& error) {
        decision.err = std::string(kProgramName) + ": " + error.what() + "\n";
        decision.exit_status = 1;
      }
      return decision;
    case CommandAction::kSettings: {
      // The outcome brings its own status, so this case must return rather than break, or a failed
      // save would end with 0.
      CommandOutcome outcome = RunSettingsCommand(command.settings);
      decision.exit_status = outcome.exit_status;
      decision.out = std::move(outcome.out);
      decision.err = std::move(outcome.err);
      return decision;
    }
    case CommandAction::kListSettingsFiles:
      decision.out = SettingsSearchText(DescribeSettingsSearch());
      break;
    case CommandAction::kHelp:
      decision.out = kHelp;
      break;
    case CommandAction::kVersion:
      decision.out = std::string(kProgramName) + " " + QLM_VERSION + "\n";
      break;
    case CommandAction::kUsageError:
      decision.err = std::string(kProgramName) + ": " + command.error + "\n";
      decision.exit_status = 2;
      return decision;
  }
  decision.exit_status = 0;
  return decision;
}

}  // namespace qlm
