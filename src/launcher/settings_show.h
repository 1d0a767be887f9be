// What "show" prints: the values the window would show, read from the
// settings file, as text for people or as JSON for scripts.
#ifndef QLM_LAUNCHER_SETTINGS_SHOW_H_
#define QLM_LAUNCHER_SETTINGS_SHOW_H_

#include <string>

#include "launcher/window_values.h"
#include "settings/settings_location.h"

namespace qlm {

// "show": one setting a line ("video-mode: 800x600 @ 60Hz", "keyboard Left:
// Left (1073741904)", "controller Left: 13"), after a first line naming
// the file.
std::string ShowText(const WindowValues& values,
                     const SettingsLocation& location);
// "show --json": the same as one JSON object; its shape is documented in
// the README and kept stable.
std::string ShowJson(const WindowValues& values,
                     const SettingsLocation& location);

}  // namespace qlm

#endif  // QLM_LAUNCHER_SETTINGS_SHOW_H_
