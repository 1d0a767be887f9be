#include "app/command_line.h"

#include <algorithm>
#include <vector>

#include "settings/file_error.h"

namespace qlm {
namespace {

constexpr std::string_view kProgram = "quillmoor-launcher";
constexpr std::string_view kSettingsFileOption = "--settings-file";

constexpr std::string_view kUsage =
    "Usage: quillmoor-launcher [--settings-file FILE | --list-settings-files"
    " | --help | --version]\n";

constexpr std::string_view kHelp =
    "Usage: quillmoor-launcher [OPTION]\n"
    "Edit the settings of the game Quillmoor (its file QLM.ini) in a window.\n"
    "\n"
    "  --settings-file FILE   edit FILE instead of the settings file found;\n"
    "                         the first save creates it when it is missing\n"
    "                         (its folder must exist)\n"
    "  --list-settings-files  print every place the settings file is looked\n"
    "                         for, in order, mark the one used, and exit\n"
    "  -h, --help             print this help and exit\n"
    "      --version          print the version and exit\n"
    "\n"
    "Without an option the launcher reads QLM.ini from the folders that the\n"
    "variables ProgramData and LocalAppData name, or else from the Wine\n"
    "prefix $WINEPREFIX, or else from the Wine prefixes of Steam (Proton),\n"
    "Lutris, Heroic and Bottles and from ~/.wine, taking the file the game\n"
    "wrote last.\n";

CommandLine UsageError(std::string error) {
  return CommandLine{CommandAction::kUsageError, {}, std::move(error)};
}

}  // namespace

CommandLine ParseCommandLine(std::span<const std::string_view> arguments) {
  if (arguments.empty()) return {};
  const std::string_view first = arguments[0];
  std::size_t used = 1;
  CommandLine command;
  if (first == kSettingsFileOption) {
    if (arguments.size() < 2) {
      return UsageError("option '--settings-file' needs a file");
    }
    command.settings_file = arguments[1];
    used = 2;
  } else if (first.starts_with(std::string(kSettingsFileOption) + "=")) {
    command.settings_file = first.substr(kSettingsFileOption.size() + 1);
  } else if (first == "--list-settings-files") {
    command.action = CommandAction::kListSettingsFiles;
  } else if (first == "--help" || first == "-h") {
    command.action = CommandAction::kHelp;
  } else if (first == "--version") {
    command.action = CommandAction::kVersion;
  } else if (first.starts_with('-')) {
    return UsageError("unknown option '" + std::string(first) + "'");
  } else {
    return UsageError("unexpected argument '" + std::string(first) + "'");
  }
  if (command.action == CommandAction::kStartWindow &&
      command.settings_file.empty()) {
    return UsageError("option '--settings-file' needs a file");
  }
  if (arguments.size() > used) {
    return UsageError("unexpected argument '" + std::string(arguments[used]) +
                      "'");
  }
  return command;
}

std::string SettingsSearchText(const SettingsSearch& search) {
  std::string text = "Where QLM.ini is looked for, in order:\n";
  auto add_line = [&text](char mark, bool exists, const std::string& file) {
    text += mark;
    text += exists ? " found  " : " absent ";
    text += file;
    text += '\n';
  };
  bool first_save_listed = false;
  int found = 0;
  for (const SettingsSearch::Entry& entry : search.candidates) {
    char mark = ' ';
    if (!search.chosen.empty() && entry.file == search.chosen) {
      mark = '*';
    } else if (!search.first_save.empty() && entry.file == search.first_save) {
      mark = '+';
      first_save_listed = true;
    }
    found += entry.exists ? 1 : 0;
    add_line(mark, entry.exists, entry.file);
  }
  // A first save in ~/.wine when that is only a link to a prefix listed
  // under its other name.
  if (!search.first_save.empty() && !first_save_listed) {
    add_line('+', false, search.first_save);
  }
  if (!search.chosen.empty()) {
    text += found > 1 ? "* the file the launcher uses: of those found, the one "
                        "modified last\n"
                      : "* the file the launcher uses\n";
  } else if (!search.first_save.empty()) {
    text +=
        "No settings file found. + the file the first \"Save options\" "
        "creates\n";
  } else {
    auto folder = [&search](int index, std::string_view unresolved) {
      const auto& candidate = search.first_save_pair[index];
      return candidate ? candidate->folder : std::string(unresolved);
    };
    text +=
        "No settings file found, and the first \"Save options\" cannot "
        "create one: neither the folder " +
        folder(0, "%ProgramData%/Steam/RLD!/604829/storage") +
        " nor the folder " + folder(1, "%LocalAppData%/QLM") + " exists\n";
  }
  return text;
}

StartDecision DecideStart(int argc, const char* const* argv) {
  const std::vector<std::string_view> arguments(argv + std::min(argc, 1),
                                                argv + argc);
  const CommandLine command = ParseCommandLine(arguments);
  StartDecision decision;
  switch (command.action) {
    case CommandAction::kStartWindow:
      if (command.settings_file.empty()) return decision;
      try {
        decision.settings_file = CheckSettingsFile(command.settings_file);
      } catch (const FileError& error) {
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
