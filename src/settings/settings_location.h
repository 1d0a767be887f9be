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

#include "settings/file_error.h"
#include "settings/file_system.h"
#include "settings/wine_prefixes.h"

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
// (any letter case) is set, one: those folders (the other one, when unset,
// from $WINEPREFIX or ~/.wine). Otherwise one per Wine prefix and user that
// DiscoverWinePrefixes finds ($WINEPREFIX first, then Steam's Proton
// prefixes, Lutris', Heroic's, Bottles', ~/.wine): a prefix whose game may
// run as two users is two places, which share their first candidate.
std::vector<CandidatePair> SettingsPlaces();

// Where a first save of a run that found no file goes, and where start-up
// looked, for the player to read.
struct FirstSavePlan {
  // The file a first save creates: in the place that holds a folder of the
  // game (of those, the one whose folder was modified last, the earlier
  // place on a tie), in its first candidate's folder when that exists, else
  // its second's. Empty when no place holds either folder: the game has not
  // run there yet, and which of its two folders it will read is unknown.
  std::string file;
  // Where start-up looked: the one place the environment names (its two
  // folders, those that resolve), or the Wine prefixes that exist.
  bool named_by_environment = false;
  std::vector<std::string> folders;
  std::vector<FoundPrefix> prefixes;
};
FirstSavePlan PlanFirstSave();

// The first save found no folder of the game to create the file in.
class NoSettingsFolderError : public FileError {
 public:
  using FileError::FileError;
};

// The file a first save creates (PlanFirstSave); throws NoSettingsFolderError
// when there is none.
std::string FirstSaveFile();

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
    bool exists = false;       // a regular file (or a link to one)
    files::FileTime modified;  // when it exists
  };
  // Every candidate, in the order looked at, each once (but none of a Steam
  // game folder without a prefix in it).
  std::vector<Entry> candidates;
  std::string chosen;  // the file start-up reads; empty when none
  // When none is chosen, where a first save goes and where start-up looked.
  FirstSavePlan first_save;
};
SettingsSearch DescribeSettingsSearch();

}  // namespace qlm

#endif  // QLM_SETTINGS_SETTINGS_LOCATION_H_
