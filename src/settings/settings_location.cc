#include "settings/settings_location.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>

#include "settings/ini_text.h"

extern char** environ;

namespace qlm {
namespace {

// Where the game's file lies below each folder, joined with "/".
constexpr std::string_view kProgramDataTail = "/Steam/RLD!/604829/storage";
constexpr std::string_view kLocalAppDataTail = "/QLM";
constexpr std::string_view kFileName = "QLM.ini";

// The value of the environment variable `name`: an exact-case match first,
// else the first whose name matches without regard to case.
std::optional<std::string> LookUpEnv(std::string_view name) {
  if (name.empty()) return std::nullopt;
  const char* caseless = nullptr;
  for (char** entry = environ; entry != nullptr && *entry != nullptr; ++entry) {
    const char* equals = std::strchr(*entry, '=');
    if (equals == nullptr) continue;
    const std::string_view entry_name(*entry, equals - *entry);
    if (entry_name == name) return std::string(equals + 1);
    if (caseless == nullptr && EqualsIgnoreCase(entry_name, name)) {
      caseless = equals + 1;
    }
  }
  if (caseless != nullptr) return std::string(caseless);
  return std::nullopt;
}

// A POSIX variable, exact case, unset and empty alike giving nothing.
std::optional<std::string> PosixEnv(const char* name) {
  const char* value = std::getenv(name);
  if (value == nullptr || *value == '\0') return std::nullopt;
  return std::string(value);
}

bool IsFolder(const std::string& path) {
  struct stat status;
  return stat(path.c_str(), &status) == 0 && S_ISDIR(status.st_mode);
}

bool IsRegularFile(const std::string& path) {
  struct stat status;
  return stat(path.c_str(), &status) == 0 && S_ISREG(status.st_mode);
}

// The Wine prefix in which the game runs: $WINEPREFIX, else ~/.wine.
std::optional<std::string> WinePrefix() {
  if (auto prefix = PosixEnv("WINEPREFIX")) return prefix;
  std::optional<std::string> home = PosixEnv("HOME");
  if (!home) {
    if (const passwd* user = getpwuid(geteuid());
        user != nullptr && user->pw_dir != nullptr && *user->pw_dir != '\0') {
      home = user->pw_dir;
    }
  }
  if (!home) return std::nullopt;
  return *home + "/.wine";
}

std::optional<std::string> WineProgramData() {
  const auto prefix = WinePrefix();
  if (!prefix) return std::nullopt;
  return *prefix + "/drive_c/ProgramData";
}

// Wine names the user's folder after the login; prefixes made by Steam hold
// "steamuser" instead, which is taken when the login's folder is not there.
std::optional<std::string> WineLocalAppData() {
  const auto prefix = WinePrefix();
  if (!prefix) return std::nullopt;
  const std::string users = *prefix + "/drive_c/users/";
  std::optional<std::string> user = PosixEnv("USER");
  if (!user || !IsFolder(users + *user)) {
    if (IsFolder(users + "steamuser")) user = "steamuser";
  }
  if (!user) return std::nullopt;
  return users + *user + "/AppData/Local";
}

// The folder named by `reference` ("%ProgramData%"): the expansion when the
// environment defines it, else the Wine folder. A folder that is not an
// absolute path, an unexpanded reference included, would name a file
// relative to the working directory and is no candidate.
std::optional<std::string> BaseFolder(std::string_view reference,
                                      std::optional<std::string> (*wine)()) {
  std::optional<std::string> folder;
  if (LookUpEnv(reference.substr(1, reference.size() - 2))) {
    folder = ExpandEnvVars(reference);
  } else {
    folder = wine();
  }
  if (!folder || !folder->starts_with('/')) return std::nullopt;
  return folder;
}

std::optional<SettingsCandidate> Candidate(std::optional<std::string> base,
                                           std::string_view tail) {
  if (!base) return std::nullopt;
  SettingsCandidate candidate;
  candidate.folder = *base + std::string(tail);
  candidate.file = candidate.folder + "/" + std::string(kFileName);
  return candidate;
}

}  // namespace

std::string ExpandEnvVars(std::string_view text) {
  std::string expanded;
  expanded.reserve(text.size());
  while (!text.empty()) {
    const std::size_t open = text.find('%');
    if (open == std::string_view::npos) break;
    expanded.append(text.substr(0, open));
    const std::size_t close = text.find('%', open + 1);
    if (close == std::string_view::npos) {
      text.remove_prefix(open);  // an unclosed reference is plain text
      break;
    }
    const auto value = LookUpEnv(text.substr(open + 1, close - open - 1));
    if (value) {
      expanded.append(*value);
    } else {
      expanded.append(text.substr(open, close - open + 1));
    }
    text.remove_prefix(close + 1);
  }
  expanded.append(text);
  return expanded;
}

std::array<std::optional<SettingsCandidate>, 2> SettingsCandidates() {
  return {
      Candidate(BaseFolder("%ProgramData%", WineProgramData), kProgramDataTail),
      Candidate(BaseFolder("%LocalAppData%", WineLocalAppData),
                kLocalAppDataTail)};
}

SettingsLocation ChooseSettingsLocation() {
  SettingsLocation location;
  for (const auto& candidate : SettingsCandidates()) {
    if (candidate && IsRegularFile(candidate->file)) {
      location.path = candidate->file;
      return location;
    }
  }
  location.missing = true;
  return location;
}

}  // namespace qlm
