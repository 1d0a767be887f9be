#include "fltk/window_event_filter.h"

#include <FL/Fl.H>

#include <optional>
#include <utility>

#include "fltk/desktop_services.h"
#include "fltk/drop_down_list.h"
#include "fltk/main_window.h"
#include "fltk/toolkit_display.h"

namespace qlm {
namespace {

// The filter the toolkit's events go through now, if any.
WindowEventFilter* active_filter = nullptr;

KeyEventKind KindOf(int event) {
  switch (event) {
    case FL_KEYBOARD:
    case FL_SHORTCUT:  // a key press no control took, offered again
      return KeyEventKind::kPress;
    case FL_KEYUP:
      return KeyEventKind::kRelease;
    default:
      return KeyEventKind::kOther;
  }
}

}  // namespace

WindowEventFilter::WindowEventFilter(
    MainWindow& window, ToolkitKeyCapture& keys,
    std::function<bool()> keyboard_capture_pending)
    : window_(window),
      keys_(keys),
      keyboard_capture_pending_(std::move(keyboard_capture_pending)) {
  active_filter = this;
  Fl::event_dispatch(Dispatch);
}

WindowEventFilter::~WindowEventFilter() {
  if (active_filter == this) {
    active_filter = nullptr;
    Fl::event_dispatch(nullptr);
  }
}

void WindowEventFilter::NoteCaptureTick() {
  hold_back_.NoteCaptureTick(keys_.HeldKeyCodes());
}

int WindowEventFilter::Dispatch(int event, Fl_Window* window) {
  WindowEventFilter* self = active_filter;
  if (self == nullptr) return Fl::handle_(event, window);
  // Before the event as well: the focus a handler gave a control is lost
  // when the window loses the keyboard.
  self->window_.NoteFocus();
  // The window's own key events count for a capture where the display
  // reports no raw ones.
  if (const std::optional<XKeyEventSeen> key = CurrentXKeyEvent(event)) {
    self->keys_.KeyEvent(key->keycode, key->down);
  }
  if (self->hold_back_.HoldsBack(
          KindOf(event), self->keyboard_capture_pending_(),
          [self] { return self->keys_.HeldKeyCodes(); })) {
    return 1;
  }
  if (event == FL_KEYBOARD) {
    if (DropDownList* list = DropDownList::WithFocus()) {
      if (list->HandleKey()) return 1;
    }
  }
  const int handled = Fl::handle_(event, window);
  // The handler may have closed the window and ended the filter.
  if (active_filter == self) self->window_.NoteFocus();
  return handled;
}

}  // namespace qlm
