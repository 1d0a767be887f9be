// Where the game's settings file "QLM.ini" is looked for and created.
#ifndef QLM_SETTINGS_SETTINGS_LOCATION_H_
#define QLM_SETTINGS_SETTINGS_LOCATION_H_

#include <array>
#include <optional>
#include <string>
#include <string_view>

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

// The two candidates in the order they are tried (machine-wide program data
// first, then the user's local application data). A candidate whose folder
// cannot be resolved from the environment is absent.
std::array<std::optional<SettingsCandidate>, 2> SettingsCandidates();

// The settings path and the settings-missing flag of one run. `missing` is
// set once at start-up when no file was found and never cleared; `path` is
// empty until a file is found or the first save creates one.
struct SettingsLocation {
  std::string path;
  bool missing = false;
};

// The start-up choice: the first candidate that is a regular file (or a link
// to one); when there is none, an empty path with `missing` set.
SettingsLocation ChooseSettingsLocation();

}  // namespace qlm

#endif  // QLM_SETTINGS_SETTINGS_LOCATION_H_
