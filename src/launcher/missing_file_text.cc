#include "launcher/missing_file_text.h"

#include <vector>

namespace qlm {
namespace {

constexpr std::string_view kNoFolderYet =
    "Quillmoor has not made its settings folder yet, so the launcher cannot "
    "tell which of its two folders the game will read. Start Quillmoor once, "
    "close it, then click \"Save options\".";
constexpr std::string_view kNoFolderYetCommandLine =
    " Or start the launcher with --settings-file FILE to name the file.";
constexpr std::string_view kElsewhereCommandLine =
    "If your QLM.ini is elsewhere: quillmoor-launcher --list-settings-files "
    "shows every place looked in, and --settings-file FILE uses the file you "
    "name.";

// "a", "a and b", "a, b and c".
std::string Joined(const std::vector<std::string>& parts) {
  std::string text;
  for (std::size_t i = 0; i < parts.size(); ++i) {
    if (i > 0) text += i + 1 == parts.size() ? " and " : ", ";
    text += parts[i];
  }
  return text;
}

}  // namespace

std::string WhereLookedText(const FirstSavePlan& plan) {
  if (plan.named_by_environment) {
    if (plan.folders.empty())
      return "The environment names no folder to look in.";
    return "Looked in " + Joined(plan.folders) + ".";
  }
  const std::vector<FoundPrefix>& prefixes = plan.prefixes;
  if (prefixes.empty()) return "Found no Wine prefix to look in.";
  if (prefixes.size() <= 2) {
    std::vector<std::string> paths;
    for (const FoundPrefix& prefix : prefixes) paths.push_back(prefix.path);
    return (prefixes.size() == 1 ? "Looked in the Wine prefix "
                                 : "Looked in the Wine prefixes ") +
           Joined(paths) + ".";
  }
  int steam = 0, launchers = 0;
  std::vector<std::string> parts;
  for (const FoundPrefix& prefix : prefixes) {
    if (prefix.maker == PrefixMaker::kSteam) ++steam;
    if (prefix.maker == PrefixMaker::kGameLauncher) ++launchers;
  }
  if (steam > 0) parts.push_back(std::to_string(steam) + " of Steam");
  if (launchers > 0) {
    parts.push_back(std::to_string(launchers) +
                    " of Lutris, Heroic or Bottles");
  }
  // The player's own prefixes are few, and named.
  for (const FoundPrefix& prefix : prefixes) {
    if (prefix.maker == PrefixMaker::kPlainWine) parts.push_back(prefix.path);
  }
  return "Looked in " + std::to_string(prefixes.size()) +
         " Wine prefixes: " + Joined(parts) + ".";
}

std::string MissingFileWarningText(const FirstSavePlan* plan,
                                   bool command_line) {
  std::string text(kMissingFileWarning);
  if (plan == nullptr) return text;
  text += "\n\n";
  if (plan->file.empty()) {
    text += kNoFolderYet;
    if (command_line) text += kNoFolderYetCommandLine;
    return text;
  }
  text += WhereLookedText(*plan);
  text += "\nThe first save creates " + plan->file + ".";
  if (command_line) {
    text += "\n";
    text += kElsewhereCommandLine;
  }
  return text;
}

std::string NoSettingsFolderText(bool command_line) {
  std::string text =
      "Cannot create QLM.ini: Quillmoor has not made its settings folder "
      "yet. Start Quillmoor once, close it, then click \"Save options\" "
      "again";
  if (command_line) {
    text +=
        ", or start the launcher with --settings-file FILE to name the file";
  }
  return text;
}

}  // namespace qlm
