// For window tests: a second X connection that presses keys and the mouse
// button the way a user at the keyboard would, through the X server, so
// that the launcher sees real events and real keyboard state.
#ifndef QLM_FLTK_FAKE_KEYBOARD_H_
#define QLM_FLTK_FAKE_KEYBOARD_H_

#include <vector>

class Fl_Widget;
struct _XDisplay;

namespace qlm {

class FakeKeyboard {
 public:
  // Connects to the display; check connected() before use.
  FakeKeyboard();
  // Releases every key still held.
  ~FakeKeyboard();
  FakeKeyboard(const FakeKeyboard&) = delete;
  FakeKeyboard& operator=(const FakeKeyboard&) = delete;

  bool connected() const { return display_ != nullptr; }
  // The connection, for requests of a test's own (windows, layouts).
  _XDisplay* display() const { return display_; }

  // Keys are X key symbols (XK_a, XK_Return...).
  using KeySym = unsigned long;
  static constexpr KeySym kNoKey = 0;

  // Presses and holds `key`; false when the keymap has no key for it.
  bool Press(KeySym key);
  // Presses and holds the key with X keycode `code`; false when it is 0.
  bool PressKeycode(unsigned code);
  // Releases every held key and lets the launcher see the releases.
  void ReleaseAll();
  // Presses and releases `key`, with `modifier` held around it if given.
  bool Tap(KeySym key, KeySym modifier = kNoKey);
  // Gives the keyboard focus to the top-level window of `widget`.
  void FocusWindowOf(Fl_Widget* widget);
  // Clicks the left mouse button over `widget`'s top-left area.
  void ClickOn(Fl_Widget* widget);

 private:
  _XDisplay* display_ = nullptr;
  std::vector<unsigned char> held_;
};

}  // namespace qlm

#endif  // QLM_FLTK_FAKE_KEYBOARD_H_
