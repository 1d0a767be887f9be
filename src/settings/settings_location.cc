#include "settings/settings_location.h"

#include <cstdlib>
#include <filesystem>
#include <set>
#include <span>
#include <system_error>
#include <utility>
#include <vector>

#include "settings/file_error.h"
#include "settings/file_system.h"
#include "settings/ini_text.h"
#include "settings/path_text.h"
#include "settings/wine_prefixes.h"

namespace qlm {
namespace {

// The folders below ProgramData and LocalAppData where the game keeps its
// file.
constexpr std::string_view kProgramDataTail[] = {"Steam", "RLD!", "604829",
                                                 "storage"};
constexpr std::string_view kLocalAppDataTail[] = {"QLM"};
constexpr std::string_view kFileName = "QLM.ini";

// The value of the environment variable `name`: an exact-case match first,
// else the first whose name matches without regard to case.
std::optional<std::string> LookUpEnv(std::string_view name) {
  if (name.empty()) return std::nullopt;
  std::optional<std::string> exact, caseless;
  files::VisitEnvironment([&](std::string_view entry) {
    const std::size_t equals = entry.find('=');
    if (equals == std::string_view::npos) return true;
    const std::string_view entry_name = entry.substr(0, equals);
    if (entry_name == name) {
      exact = entry.substr(equals + 1);
      return false;
    }
    if (!caseless && EqualsIgnoreCase(entry_name, name)) {
      caseless = entry.substr(equals + 1);
    }
    return true;
  });
  return exact ? exact : caseless;
}

// A POSIX variable, exact case, unset and empty alike giving nothing.
std::optional<std::string> PosixEnv(const char* name) {
  const char* value = std::getenv(name);
  if (value == nullptr || *value == '\0') return std::nullopt;
  return std::string(value);
}

// The modification time of what `path` leads to (links followed); nothing
// when it is not of `kind`.
std::optional<files::FileTime> TimeOf(const std::string& path,
                                      files::FileKind kind) {
  const files::FileStatus status = files::StatusOf(path);
  if (status.error || status.kind != kind) return std::nullopt;
  return status.modified;
}

bool IsFolder(const std::string& path) {
  return TimeOf(path, files::FileKind::kFolder).has_value();
}

bool IsRegularFile(const std::string& path) {
  return TimeOf(path, files::FileKind::kRegular).has_value();
}

// The folders of a prefix the two candidates lie in.
std::string ProgramDataIn(const std::string& prefix) {
  return prefix + "/drive_c/ProgramData";
}
std::string LocalAppDataIn(const std::string& prefix, const std::string& user) {
  return prefix + "/drive_c/users/" + user + "/AppData/Local";
}

// The Wine prefix in which the game runs: $WINEPREFIX, else ~/.wine.
std::optional<std::string> WinePrefix() {
  if (auto prefix = PosixEnv("WINEPREFIX")) return prefix;
  const std::optional<std::string> home = HomeFolder();
  if (!home) return std::nullopt;
  return *home + "/.wine";
}

std::optional<std::string> WineProgramData() {
  const auto prefix = WinePrefix();
  if (!prefix) return std::nullopt;
  return ProgramDataIn(*prefix);
}

std::optional<std::string> WineLocalAppData() {
  const auto prefix = WinePrefix();
  if (!prefix) return std::nullopt;
  const std::vector<std::string> users =
      PrefixUsers(*prefix, PrefixMaker::kPlainWine);
  if (users.empty()) return std::nullopt;
  return LocalAppDataIn(*prefix, users.front());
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
  if (!folder || !IsAbsolutePath(*folder)) return std::nullopt;
  return folder;
}

std::optional<SettingsCandidate> Candidate(
    std::optional<std::string> base, std::span<const std::string_view> tail) {
  if (!base || !IsAbsolutePath(*base)) return std::nullopt;
  SettingsCandidate candidate;
  candidate.folder = std::move(*base);
  for (std::string_view part : tail) {
    candidate.folder = JoinPath(candidate.folder, part);
  }
  candidate.file = JoinPath(candidate.folder, kFileName);
  return candidate;
}

// The one place the environment names, as the launcher has always read it.
CandidatePair EnvironmentPlace() {
  return {
      Candidate(BaseFolder("%ProgramData%", WineProgramData), kProgramDataTail),
      Candidate(BaseFolder("%LocalAppData%", WineLocalAppData),
                kLocalAppDataTail)};
}

// Discovery stands in only where the environment names no folder of the
// game: an exported WINEPREFIX is looked at first, and the rest after it.
bool EnvironmentNamesThePlace() {
  return LookUpEnv("ProgramData") || LookUpEnv("LocalAppData");
}

// One place looked in, and the prefix it lies in when it was discovered.
struct Place {
  CandidatePair candidates;
  std::optional<FoundPrefix> prefix;
};

// Calls `visit` with the candidates of each place in turn and the prefix
// they lie in (null for the place the environment names). Each place's
// candidates are made only for their turn and dropped after it: hundreds of
// them held at once would cost start-up fresh memory, which is slow to come
// by.
template <typename Visit>
void VisitPlaces(Visit visit) {
  std::vector<FoundPrefix> prefixes;
  if (!EnvironmentNamesThePlace()) {
    const std::optional<std::string> home = HomeFolder();
    prefixes = DiscoverWinePrefixes(home.value_or(std::string()),
                                    PosixEnv("WINEPREFIX").value_or(""));
  }
  if (prefixes.empty()) {
    visit(EnvironmentPlace(), nullptr);
    return;
  }
  for (const FoundPrefix& prefix : prefixes) {
    const std::optional<SettingsCandidate> program_data =
        Candidate(ProgramDataIn(prefix.path), kProgramDataTail);
    const std::vector<std::string> users =
        PrefixUsers(prefix.path, prefix.maker);
    if (users.empty()) {
      visit(CandidatePair{program_data, std::nullopt}, &prefix);
    }
    for (const std::string& user : users) {
      visit(CandidatePair{program_data,
                          Candidate(LocalAppDataIn(prefix.path, user),
                                    kLocalAppDataTail)},
            &prefix);
    }
  }
}

std::vector<Place> Places() {
  std::vector<Place> places;
  VisitPlaces([&places](CandidatePair candidates, const FoundPrefix* prefix) {
    places.push_back(Place{std::move(candidates),
                           prefix ? std::optional(*prefix) : std::nullopt});
  });
  return places;
}

// A candidate's file, offered the places one by one: in each place its
// first candidate whose `looked_at` (its file, or its folder) is of `kind`;
// of those the one whose `looked_at` was modified last, the earlier place
// on a tie.
class LatestCandidate {
 public:
  LatestCandidate(std::string SettingsCandidate::*looked_at,
                  files::FileKind kind)
      : looked_at_(looked_at), kind_(kind) {}

