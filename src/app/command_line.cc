/*
 * Turns the program's arguments into a decision for the caller to carry out. DecideStart drops the
 * program's name, ParseCommandLine reads the rest into a CommandLine, and a switch on its action
 * fills a StartDecision with texts and an exit status, or with the settings file to start on.
 * Parsing touches no files: a named file is checked, or the search described, only once the whole
 * line has been accepted.
 */
#include "app/command_line.h"

#include <algorithm>
#include <ctime>
#include <vector>

#include "settings/file_error.h"

namespace qlm {
namespace {

constexpr std::string_view kProgram = "quillmoor-launcher";
constexpr std::string_view kSettingsFileOption = "--settings-file";

constexpr std::string_view kUsage =
    "Usage: quillmoor-launcher [--settings-file FILE | --list-settings-files"
    " | --help | --version] [--]\n";

constexpr std::string_view kHelp =
    "Usage: quillmoor-launcher [OPTION]\n"
    "Edit the settings of the game Quillmoor (its file QLM.ini) in a window.\n"
    "\n"
    "  --settings-file FILE   edit FILE instead of the settings file found;\n"
    "                         the first save creates it when it is missing\n"
    "                         (its folder must exist)\n"
    "  --list-settings-files  print every place the settings file is looked\n"
    "                         for, in order, with the time each file found\n"
    "                         was modified, mark the one used, and exit\n"
    "  -h, --help             print this help and exit\n"
    "      --version          print the version and exit\n"
    "  --                     end of the options\n"
    "\n"
    "Without an option the launcher reads QLM.ini from the folders that the\n"
    "variables ProgramData and LocalAppData name, or else from the Wine\n"
    "prefix $WINEPREFIX and the Wine prefixes of Steam (Proton), Lutris,\n"
    "Heroic and Bottles and from ~/.wine, taking the file the game wrote\n"
    "last.\n";

CommandLine UsageError(std::string error) {
  return CommandLine{CommandAction::kUsageError, {}, std::move(error)};
}

}  // namespace

CommandLine ParseCommandLine(std::span<const std::string_view> arguments) {
  CommandLine command;
  bool chosen = false;       // one form has been read
  bool options_end = false;  // "--" was read: no more options
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    const std::string_view argument = arguments[i];
    // Only the first "--" ends the options; a second one falls through and is refused as an
    // unexpected argument.
    if (!options_end && argument == "--") {
      options_end = true;
      continue;
    }
    const bool option = !options_end && argument.starts_with('-');
    // Once a form has been read, whatever follows is refused unread, so "--help --version" fails
    // on "--version" and a second file cannot replace the first.
    if (chosen || !option) {
      return UsageError("unexpected argument '" + std::string(argument) + "'");
    }
    chosen = true;
    if (argument == kSettingsFileOption) {
      // An empty name must be refused here, because DecideStart takes an empty settings_file to
      // mean that no file was named.
      if (i + 1 == arguments.size() || arguments[i + 1].empty()) {
        return UsageError("option '--settings-file' needs a file");
      }
      // The next argument is taken as it stands, even with a leading dash: "--settings-file
      // --help" names a file "--help". The increment keeps the loop from reading it again as an
      // option.
      command.settings_file = arguments[++i];
    } else if (argument.starts_with(std::string(kSettingsFileOption) + "=")) {
      command.settings_file = argument.substr(kSettingsFileOption.size() + 1);
      if (command.settings_file.empty()) {
        return UsageError("option '--settings-file' needs a file");
      }
    } else if (argument == "--list-settings-files") {
      command.action = CommandAction::kListSettingsFiles;
    } else if (argument == "--help" || argument == "-h") {
      command.action = CommandAction::kHelp;
    } else if (argument == "--version") {
      command.action = CommandAction::kVersion;
    } else {
      return UsageError("unknown option '" + std::string(argument) + "'");
    }
  }
  return command;
}

// A file's modification time as the player's clock shows it.
static std::string FileTimeText(const files::FileTime& time) {
  const std::time_t seconds = static_cast<std::time_t>(time.seconds);
  std::tm local{};
  char text[64];
  // The usual text is 19 characters long. A time that has no local calendar form is still shown,
  // as its raw count of seconds.
  if (localtime_r(&seconds, &local) == nullptr ||
      std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &local) == 0) {
    return std::to_string(time.seconds) + " s after 1970";
  }
  return text;
}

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
  // Stays false when no candidate is spelled exactly like the first save's path; that path then
  // gets a line of its own, so that the "+" in the legend has a line to refer to.
  bool first_save_listed = false;
  int found = 0;
  for (const SettingsSearch::Entry& entry : search.candidates) {
    char mark = ' ';
    // The two marks exclude each other: "*" needs a chosen file and "+" needs there to be none,
    // which matches the single legend written at the end.
    if (!search.chosen.empty() && entry.file == search.chosen) {
      mark = '*';
    } else if (search.chosen.empty() && !first_save.empty() &&
               entry.file == first_save) {
      mark = '+';
      first_save_listed = true;
    }
    found += entry.exists ? 1 : 0;
    add_line(mark, entry);
  }
  // A first save in a prefix listed under another name (a link to it).
  if (search.chosen.empty() && !first_save.empty() && !first_save_listed) {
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
  // With argc 0 the minimum is 0 and the list is empty, where a fixed step of 1 would start past
  // the end. The views point into argv, which must outlive them.
  const std::vector<std::string_view> arguments(argv + std::min(argc, 1),
                                                argv + argc);
  const CommandLine command = ParseCommandLine(arguments);
  StartDecision decision;
  switch (command.action) {
    case CommandAction::kStartWindow:
      // Returning with exit_status unset is what lets the window start; the shared status 0 below
      // is only for the actions that break.
      if (command.settings_file.empty()) return decision;
      try {
        decision.settings_file = CheckSettingsFile(command.settings_file);
      } catch (const FileError& error) {
        // When the check throws, settings_file is still empty, and the status of 1 ends the
        // program before any window.
        decision.err = std::string(kProgram) + ": " + error.what() + "\n";
        decision.exit_status = 1;
      }
      return decision;
    case CommandAction::kListSettingsFiles:
      decision.out = SettingsSearchText(DescribeSettingsSearch());
      break;
    case CommandAction::kHelp:
      decision.out = kHelp;
      break;
    case CommandAction::kVersion:
      decision.out = std::string(kProgram) + " " + QLM_VERSION + "\n";
      break;
    case CommandAction::kUsageError:
      decision.err = std::string(kProgram) + ": " + command.error + "\n" +
                     std::string(kUsage) + "Try '" + std::string(kProgram) +
                     " --help' for more.\n";
      decision.exit_status = 2;
      return decision;
  }
  decision.exit_status = 0;
  return decision;
}

}  // namespace qlm
