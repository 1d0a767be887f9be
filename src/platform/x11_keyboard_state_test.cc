/*
 * Checks the translation from X keys to Windows codes in two ways: a table of keysym and position
 * pairs needs no display, while the fixture's tests press real keys through XTest and compare what
 * QueryHeldKeys reports. The fixture keeps two connections, so each press or release is synced on
 * the first before the second is queried. Keys still down are remembered so that TearDown can
 * release them. Expected sets are built with Held and compared whole, so an extra key fails a test
 * as much as a missing one.
 */
#include "platform/x11_keyboard_state.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <ostream>
#include <string_view>
#include <thread>
#include <vector>

#include "capture/held_keys.h"
#include "capture/key_capture.h"

// Xlib last: its macros (None, Bool) clash with names in GoogleTest.
#include <X11/XKBlib.h>
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

namespace qlm {

// GoogleTest finds this through argument-dependent lookup, which doesn't look into unnamed
// namespaces, so it has to stay outside the one below.
void PrintTo(const KeyCapture& capture, std::ostream* out) {
  *out << '"' << capture.name << "\" / \"" << capture.keycode << '"';
}

namespace {

TEST(WindowsKeyForX11KeyTest, KeysymDecidesThenPosition) {
  struct Case {
    std::string_view what;
    KeySym unshifted;
    std::string_view position;
    std::optional<WindowsKey> want;
  };
  // Several rows have a keysym and a place that disagree, to show which wins: XK_z at AD06 gives
  // 'A' + 25 = 'Z', though the place alone would give 'Y'. F24 comes from the function key range,
  // 112 + 23 = 135.
  const Case cases[] = {
      {"US letter", XK_a, "AC01", WindowsKey{'A'}},
      {"German z at the US y place", XK_z, "AD06", WindowsKey{'Z'}},
      {"digit", XK_7, "AE07", WindowsKey{'7'}},
      {"F24", XK_F24, "FK24", WindowsKey{135}},
      {"keypad 7 read with Num Lock off", XK_KP_Home, "KP7", WindowsKey{103}},
      {"keypad 7 read with Num Lock on", XK_KP_7, "KP7", WindowsKey{103}},
      {"keypad decimal as Delete", XK_KP_Delete, "KPDL", WindowsKey{110}},
      {"keypad divide", XK_KP_Divide, "KPDV", WindowsKey{111}},
      {"keypad Enter", XK_KP_Enter, "KPEN", WindowsKey{13, true}},
      {"main Enter", XK_Return, "RTRN", WindowsKey{13}},
      {"AltGr", XK_ISO_Level3_Shift, "RALT", WindowsKey{165}},
      {"US semicolon", XK_semicolon, "AC10", WindowsKey{186}},
      {"plus key of a German layout", XK_plus, "AD12", WindowsKey{187}},
      {"US apostrophe", XK_apostrophe, "AC11", WindowsKey{222}},
      {"French ampersand on the 1 key", XK_ampersand, "AE01", WindowsKey{'1'}},
      {"German u-umlaut", XK_udiaeresis, "AD11", WindowsKey{219}},
      {"Cyrillic ef on the A key", XK_Cyrillic_ef, "AC01", WindowsKey{'A'}},
      {"dead acute on the apostrophe key", XK_dead_acute, "AC11",
       WindowsKey{222}},
      {"extra ISO key", XK_less, "LSGT", WindowsKey{226}},
      {"no keysym on the Z key", NoSymbol, "AB01", WindowsKey{'Z'}},
      {"unknown key at an unknown place", XK_EuroSign, "I120", std::nullopt},
      {"no keysym, no place", NoSymbol, "", std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(WindowsKeyForX11Key(c.unshifted, c.position), c.want);
  }
}

// Keypad Enter is a separate flag because it shares code 13 with the main Enter, so a code in the
// list can't express it.
HeldKeys Held(std::initializer_list<std::uint8_t> codes,
              bool keypad_enter = false) {
  HeldKeys held;
  for (std::uint8_t code : codes) held.Press(code);
  if (keypad_enter) held.PressKeypadEnter();
  return held;
}

// Xvfb now and then refuses a new connection at once (EAGAIN) when many are
// opened in a row; a second attempt gets through.
Display* OpenDisplay() {
  // Gives up after 20 attempts, about 200 ms of waiting, and returns null, which SetUp reports as
  // a failure.
  for (int attempt = 0; attempt < 20; ++attempt) {
    if (Display* display = XOpenDisplay(nullptr)) return display;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return nullptr;
}

// Presses keys with XTest on one X connection and reads them on another, as
// the launcher reads keys that other clients' windows receive. Every key it
// presses is released, and Num Lock put back, when the test ends.
class X11KeyboardStateTest : public ::testing::Test {
 protected:
  // A failed assertion here skips the test body but TearDown still runs, which is why that checks
  // both connections for null.
  void SetUp() override {
    presser_ = OpenDisplay();
    reader_ = OpenDisplay();
    ASSERT_NE(presser_, nullptr) << "no X display; run under with-display.sh";
    ASSERT_NE(reader_, nullptr);
    int event_base, error_base, major, minor;
    ASSERT_TRUE(XTestQueryExtension(presser_, &event_base, &error_base, &major,
                                    &minor));
    num_lock_was_on_ = NumLockOn();
  }

  void TearDown() override {
    if (presser_ != nullptr) {
      for (auto it = pressed_.rbegin(); it != pressed_.rend(); ++it) {
        XTestFakeKeyEvent(presser_, *it, False, CurrentTime);
      }
      XSync(presser_, False);
      // Pressing Num Lock flips it, so it's toggled only when the state differs from the one SetUp
      // saw.
      if (NumLockOn() != num_lock_was_on_) ToggleNumLock();
      XCloseDisplay(presser_);
    }
    if (reader_ != nullptr) XCloseDisplay(reader_);
  }

  void Press(KeySym keysym) {
    const KeyCode keycode = XKeysymToKeycode(presser_, keysym);
    ASSERT_NE(keycode, 0) << "no key for " << XKeysymToString(keysym);
    // Recorded before the event is sent, so TearDown releases the key even if the test stops right
    // after.
    pressed_.push_back(keycode);
    XTestFakeKeyEvent(presser_, keycode, True, CurrentTime);
    // Waits until the server has handled the press; without it, a query on the other connection
    // could arrive first and miss the key.
    XSync(presser_, False);
  }

  void Release(KeySym keysym) {
    const KeyCode keycode = XKeysymToKeycode(presser_, keysym);
    XTestFakeKeyEvent(presser_, keycode, False, CurrentTime);
    XSync(presser_, False);
    std::erase(pressed_, keycode);
  }

  bool NumLockOn() {
    XkbStateRec state{};
    XkbGetState(presser_, XkbUseCoreKbd, &state);
    // The modifier bound to Num Lock depends on the keyboard map, so it's looked up; a mask of 0
    // means none is bound and counts as off.
    const unsigned mask = XkbKeysymToModifiers(presser_, XK_Num_Lock);
    return mask != 0 && (state.locked_mods & mask) != 0;
  }

  // The lock outlasts the release, so a full press and release leaves it flipped and nothing to
  // add to pressed_.
  void ToggleNumLock() {
    const KeyCode keycode = XKeysymToKeycode(presser_, XK_Num_Lock);
    XTestFakeKeyEvent(presser_, keycode, True, CurrentTime);
    XTestFakeKeyEvent(presser_, keycode, False, CurrentTime);
    XSync(presser_, False);
  }

  Display* presser_ = nullptr;
  Display* reader_ = nullptr;
  std::vector<KeyCode> pressed_;
  bool num_lock_was_on_ = false;
};

TEST_F(X11KeyboardStateTest, NothingHeld) {
  EXPECT_TRUE(QueryHeldKeys(reader_).IsEmpty());
}

TEST_F(X11KeyboardStateTest, SeesEachHeldKeyAndForgetsReleasedOnes) {
  Press(XK_a);
  Press(XK_z);
  Press(XK_Shift_L);
  EXPECT_EQ(QueryHeldKeys(reader_), Held({'A', 'Z', 160}));
  Release(XK_z);
  Release(XK_Shift_L);
  EXPECT_EQ(QueryHeldKeys(reader_), Held({'A'}));
}

TEST_F(X11KeyboardStateTest, ModifiersBySide) {
  for (KeySym keysym : {XK_Shift_R, XK_Control_L, XK_Control_R, XK_Alt_L}) {
    Press(keysym);
  }
  EXPECT_EQ(QueryHeldKeys(reader_), Held({161, 162, 163, 164}));
}

TEST_F(X11KeyboardStateTest, KeypadEnterAndDivideApartFromMainKeys) {
  Press(XK_KP_Enter);
  EXPECT_EQ(QueryHeldKeys(reader_), Held({}, /*keypad_enter=*/true));
  EXPECT_EQ(DecideKeyCapture(QueryHeldKeys(reader_)),
            (KeyCapture{"NumPadEnter", "1073741912"}));
  // Keypad Enter is still down here, so the set holds both keys and the capture is expected to
  // name the divide key.
  Press(XK_KP_Divide);
  EXPECT_EQ(QueryHeldKeys(reader_), Held({111}, /*keypad_enter=*/true));
  EXPECT_EQ(DecideKeyCapture(QueryHeldKeys(reader_)),
            (KeyCapture{"NumPadDivide", "1073741908"}));
  Release(XK_KP_Enter);
  Release(XK_KP_Divide);
  Press(XK_Return);
  Press(XK_slash);
  EXPECT_EQ(QueryHeldKeys(reader_), Held({13, 191}));
  EXPECT_EQ(DecideKeyCapture(QueryHeldKeys(reader_)), (KeyCapture{"/", "47"}));
}

TEST_F(X11KeyboardStateTest, KeypadDigitWhateverNumLock) {
  for (bool num_lock : {false, true}) {
    SCOPED_TRACE(num_lock ? "Num Lock on" : "Num Lock off");
    if (NumLockOn() != num_lock) ToggleNumLock();
    // Makes sure the toggle took effect; otherwise both passes could run in the same lock state.
    ASSERT_EQ(NumLockOn(), num_lock);
    Press(XK_KP_4);
    EXPECT_EQ(QueryHeldKeys(reader_), Held({100}));
    Release(XK_KP_4);
  }
}

TEST_F(X11KeyboardStateTest, EditingAndFunctionKeys) {
  for (KeySym keysym : {XK_BackSpace, XK_Escape, XK_Left, XK_Delete, XK_F12,
                        XK_bracketleft, XK_grave}) {
    Press(keysym);
  }
  // F12 is 112 + 11 = 123; the other codes come from the keysym table.
  EXPECT_EQ(QueryHeldKeys(reader_), Held({8, 27, 37, 46, 123, 219, 192}));
}

TEST_F(X11KeyboardStateTest, KeyWithUnknownKeysymByItsPlace) {
  // The extra key of 102-key keyboards types "<" unshifted on the US layout,
  // a keysym without a Windows code of its own.
  ASSERT_EQ(
      XkbKeycodeToKeysym(presser_, XKeysymToKeycode(presser_, XK_less), 0, 0),
      static_cast<KeySym>(XK_less));
  Press(XK_less);
  Press(XK_b);
  // XK_b is found by keysym, 'A' + 1, while XK_less is in neither keysym table and gets 226
  // through its place, LSGT.
  EXPECT_EQ(QueryHeldKeys(reader_), Held({'B', 226}));
}

TEST_F(X11KeyboardStateTest, HeldWhileAnotherClientsWindowHasTheFocus) {
  const Window window = XCreateSimpleWindow(
      presser_, DefaultRootWindow(presser_), 0, 0, 50, 50, 0, 0, 0);
  // Must come before the window is mapped, or MapNotify could be missed and the loop below would
  // wait forever.
  XSelectInput(presser_, window, StructureNotifyMask);
  XMapWindow(presser_, window);
  for (XEvent event;;) {
    XNextEvent(presser_, &event);
    if (event.type == MapNotify) break;
  }
  // X refuses the focus to a window that isn't viewable, hence the wait for MapNotify first.
  XSetInputFocus(presser_, window, RevertToParent, CurrentTime);
  XSync(presser_, False);
  Window focus;
  int revert;
  XGetInputFocus(reader_, &focus, &revert);
  ASSERT_EQ(focus, window);

  Press(XK_q);
  EXPECT_EQ(QueryHeldKeys(reader_), Held({'Q'}));
  XDestroyWindow(presser_, window);
}

}  // namespace
}  // namespace qlm
