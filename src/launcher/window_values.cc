/*
 * Fills a WindowValues from three sources: the layout's design texts, the default bindings and the
 * stored settings. ApplyStoredSettings overwrites just what is stored, so it belongs after
 * whatever supplies the rest, and a reset called after it replaces the stored bindings. Keycodes
 * and key names are parallel arrays by slot, and the functions here that write a keycode write its
 * name too.
 */
#include "launcher/window_values.h"

#include <utility>

#include "keys/key_code_display_name.h"
#include "launcher/window_layout.h"
#include "settings/languages.h"
#include "settings/reset_defaults.h"
#include "settings/video_modes.h"

namespace qlm {

WindowValues DesignWindowValues() {
  WindowValues values;
  // Fullscreen and pause-in-background have no design text, so they keep the values a new
  // WindowValues starts with.
  values.settings.video_mode = PlaceOf(Control::kVideoModeList).text;
  values.settings.language = PlaceOf(Control::kLanguageList).text;
  for (int slot = 0; slot < kSlotCount; ++slot) {
    values.settings.keycodes[slot] = DesignTextOf(SlotControl::kKeycode, slot);
    values.settings.buttons[slot] =
        DesignTextOf(SlotControl::kButtonNumber, slot);
    values.key_names[slot] = DesignTextOf(SlotControl::kKeyName, slot);
  }
  return values;
}

void ResetKeyboardValues(WindowValues& values) {
  for (int slot = 0; slot < kSlotCount; ++slot) {
    KeyboardBinding binding = DefaultKeyboardBinding(slot);
    // Name and keycode come from the same binding, so the label shown agrees with the code a save
    // writes.
    values.key_names[slot] = std::move(binding.name);
    values.settings.keycodes[slot] = std::move(binding.keycode);
  }
}

void ResetControllerValues(WindowValues& values) {
  for (int slot = 0; slot < kSlotCount; ++slot) {
    values.settings.buttons[slot] = DefaultControllerButton(slot);
  }
}

void ApplyStoredSettings(const StoredSettings& stored, WindowValues& values) {
  SettingsValues& settings = values.settings;
  // Half a size shows as it is stored ("1920x @ 60Hz"): it matches no mode,
  // so a save leaves both stored lines alone, as the game reads them.
  if (stored.window_width || stored.window_height) {
    // A missing half is passed as an empty string.
    settings.video_mode = VideoModeText(stored.window_width.value_or(""),
                                        stored.window_height.value_or(""));
  }
  // Tests whether a value is stored, not whether it is true, so a stored "off" replaces an "on".
  if (stored.fullscreen) settings.fullscreen = *stored.fullscreen;
  if (stored.pause_in_bg) settings.pause_in_bg = *stored.pause_in_bg;
  for (int slot = 0; slot < kSlotCount; ++slot) {
    if (stored.joystick[slot]) settings.buttons[slot] = *stored.joystick[slot];
  }
  if (stored.language_index) {
    // An index without a language name leaves the language as it was.
    if (auto name = LanguageName(*stored.language_index)) {
      settings.language = std::string(*name);
    }
  }
  for (int slot = 0; slot < kSlotCount; ++slot) {
    if (stored.keyboard[slot]) settings.keycodes[slot] = *stored.keyboard[slot];
    // Runs for slots without a stored keycode too, so a name left from the design texts or a reset
    // is replaced by the one derived from the code now in place.
    values.key_names[slot] = KeyCodeDisplayName(settings.keycodes[slot]);
  }
}

}  // namespace qlm
