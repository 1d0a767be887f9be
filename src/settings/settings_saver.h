// Saving the window's values into the settings file in the exact text the
// game reads, keeping every line the launcher does not own.
#ifndef QLM_SETTINGS_SETTINGS_SAVER_H_
#define QLM_SETTINGS_SETTINGS_SAVER_H_

#include <array>
#include <string>
#include <string_view>

#include "settings/binding_slots.h"
#include "settings/settings_location.h"

namespace qlm {

// The values a save writes, as the window's controls hold them.
struct SettingsValues {
  std::string video_mode;  // text of the video-mode list
  bool fullscreen = false;
  bool pause_in_bg = false;
  std::array<std::string, kSlotCount> keycodes;  // keycode holders, by slot
  std::array<std::string, kSlotCount> buttons;   // button-number labels
  std::string language;                          // text of the language list
};

// What a button-number label shows while its slot has no button from the
// file, a capture or a reset. A save never writes it: the slot's key keeps
// what the file holds, absent or not.
inline constexpr std::string_view kNoButtonText = "...";

// The bytes a save makes of `old_text` (the file's current bytes, possibly
// empty): every value written, in the file's own encoding. Pure; throws
// FileError only when a value has no UTF-16 form for a UTF-16 file.
std::string ApplySave(std::string_view old_text, const SettingsValues& values);

// Saves `values` to the settings file. In a run that started without a file
// the first save creates one and sets `location.path`. The old file is
// replaced atomically or left untouched. Throws FileError on any failure.
void SaveSettings(const SettingsValues& values, SettingsLocation& location);

// The file a save to `location` writes: its path, or in a run that started
// without a file, the one a first save creates. Throws FileError when a
// first save finds neither folder.
std::string SaveTarget(const SettingsLocation& location);

// The bytes a save of `values` to `location` would write, reading the file
// as it stands and changing nothing. Throws FileError as SaveTarget does,
// or "Cannot open file <path>" when the file is there but cannot be read.
std::string PreviewSave(const SettingsValues& values,
                        const SettingsLocation& location);

}  // namespace qlm

#endif  // QLM_SETTINGS_SETTINGS_SAVER_H_
