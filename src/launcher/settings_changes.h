// Which values the player changed, and the save that writes only those over
// the settings file as it is at the moment of the save. Another program (the
// game, an editor, a second launcher) may rewrite the file while the
// launcher is open; a save keeps every value the player did not change as
// that program left it. The window and the command line save through
// SaveChanges alike.
#ifndef QLM_LAUNCHER_SETTINGS_CHANGES_H_
#define QLM_LAUNCHER_SETTINGS_CHANGES_H_

#include <array>
#include <optional>
#include <string>

#include "settings/binding_slots.h"
#include "settings/settings_location.h"
#include "settings/settings_reader.h"
#include "settings/settings_saver.h"

namespace qlm {

// The values the player changed, each with its new value; a value left
// empty was not changed.
struct SettingsChanges {
  std::optional<std::string> video_mode;
  std::optional<bool> fullscreen;
  std::optional<bool> pause_in_bg;
  std::array<std::optional<std::string>, kSlotCount> keycodes;
  std::array<std::optional<std::string>, kSlotCount> buttons;
  std::optional<std::string> language;

  bool operator==(const SettingsChanges&) const = default;
};

// The values that differ between `before` (what the window showed when the
// file was loaded or last saved) and `now`, with their values in `now`.
SettingsChanges ChangesBetween(const SettingsValues& before,
                               const SettingsValues& now);

// The values a save writes: each changed value from `changes`; every other
// value as loading `on_disk` would show it; a value the file does not hold
// from `fallback` (for the window, what it shows).
SettingsValues MergeChanges(const SettingsChanges& changes,
                            const StoredSettings& on_disk,
                            const SettingsValues& fallback);

// Saves `changes` onto the settings file as it is now (SaveSettingsOnto),
// every other value taken from the file, or from `fallback` where the file
// holds none. Returns the values written: what a window must show to show
// what the game reads. Throws FileError.
SettingsValues SaveChanges(const SettingsChanges& changes,
                           const SettingsValues& fallback,
                           SettingsLocation& location);

}  // namespace qlm

#endif  // QLM_LAUNCHER_SETTINGS_CHANGES_H_
