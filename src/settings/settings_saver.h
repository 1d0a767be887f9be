// Saving the window's values into the settings file in the exact text the
// game reads, keeping every line the launcher does not own.
#ifndef QLM_SETTINGS_SETTINGS_SAVER_H_
#define QLM_SETTINGS_SETTINGS_SAVER_H_

#include <array>
#include <functional>
#include <string>
#include <string_view>

#include "settings/binding_slots.h"
#include "settings/settings_location.h"
#include "settings/settings_reader.h"

namespace qlm {

// The values a save writes, as the window's controls hold them.
struct SettingsValues {
  std::string video_mode;  // text of the video-mode list
  bool fullscreen = false;
  bool pause_in_bg = false;
  std::array<std::string, kSlotCount> keycodes;  // keycode holders, by slot
  std::array<std::string, kSlotCount> buttons;   // button-number labels
  std::string language;                          // text of the language list

  bool operator==(const SettingsValues&) const = default;
};

// What a button-number label shows while its slot has no button from the
// file, a capture or a reset. A save never writes it: the slot's key keeps
// what the file holds, absent or not.
inline constexpr std::string_view kNoButtonText = "...";

// The bytes a save makes of `old_text` (the file's current bytes, possibly
// empty): every value written, in the file's own encoding. Pure; throws
// FileError only when a value has no UTF-16 form for a UTF-16 file.
std::string ApplySave(std::string_view old_text, const SettingsValues& values);

// Saves onto the settings file as it is at the moment of the save. The file
// is read whole (it must read the same twice in a row, so that a read torn
// by another program's write is never built on) and `decide` is given what
// it holds; the values `decide` returns are written as ApplySave writes
// them. When the file is no longer the one read, or its content changed,
// right before the saved text takes its name, nothing is replaced: the file
// is read again and `decide` asked again, a few times, before the save gives
// up. In a run that started without a file the first save creates one and
// sets `location.path`. The old file is replaced atomically or left
// untouched. Returns the values written. Throws FileError on any failure.
SettingsValues SaveSettingsOnto(
    SettingsLocation& location,
    const std::function<SettingsValues(const StoredSettings& on_disk)>& decide);

// Saves `values` whatever the file holds: SaveSettingsOnto with a `decide`
// that returns `values`.
void SaveSettings(const SettingsValues& values, SettingsLocation& location);

// The file a save to `location` writes: its path, or in a run that started
// without a file, the one a first save creates. Throws FileError when a
// first save finds neither folder.
std::string SaveTarget(const SettingsLocation& location);

// The bytes a save of `values` to `location` would write, reading the file
// as it stands as a save reads it (in pieces, within the same size limit)
// and changing nothing. Throws FileError as SaveTarget does, or "Cannot open
// file <path>" when the file is there but cannot be read.
std::string PreviewSave(const SettingsValues& values,
                        const SettingsLocation& location);

}  // namespace qlm

#endif  // QLM_SETTINGS_SETTINGS_SAVER_H_
