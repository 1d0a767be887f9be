// Reading the settings file: for each value the window shows, what the
// game's private-profile reader returns. A value that reader gives the
// caller's default for is nullopt, so the caller keeps its control's value.
#ifndef QLM_SETTINGS_SETTINGS_READER_H_
#define QLM_SETTINGS_SETTINGS_READER_H_

#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "settings/binding_slots.h"
#include "settings/file_lines.h"

namespace qlm {

// Text values as a string read returns them (quotes removed); the switches
// as an integer read does (nonzero is on).
struct StoredSettings {
  std::optional<std::string> window_width;   // [Video] WindowWidth
  std::optional<std::string> window_height;  // [Video] WindowHeight
  std::optional<bool> fullscreen;            // [Video] Fullscreen
  std::optional<bool> pause_in_bg;           // [Video] PauseInBG
  std::array<std::optional<std::string>, kSlotCount> keyboard;  // by slot
  std::array<std::optional<std::string>, kSlotCount> joystick;  // by slot
  // The topmost line of [Language] that the reader lists as one digit 0-6.
  std::optional<char> language_index;
};

// Interprets the bytes of a settings file (UTF-16 when it starts with that
// mark). Never fails.
StoredSettings ParseSettings(std::string_view text);

// Reads and interprets the file at `path`; throws FileError
// ("Cannot open file <path>") when it cannot be read.
StoredSettings ReadSettingsFile(const std::string& path);

// The same from a file opened already, which is read to its end.
StoredSettings ReadSettingsFrom(FileLineSource& source);

}  // namespace qlm

#endif  // QLM_SETTINGS_SETTINGS_READER_H_
