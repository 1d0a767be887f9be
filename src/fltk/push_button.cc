#include "fltk/push_button.h"

#include <FL/Fl.H>

namespace qlm {

PushButton::PushButton(int x, int y, int w, int h, const char* caption)
    : Fl_Button(x, y, w, h, caption) {}

int PushButton::handle(int event) {
  if (event == FL_KEYBOARD && Fl::focus() == this &&
      (Fl::event_key() == FL_Enter || Fl::event_key() == FL_KP_Enter) &&
      (Fl::event_state() & (FL_SHIFT | FL_CTRL | FL_ALT | FL_META)) == 0) {
    // Pressed the way Space presses it: shown down for a moment, then the
    // callback, which may delete the button.
    Fl_Widget_Tracker tracker(this);
    simulate_key_action();
    if (!tracker.deleted()) do_callback();
    return 1;
  }
  return Fl_Button::handle(event);
}

}  // namespace qlm
