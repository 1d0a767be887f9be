// Reading the settings file: what it holds for each value the window shows.
// An absent value is nullopt, so the caller keeps its control's current value.
#ifndef QLM_SETTINGS_SETTINGS_READER_H_
#define QLM_SETTINGS_SETTINGS_READER_H_

#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "settings/binding_slots.h"

namespace qlm {

struct StoredSettings {
  std::optional<std::string> window_width;   // [Video] WindowWidth
  std::optional<std::string> window_height;  // [Video] WindowHeight
  std::optional<bool> fullscreen;    // [Video] Fullscreen, when an integer
  std::optional<bool> pause_in_bg;   // [Video] PauseInBG, when an integer
  std::array<std::optional<std::string>, kSlotCount> keyboard;  // by slot
  std::array<std::optional<std::string>, kSlotCount> joystick;  // by slot
  std::optional<char> language_index;  // topmost line that is one digit 0-6
};

// Interprets the text of a settings file. Never fails.
StoredSettings ParseSettings(std::string_view text);

// Reads and interprets the file at `path`; throws FileError
// ("Cannot open file <path>") when it cannot be read.
StoredSettings ReadSettingsFile(const std::string& path);

}  // namespace qlm

#endif  // QLM_SETTINGS_SETTINGS_READER_H_
