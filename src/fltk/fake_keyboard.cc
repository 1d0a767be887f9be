#include "fltk/fake_keyboard.h"

// GoogleTest (through the test support) ahead of X11's macros such as None.
// clang-format off
#include "fltk/window_test_support.h"
// clang-format on

#include <FL/Fl.H>
#include <FL/Fl_Window.H>
#include <FL/x.H>
#include <X11/extensions/XTest.h>

namespace qlm {

FakeKeyboard::FakeKeyboard() {
  // The server may still be busy with the last test's connections.
  for (int attempt = 0; attempt < 50 && display_ == nullptr; ++attempt) {
    display_ = XOpenDisplay(nullptr);
    if (display_ == nullptr) PumpFor(0.02);
  }
}

FakeKeyboard::~FakeKeyboard() {
  if (display_ == nullptr) return;
  ReleaseAll();
  XCloseDisplay(display_);
}

bool FakeKeyboard::Press(KeySym key) {
  return PressKeycode(XKeysymToKeycode(display_, key));
}

bool FakeKeyboard::PressKeycode(unsigned code) {
  if (code == 0) return false;
  XTestFakeKeyEvent(display_, code, True, CurrentTime);
  XSync(display_, False);
  held_.push_back(static_cast<unsigned char>(code));
  return true;
}

void FakeKeyboard::ReleaseAll() {
  for (auto it = held_.rbegin(); it != held_.rend(); ++it) {
    XTestFakeKeyEvent(display_, *it, False, CurrentTime);
  }
  XSync(display_, False);
  held_.clear();
  PumpFor(0.05);
}

bool FakeKeyboard::Tap(KeySym key, KeySym modifier) {
  if (modifier != kNoKey && !Press(modifier)) return false;
  if (!Press(key)) return false;
  PumpFor(0.05);
  ReleaseAll();
  return true;
}

void FakeKeyboard::FocusWindowOf(Fl_Widget* widget) {
  const Fl_Window* window =
      widget->as_window() ? widget->as_window() : widget->top_window();
  const Window xid = fl_xid(window);
  // Only a window the server shows can take the focus.
  PumpUntil(
      [&] {
        XWindowAttributes attributes;
        return XGetWindowAttributes(display_, xid, &attributes) != 0 &&
               attributes.map_state == IsViewable;
      },
      2);
  XSetInputFocus(display_, xid, RevertToParent, CurrentTime);
  XSync(display_, False);
  PumpFor(0.1);  // the window hears of it
}

void FakeKeyboard::ClickOn(Fl_Widget* widget) {
  const Fl_Window* window = widget->top_window();
  int x = widget->x() + 5, y = widget->y() + 5;
  if (widget->as_window() != window) x += window->x(), y += window->y();
  XTestFakeMotionEvent(display_, -1, x, y, CurrentTime);
  XTestFakeButtonEvent(display_, 1, True, CurrentTime);
  XTestFakeButtonEvent(display_, 1, False, CurrentTime);
  XSync(display_, False);
}

}  // namespace qlm