  void Offer(const CandidatePair& place) {
    for (const auto& candidate : place) {
      if (!candidate) continue;
      const std::optional<files::FileTime> time =
          TimeOf(*candidate.*looked_at_, kind_);
      if (!time) continue;
      if (chosen_.empty() || *time > chosen_time_) {
        chosen_ = candidate->file;
        chosen_time_ = *time;
      }
      return;  // within a place the first one counts, as it always has
    }
  }
  const std::string& chosen() const { return chosen_; }

 private:
  std::string SettingsCandidate::*looked_at_;
  files::FileKind kind_;
  std::string chosen_;
  files::FileTime chosen_time_;
};

// The file start-up reads: of the regular files, the one modified last.
LatestCandidate LatestFile() {
  return LatestCandidate(&SettingsCandidate::file, files::FileKind::kRegular);
}

std::string ChooseAmong(const std::vector<Place>& places) {
  LatestCandidate latest = LatestFile();
  for (const Place& place : places) latest.Offer(place.candidates);
  return latest.chosen();
}

// A discovered Steam prefix is listed unseen, and may not be there.
bool IsThere(const FoundPrefix& prefix) {
  return prefix.maker != PrefixMaker::kSteam || IsFolder(prefix.path);
}

FirstSavePlan PlanAmong(const std::vector<Place>& places) {
  FirstSavePlan plan;
  // In a place, the first of its two folders that exists, as the game
  // itself would look.
  LatestCandidate latest(&SettingsCandidate::folder, files::FileKind::kFolder);
  for (const Place& place : places) latest.Offer(place.candidates);
  plan.file = latest.chosen();
  if (places.size() == 1 && !places.front().prefix) {
    plan.named_by_environment = true;
    for (const auto& candidate : places.front().candidates) {
      if (candidate) plan.folders.push_back(candidate->folder);
    }
    return plan;
  }
  for (const Place& place : places) {
    if (!place.prefix || !IsFolder(place.prefix->path)) continue;
    // A prefix of two users is two places in a row.
    if (!plan.prefixes.empty() &&
        plan.prefixes.back().path == place.prefix->path) {
      continue;
    }
    plan.prefixes.push_back(*place.prefix);
  }
  return plan;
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

std::vector<CandidatePair> SettingsPlaces() {
  std::vector<CandidatePair> pairs;
  for (Place& place : Places()) pairs.push_back(std::move(place.candidates));
  return pairs;
}

FirstSavePlan PlanFirstSave() { return PlanAmong(Places()); }

std::string FirstSaveFile() {
  FirstSavePlan plan = PlanFirstSave();
  if (plan.file.empty()) {
    throw NoSettingsFolderError(
        "Cannot create file QLM.ini: the game has not made its settings "
        "folder yet. Start Quillmoor once, close it, then save again");
  }
  return std::move(plan.file);
}

SettingsLocation ChooseSettingsLocation(std::string_view settings_file) {
  SettingsLocation location;
  if (!settings_file.empty()) {
    location.path = settings_file;
    location.missing = !IsRegularFile(location.path);
    return location;
  }
  LatestCandidate latest = LatestFile();
  VisitPlaces([&latest](const CandidatePair& candidates, const FoundPrefix*) {
    latest.Offer(candidates);
  });
  location.path = latest.chosen();
  location.missing = location.path.empty();
  return location;
}

std::string CheckSettingsFile(std::string_view path) {
  std::string file(path);
  if (file.empty()) throw FileError("No settings file named");
  if (!IsAbsolutePath(file)) {
    std::error_code error;
    const std::filesystem::path folder = std::filesystem::current_path(error);
    if (error) {
      throw FileError("Cannot use " + file +
                      ": the working folder is unknown: " + error.message());
    }
    file = Utf8FromPath(folder / PathFromUtf8(file));
  }
  const files::FileStatus status = files::StatusOf(file);
  if (!status.error) {
    if (status.kind == files::FileKind::kRegular) return file;
    throw FileError("Cannot use " + file + ": it is " +
                    (status.kind == files::FileKind::kFolder
                         ? "a folder"
                         : "no regular file"));
  }
  if (status.error != std::errc::no_such_file_or_directory &&
      status.error != std::errc::not_a_directory) {
    throw FileError("Cannot use " + file + ": " + status.error.message());
  }
  // The first save creates the file, but not the folders above it: a
  // mistyped folder would otherwise grow a tree no game reads.
  const std::string folder = FolderOf(file);
  const files::FileStatus folder_status = files::StatusOf(folder);
  if (folder_status.error) {
    throw FileError("Cannot use " + file + ": the folder " + folder +
                    (folder_status.error == std::errc::no_such_file_or_directory
                         ? " does not exist"
                         : ": " + folder_status.error.message()));
  }
  if (folder_status.kind != files::FileKind::kFolder) {
    throw FileError("Cannot use " + file + ": " + folder + " is no folder");
  }
  return file;
}

SettingsSearch DescribeSettingsSearch() {
  const std::vector<Place> places = Places();
  SettingsSearch search;
  std::set<std::string> listed;
  for (const Place& place : places) {
    // Steam's game folders are taken unseen at start-up; a player reading
    // the list is shown only the prefixes that are there.
    if (place.prefix && !IsThere(*place.prefix)) continue;
    for (const auto& candidate : place.candidates) {
      // The two users of one prefix share its first candidate.
      if (!candidate || !listed.insert(candidate->file).second) continue;
      SettingsSearch::Entry entry{candidate->file, false, {}};
      if (const auto time =
              TimeOf(candidate->file, files::FileKind::kRegular)) {
        entry.exists = true;
        entry.modified = *time;
      }
      search.candidates.push_back(std::move(entry));
    }
  }
  search.chosen = ChooseAmong(places);
  if (search.chosen.empty()) search.first_save = PlanAmong(places);
  return search;
}

}  // namespace qlm
