#include "fltk/toolkit_display.h"

#include <FL/Fl.H>
#include <FL/x.H>

#include <string>

namespace qlm {
namespace {

// The key event the X server sent last, while the toolkit handles it. The
// toolkit's own pointer to the event it handles (fl_xevent) is left pointing
// at a copy that is gone once the event is handled, so it cannot tell an
// event from the server from one a program dispatches itself.
std::optional<XKeyEventSeen> key_being_handled;

// Called for every event from the server before the toolkit handles it.
int NoteServerEvent(void* event, void*) {
  const auto* x_event = static_cast<const XEvent*>(event);
  if (x_event->type == KeyPress || x_event->type == KeyRelease) {
    key_being_handled =
        XKeyEventSeen{x_event->xkey.keycode, x_event->type == KeyPress};
  } else {
    key_being_handled.reset();
  }
  return 0;  // the toolkit handles it as usual
}

void FollowServerEvents() {
  static const bool following = [] {
    Fl::add_system_handler(NoteServerEvent, nullptr);
    return true;
  }();
  (void)following;
}

}  // namespace

Display* ToolkitDisplay() {
  FollowServerEvents();
  fl_open_display();
  return fl_display;
}

std::string ToolkitDisplayName() { return DisplayString(ToolkitDisplay()); }

std::optional<XKeyEventSeen> CurrentXKeyEvent(int event) {
  FollowServerEvents();
  if (event != FL_KEYDOWN && event != FL_KEYUP) return std::nullopt;
  // Taken once: the toolkit events a program dispatches itself after it
  // come from no key of the server.
  std::optional<XKeyEventSeen> key = key_being_handled;
  key_being_handled.reset();
  return key;
}

}  // namespace qlm
