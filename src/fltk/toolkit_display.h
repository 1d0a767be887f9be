// The toolkit's own X connection and the X key events it dispatches, for the
// parts of the front end that hand them to the X11 services: the one place
// besides the background picture where the front end includes X11 (through
// the toolkit's FL/x.H), so that the window's code stays free of Xlib's
// macros.
#ifndef QLM_FLTK_TOOLKIT_DISPLAY_H_
#define QLM_FLTK_TOOLKIT_DISPLAY_H_

#include <optional>
#include <string>

// Xlib's own declaration of its connection type, repeated so that files
// including this header do not receive Xlib's macros (None, Bool, Status).
typedef struct _XDisplay Display;

namespace qlm {

// The toolkit's connection to its X display, opened at the first call (on
// $DISPLAY or what Fl::display named).
Display* ToolkitDisplay();

// The name of the toolkit's display (":0"), for a connection of one's own to
// the same server; opens the toolkit's connection if it is not open yet.
std::string ToolkitDisplayName();

// A key going down or up, as the X server reported it to the toolkit.
struct XKeyEventSeen {
  unsigned keycode;  // the X keycode
  bool down;
};

// The X key event behind the toolkit event `event` being dispatched now
// (FL_KEYDOWN or FL_KEYUP), told once; none for any other event, nor for a
// key event that did not come from the X server (one a program dispatches
// itself with Fl::handle). Follows the server's events from the first call
// of this or ToolkitDisplay() on.
std::optional<XKeyEventSeen> CurrentXKeyEvent(int event);

}  // namespace qlm

#endif  // QLM_FLTK_TOOLKIT_DISPLAY_H_
