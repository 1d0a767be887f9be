/*
 * Works out which settings differ between two sets of values and lays just those over the settings
 * file at save time. ChangesBetween fills a SettingsChanges, and SaveChanges hands
 * SaveSettingsOnto a callback that runs MergeChanges on the stored settings it is given. Three
 * layers decide each value, the later one winning: fallback, file, change.
 */
#include "launcher/settings_changes.h"

#include <utility>

#include "launcher/window_values.h"

namespace qlm {
namespace {

// An empty result means equal. A value changed to false or to an empty string still comes back as
// a filled optional.
template <typename T>
std::optional<T> ChangeOf(const T& before, const T& now) {
  if (before == now) return std::nullopt;
  return now;
}

template <typename T>
void Take(const std::optional<T>& change, T& value) {
  // Tests whether there is a change, not what it holds, so a switch turned off or a key emptied is
  // written too.
  if (change) value = *change;
}

}  // namespace

SettingsChanges ChangesBetween(const SettingsValues& before,
                               const SettingsValues& now) {
  SettingsChanges changes;
  changes.video_mode = ChangeOf(before.video_mode, now.video_mode);
  changes.fullscreen = ChangeOf(before.fullscreen, now.fullscreen);
  changes.pause_in_bg = ChangeOf(before.pause_in_bg, now.pause_in_bg);
  for (int slot = 0; slot < kSlotCount; ++slot) {
    changes.keycodes[slot] =
        ChangeOf(before.keycodes[slot], now.keycodes[slot]);
    changes.buttons[slot] = ChangeOf(before.buttons[slot], now.buttons[slot]);
  }
  changes.language = ChangeOf(before.language, now.language);
  return changes;
}

SettingsValues MergeChanges(const SettingsChanges& changes,
                            const StoredSettings& on_disk,
                            const SettingsValues& fallback) {
  // ApplyStoredSettings fills a WindowValues, so the merge goes through one and keeps only its
  // settings. The fallback must go in first: loading then replaces what the file holds and leaves
  // the rest.
  WindowValues loaded;
  loaded.settings = fallback;
  ApplyStoredSettings(on_disk, loaded);
  SettingsValues merged = std::move(loaded.settings);
  Take(changes.video_mode, merged.video_mode);
  Take(changes.fullscreen, merged.fullscreen);
  Take(changes.pause_in_bg, merged.pause_in_bg);
  for (int slot = 0; slot < kSlotCount; ++slot) {
    Take(changes.keycodes[slot], merged.keycodes[slot]);
    Take(changes.buttons[slot], merged.buttons[slot]);
  }
  Take(changes.language, merged.language);
  return merged;
}

SettingsValues SaveChanges(const SettingsChanges& changes,
                           const SettingsValues& fallback,
                           SettingsLocation& location) {
  return SaveSettingsOnto(location, [&](const StoredSettings& on_disk) {
    return MergeChanges(changes, on_disk, fallback);
  });
}

}  // namespace qlm
