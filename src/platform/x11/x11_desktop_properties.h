// What the desktop tells its programs through the X display's root window:
// the X resources it has set (such as Xft.dpi) and whether a window manager
// runs. Read afresh at each call, from the server, on the caller's
// connection.
#ifndef QLM_PLATFORM_X11_X11_DESKTOP_PROPERTIES_H_
#define QLM_PLATFORM_X11_X11_DESKTOP_PROPERTIES_H_

#include <optional>
#include <string>
#include <string_view>

// Xlib's own declaration of its connection type, repeated so that files
// including this header do not receive Xlib's macros (None, Bool, Status).
typedef struct _XDisplay Display;

namespace qlm {

// The value of the X resource `name` ("Xft.dpi") that the desktop has set on
// `display` now; none where it has not. Read from the default screen's root
// window rather than through Xlib's resource cache, which keeps what the
// display held when the program opened it.
std::optional<std::string> DisplayResource(Display* display,
                                           std::string_view name);

// Whether a window manager runs on `display` (it announces itself with
// _NET_SUPPORTING_WM_CHECK on the root window), which puts a frame around
// the windows.
bool WindowManagerRuns(Display* display);

}  // namespace qlm

#endif  // QLM_PLATFORM_X11_X11_DESKTOP_PROPERTIES_H_
