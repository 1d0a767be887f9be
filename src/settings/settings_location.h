// Where the game's settings file "QLM.ini" is looked for and created: in the
// folders the environment names, or in the Wine prefixes where Linux players
// keep the game, or in the file the player names.
#ifndef QLM_SETTINGS_SETTINGS_LOCATION_H_
#define QLM_SETTINGS_SETTINGS_LOCATION_H_

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace qlm {

// Replaces each %NAME% with the value of the environment variable NAME, the
// name matched without regard to case (an exact-case match first); a
// reference to an undefined variable stays as it is.
std::string ExpandEnvVars(std::string_view text);

// One place the settings file may live: `file` inside `folder`.
struct SettingsCandidate {
  std::string folder;
  std::string file;
};

// The two candidates of one place in the order they are tried (machine-wide
// program data first, then the user's local application data). A candidate
// whose folder cannot be resolved is absent.
using CandidatePair = std::array<std::optional<SettingsCandidate>, 2>;

// The places start-up looks in, in order. When ProgramData or LocalAppData
// (any letter case) or $WINEPREFIX is set, one: those folders, else that
// prefix's. Otherwise one per Wine prefix that DiscoverWinePrefixes finds
// below the home folder (Steam's Proton prefixes, Lutris', Heroic's,
// Bottles', ~/.wine).
std::vector<CandidatePair> SettingsPlaces();

// The pair a first save tries, creating the file in the first of the two
// folders that exists: the one place when the environment names it; among
// discovered prefixes, the only one that holds the game's own folder
// (AppData/Local/QLM) if exactly one does, else ~/.wine's.
CandidatePair SettingsCandidates();

// The settings path and the settings-missing flag of one run. `missing` is
// set once at start-up when no file was found and never cleared. `path` is
// empty until a file is found or the first save creates one, except when the
// player named the file: then it is that file from the start, and the first
// save creates it there.
struct SettingsLocation {
  std::string path;
  bool missing = false;
};

// The start-up choice. With `settings_file` (the player's choice, see
// CheckSettingsFile) that file, missing when it is no regular file yet.
// Otherwise, in each place its first candidate that is a regular file (or a
// link to one); of those the one modified last, the earlier place on a tie
// (the game's latest writes are in it); when there is none, an empty path
// with `missing` set.
SettingsLocation ChooseSettingsLocation(std::string_view settings_file = {});

// The file a player names on the command line, as an absolute path (taken
// from the working folder when relative). It must be a regular file, or not
// exist yet in a folder that does. Throws FileError naming the path or the
// missing folder otherwise.
std::string CheckSettingsFile(std::string_view path);

// What start-up and a first save would do, for the player to see.
struct SettingsSearch {
  struct Entry {
    std::string file;
    bool exists = false;  // a regular file (or a link to one)
  };
  // Every candidate, in the order looked at (but none of a Steam game
  // folder without a prefix in it).
  std::vector<Entry> candidates;
  std::string chosen;  // the file start-up reads; empty when none
  // When none is chosen, the file a first save would create; empty when
  // neither of its folders exists.
  std::string first_save;
  CandidatePair first_save_pair;  // where a first save looks
};
SettingsSearch DescribeSettingsSearch();

}  // namespace qlm

#endif  // QLM_SETTINGS_SETTINGS_LOCATION_H_
