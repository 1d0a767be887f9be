/*
 * Runs QueryHeldKeys and DecideKeyCapture against a live X server that each test starts for
 * itself. Fake key presses go out on one connection and the held keys are read on another, then
 * compared as a HeldKeys value or as the name and keycode a capture takes. The base fixture keeps
 * the connections and a list of the keycodes it has down, so that whatever a test leaves held is
 * released before the server goes. The layout fixture adds a table-driven loop with a fixed order:
 * load the layout, lock the group, press one key by place, read, release.
 */
#include "platform/x11/x11_keyboard_state.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <initializer_list>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "capture/held_keys.h"
#include "capture/key_capture.h"
#include "platform/testing/private_x_server.h"

// Xlib last: its macros (None, Bool) clash with names in GoogleTest.
#include <X11/XKBlib.h>
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

namespace qlm {

// GoogleTest finds this by argument-dependent lookup, so it has to stand in qlm itself: a function
// in the unnamed namespace below would not be found. A failed comparison then shows a capture as
// "A" / "97".
void PrintTo(const KeyCapture& capture, std::ostream* out) {
  *out << '"' << capture.name << "\" / \"" << capture.keycode << '"';
}

namespace {

// The character defaults to 0, so {160} describes a key that types nothing and {'A', U'a'} one
// that does.
struct TypedKey {
  std::uint8_t code;
  char32_t character = 0;
};

// Builds the expected value. The keypad's Enter has a flag of its own instead of a code in the
// list, so Held({}, true) means that key alone.
HeldKeys Held(std::initializer_list<TypedKey> keys, bool keypad_enter = false) {
  HeldKeys held;
  for (const TypedKey& key : keys) held.Press(key.code, key.character);
  if (keypad_enter) held.PressKeypadEnter();
  return held;
}

// Presses keys with XTest on one connection to a server of the test's own and
// reads them on another, as the launcher reads keys that other clients'
// windows receive. The server lives as long as the test, so a layout a test
// sets ends with it.
class X11KeyboardStateTest : public ::testing::Test {
 protected:
  // A failed assertion here skips the test body, but GoogleTest still calls TearDown, which
  // therefore checks each connection for null. XTEST is asserted because without it the fake
  // presses would do nothing.
  void SetUp() override {
    server_ = std::make_unique<PrivateXServer>();
    presser_ = server_->Connect();
    reader_ = server_->Connect();
    ASSERT_NE(presser_, nullptr);
    ASSERT_NE(reader_, nullptr);
    int event_base, error_base, major, minor;
    ASSERT_TRUE(XTestQueryExtension(presser_, &event_base, &error_base, &major,
                                    &minor));
  }

  // The keys are released while the presser is still open, and both connections close before the
  // server is destroyed, because XCloseDisplay still talks to the server.
  void TearDown() override {
    if (presser_ != nullptr) {
      ReleaseAll();
      XCloseDisplay(presser_);
    }
    if (reader_ != nullptr) XCloseDisplay(reader_);
    server_.reset();
  }

  // Presses the key that types `keysym` in the layout the server starts with.
  void Press(KeySym keysym) {
    const KeyCode keycode = XKeysymToKeycode(presser_, keysym);
    // XKeysymToKeycode returns 0 for a keysym that no key has. The assertion returns from this
    // helper only; the calling test goes on.
    ASSERT_NE(keycode, 0) << "no key for " << XKeysymToString(keysym);
    PressKeycode(keycode);
  }

  // Presses the key at the place named `position` ("AC01"), whatever the
  // layout.
  void PressAt(std::string_view position) {
    const auto keycode = static_cast<KeyCode>(KeycodeAt(presser_, position));
    ASSERT_NE(keycode, 0) << "no key at " << position;
    PressKeycode(keycode);
  }

  // Drops the keycode from the list as well, so that ReleaseAll does not send a second release for
  // it.
  void Release(KeySym keysym) {
    const KeyCode keycode = XKeysymToKeycode(presser_, keysym);
    XTestFakeKeyEvent(presser_, keycode, False, CurrentTime);
    XSync(presser_, False);
    std::erase(pressed_, keycode);
  }

  // Lets go of the latest key first. One XSync at the end is enough for the batch, since it
  // returns once the server has handled every request sent before it. With nothing held this does
  // no harm, so TearDown can call it after a test already has.
  void ReleaseAll() {
    for (auto it = pressed_.rbegin(); it != pressed_.rend(); ++it) {
      XTestFakeKeyEvent(presser_, *it, False, CurrentTime);
    }
    XSync(presser_, False);
    pressed_.clear();
  }

  // The modifier bit for Num Lock depends on the keymap, so it is looked up. If it is Mod2 (0x10),
  // locked_mods of 0x12 means on and 0x02 (Caps Lock alone) means off. A mask of 0, for a keymap
  // that binds no modifier to it, counts as off.
  bool NumLockOn() {
    XkbStateRec state{};
    XkbGetState(presser_, XkbUseCoreKbd, &state);
    const unsigned mask = XkbKeysymToModifiers(presser_, XK_Num_Lock);
    return mask != 0 && (state.locked_mods & mask) != 0;
  }

  // XKB sets a lock on the press and clears an existing one on the release, so both events are
  // needed. The key is up again at the end and never enters pressed_, so it does not show among
  // the held keys.
  void ToggleNumLock() {
    const KeyCode keycode = XKeysymToKeycode(presser_, XK_Num_Lock);
    XTestFakeKeyEvent(presser_, keycode, True, CurrentTime);
    XTestFakeKeyEvent(presser_, keycode, False, CurrentTime);
    XSync(presser_, False);
  }

  // Groups count from 0, so 1 is German in "us,de". XkbLockGroup returning true only means that
  // the request was sent; the state is read back because a group the keymap does not have would be
  // brought into range instead of refused.
  void LockGroup(unsigned group) {
    ASSERT_TRUE(XkbLockGroup(presser_, XkbUseCoreKbd, group));
    XSync(presser_, False);
    XkbStateRec state{};
    XkbGetState(presser_, XkbUseCoreKbd, &state);
    ASSERT_EQ(state.group, group);
  }

  std::unique_ptr<PrivateXServer> server_;
  Display* presser_ = nullptr;
  // No key is pressed through this connection, so what it reports has to come from the server's
  // own state.
  Display* reader_ = nullptr;

 private:
  // X keeps the order of requests within one connection only. The XSync makes sure the server has
  // taken the press before a query arrives on reader_.
  void PressKeycode(KeyCode keycode) {
    pressed_.push_back(keycode);
    XTestFakeKeyEvent(presser_, keycode, True, CurrentTime);
    XSync(presser_, False);
  }

  // Keycodes now down, in the order of pressing. They are kept as keycodes, not keysyms, so that a
  // release hits the same key whatever the layout has become.
  std::vector<KeyCode> pressed_;
};

// The baseline for the other tests: an untouched server has no key down, so the keys they read are
// their own.
TEST_F(X11KeyboardStateTest, NothingHeld) {
  EXPECT_TRUE(QueryHeldKeys(reader_).IsEmpty());
}

// Left Shift (160) is down during the first query, yet the letters are expected as U'a' and U'z':
// the character is the one typed without modifiers. The second query shows that nothing carries
// over from the first.
TEST_F(X11KeyboardStateTest, SeesEachHeldKeyAndForgetsReleasedOnes) {
  Press(XK_a);
  Press(XK_z);
  Press(XK_Shift_L);
  EXPECT_EQ(QueryHeldKeys(reader_), Held({{'A', U'a'}, {'Z', U'z'}, {160}}));
  Release(XK_z);
  Release(XK_Shift_L);
  EXPECT_EQ(QueryHeldKeys(reader_), Held({{'A', U'a'}}));
}

TEST_F(X11KeyboardStateTest, ModifiersBySide) {
  for (KeySym keysym : {XK_Shift_R, XK_Control_L, XK_Control_R, XK_Alt_L}) {
    Press(keysym);
  }
  EXPECT_EQ(QueryHeldKeys(reader_), Held({{161}, {162}, {163}, {164}}));
}

// Both Enter keys have code 13, so only the flag tells them apart. Two keys are held at each of
// the later captures, and one is chosen: the divide over the keypad's Enter, then the slash over
// the main Enter.
TEST_F(X11KeyboardStateTest, KeypadEnterAndDivideApartFromMainKeys) {
  Press(XK_KP_Enter);
  EXPECT_EQ(QueryHeldKeys(reader_), Held({}, /*keypad_enter=*/true));
  EXPECT_EQ(DecideKeyCapture(QueryHeldKeys(reader_)),
            (KeyCapture{"NumPadEnter", "1073741912"}));
  Press(XK_KP_Divide);
  EXPECT_EQ(QueryHeldKeys(reader_), Held({{111}}, /*keypad_enter=*/true));
  EXPECT_EQ(DecideKeyCapture(QueryHeldKeys(reader_)),
            (KeyCapture{"NumPadDivide", "1073741908"}));
  Release(XK_KP_Enter);
  Release(XK_KP_Divide);
  Press(XK_Return);
  Press(XK_slash);
  EXPECT_EQ(QueryHeldKeys(reader_), Held({{13}, {191, U'/'}}));
  EXPECT_EQ(DecideKeyCapture(QueryHeldKeys(reader_)), (KeyCapture{"/", "47"}));
}

// The 4 key reads as KP_Left with Num Lock off and KP_4 with it on, and both map to code 100.
TEST_F(X11KeyboardStateTest, KeypadDigitWhateverNumLock) {
  for (bool num_lock : {false, true}) {
    SCOPED_TRACE(num_lock ? "Num Lock on" : "Num Lock off");
    // Toggles only on a difference, so the test does not depend on the state the server starts in.
    // The assertion after it keeps both rounds from testing the same state.
    if (NumLockOn() != num_lock) ToggleNumLock();
    ASSERT_EQ(NumLockOn(), num_lock);
    Press(XK_KP_4);
    EXPECT_EQ(QueryHeldKeys(reader_), Held({{100}}));
    Release(XK_KP_4);
  }
}

// All seven keys are down at once and must appear in a single query. F12 gets its code by counting
// from F1: 112 + 11 = 123.
TEST_F(X11KeyboardStateTest, EditingAndFunctionKeys) {
  for (KeySym keysym : {XK_BackSpace, XK_Escape, XK_Left, XK_Delete, XK_F12,
                        XK_bracketleft, XK_grave}) {
    Press(keysym);
  }
  EXPECT_EQ(QueryHeldKeys(reader_),
            Held({{8}, {27}, {37}, {46}, {123}, {219, U'['}, {192, U'`'}}));
}

TEST_F(X11KeyboardStateTest, HeldWhileAnotherClientsWindowHasTheFocus) {
  const Window window = XCreateSimpleWindow(
      presser_, DefaultRootWindow(presser_), 0, 0, 50, 50, 0, 0, 0);
  // Selected before the window is mapped; otherwise the MapNotify could be missed and the loop
  // below would wait forever.
  XSelectInput(presser_, window, StructureNotifyMask);
  XMapWindow(presser_, window);
  for (XEvent event;;) {
    XNextEvent(presser_, &event);
    if (event.type == MapNotify) break;
  }
  // Only a viewable window can take the focus, and asking earlier would be an X error, hence the
  // wait for MapNotify.
  XSetInputFocus(presser_, window, RevertToParent, CurrentTime);
  XSync(presser_, False);
  Window focus;
  int revert;
  XGetInputFocus(reader_, &focus, &revert);
  // Checked from the reading side: without the focus in the other client's window, the press below
  // would not show what the test is about.
  ASSERT_EQ(focus, window);

  Press(XK_q);
  EXPECT_EQ(QueryHeldKeys(reader_), Held({{'Q', U'q'}}));
  XDestroyWindow(presser_, window);
}

// One key held on a given layout: the virtual-key code it is held under and
// the binding a capture takes from it.
struct LayoutCase {
  std::string_view layouts;  // setxkbmap -layout
  std::string_view options;  // setxkbmap -option
  unsigned group;            // the active (locked) group
  std::string_view key;      // the XKB name of the key pressed
  // Checked by itself with IsHeld, since the name and keycode can be right for a character key
  // while its code is wrong.
  std::uint8_t code;
  std::string_view name;
  // Decimal text. For a character key it is the code point of the lower-case character, even where
  // the name is a capital: "Z" goes with 122, which is 'z'.
  std::string_view keycode;
};

class X11KeyboardLayoutTest : public X11KeyboardStateTest {
 protected:
  void ExpectCases(const std::vector<LayoutCase>& cases) {
    for (const LayoutCase& c : cases) {
      SCOPED_TRACE(std::string(c.layouts) + " " + std::string(c.options) +
                   " group " + std::to_string(c.group) + ": " +
                   std::string(c.key));
      // The layout comes first because it decides which groups exist: group 1 can be locked only
      // once two layouts are loaded.
      server_->SetKeyboard(c.layouts, c.options);
      LockGroup(c.group);
      PressAt(c.key);
      const HeldKeys held = QueryHeldKeys(reader_);
      // Released before the checks and before the next case changes the layout, so each case
      // starts with no key down. The checks do not stop the loop, so one wrong row does not hide
      // the rest.
      ReleaseAll();
      EXPECT_TRUE(held.IsHeld(c.code));
      EXPECT_EQ(DecideKeyCapture(held),
                (KeyCapture{std::string(c.name), std::string(c.keycode)}));
    }
  }
};

TEST_F(X11KeyboardLayoutTest, DigitRowGivesItsDigitsOnEveryLayout) {
  constexpr std::string_view kPlaces[] = {"AE01", "AE02", "AE03", "AE04",
                                          "AE05", "AE06", "AE07", "AE08",
                                          "AE09", "AE10"};
  constexpr std::string_view kDigits = "1234567890";
  // Runs parallel to kPlaces and kDigits. The last entry is 48, not 58, because AE10 is the zero.
  constexpr std::string_view kKeycodes[] = {"49", "50", "51", "52", "53",
                                            "54", "55", "56", "57", "48"};
  std::vector<LayoutCase> cases;
  for (std::string_view layout : {"us", "de", "fr", "cz", "ru"}) {
    for (std::size_t i = 0; i < kDigits.size(); ++i) {
      // The digit's ASCII value doubles as its virtual-key code: for i = 9 the row is AE10, code
      // 48, name "0", keycode "48". The views point into string literals, so they stay valid in
      // the vector.
      cases.push_back({layout, "", 0, kPlaces[i],
                       static_cast<std::uint8_t>(kDigits[i]),
                       kDigits.substr(i, 1), kKeycodes[i]});
    }
  }
  ExpectCases(cases);
}

// Names are UTF-8 and keycodes are code points: "\xC3\xB9" is U+00F9, hence 249, and "\xD1\x84" is
// U+0444, hence 1092.
TEST_F(X11KeyboardLayoutTest, CharacterKeysFollowTheActiveLayout) {
  // Letters and listed punctuation take the code of their character, wherever they are: the Czech
  // ";" at TLDE has 186, not that place's 192. Other characters take the code of the US key at
  // their place, as the French ")" at AE11 has 189.
  ExpectCases({
      // US
      {"us", "", 0, "AC01", 'A', "A", "97"},
      {"us", "", 0, "AB10", 191, "/", "47"},
      {"us", "", 0, "AC10", 186, ";", "59"},
      {"us", "", 0, "AE12", 187, "=", "61"},
      {"us", "", 0, "TLDE", 192, "`", "96"},
      {"us", "", 0, "AC11", 222, "'", "39"},
      {"us", "", 0, "LSGT", 226, "<", "60"},
      // French
      {"fr", "", 0, "AD01", 'A', "A", "97"},
      {"fr", "", 0, "AC10", 'M', "M", "109"},
      {"fr", "", 0, "AB01", 'W', "W", "119"},
      {"fr", "", 0, "AE11", 189, ")", "41"},
      {"fr", "", 0, "AE12", 187, "=", "61"},
      {"fr", "", 0, "AD11", 219, "^", "94"},
      {"fr", "", 0, "AD12", 221, "$", "36"},
      {"fr", "", 0, "AC11", 222, "\xC3\xB9", "249"},
      {"fr", "", 0, "BKSL", 220, "*", "42"},
      {"fr", "", 0, "TLDE", 192, "\xC2\xB2", "178"},
      {"fr", "", 0, "AB08", 186, ";", "59"},
      {"fr", "", 0, "AB09", 190, ":", "58"},
      {"fr", "", 0, "AB10", 191, "!", "33"},
      // German
      {"de", "", 0, "AD06", 'Z', "Z", "122"},
      {"de", "", 0, "AB01", 'Y', "Y", "121"},
      {"de", "", 0, "AE11", 189, "\xC3\x9F", "223"},
      {"de", "", 0, "AE12", 187, "\xC2\xB4", "180"},
      {"de", "", 0, "AD11", 219, "\xC3\xBC", "252"},
      {"de", "", 0, "AD12", 187, "=", "43"},  // the table's name for "+"
      {"de", "", 0, "AC10", 186, "\xC3\xB6", "246"},
      {"de", "", 0, "AC11", 222, "\xC3\xA4", "228"},
      {"de", "", 0, "BKSL", 220, "#", "35"},
      {"de", "", 0, "TLDE", 192, "^", "94"},
      {"de", "", 0, "AB10", 189, "-", "45"},
      {"de", "", 0, "LSGT", 226, "<", "60"},
      // Czech
      {"cz", "", 0, "AE11", 187, "=", "61"},
      {"cz", "", 0, "AE12", 187, "\xC2\xB4", "180"},
      {"cz", "", 0, "AD06", 'Z', "Z", "122"},
      {"cz", "", 0, "AD11", 219, "\xC3\xBA", "250"},
      {"cz", "", 0, "AD12", 221, ")", "41"},
      {"cz", "", 0, "AC10", 186, "\xC5\xAF", "367"},
      {"cz", "", 0, "AC11", 222, "\xC2\xA7", "167"},
      {"cz", "", 0, "BKSL", 220, "\xC2\xA8", "168"},
      {"cz", "", 0, "TLDE", 186, ";", "59"},
      {"cz", "", 0, "AB10", 189, "-", "45"},
      // Russian
      {"ru", "", 0, "AC01", 'A', "\xD1\x84", "1092"},
      {"ru", "", 0, "AD06", 'Y', "\xD0\xBD", "1085"},
      {"ru", "", 0, "AB10", 190, ".", "46"},
  });
}

// The same key is read under both groups of one keymap: AD06 in "us,de" is Z under group 1 and Y
// under group 0. Escape has a single group, so it must still be recognised when the active group
// is one it lacks.
TEST_F(X11KeyboardLayoutTest, TheActiveGroupDecidesNotTheFirst) {
  ExpectCases({
      // German active in a US and German keymap.
      {"us,de", "", 1, "AD06", 'Z', "Z", "122"},
      {"us,de", "", 1, "AB01", 'Y', "Y", "121"},
      {"us,de", "", 1, "AC10", 186, "\xC3\xB6", "246"},
      {"us,de", "", 1, "AE01", '1', "1", "49"},
      {"us,de", "", 1, "ESC", 27, "Esc", "27"},  // a key of one group only
      {"us,de", "", 0, "AD06", 'Y', "Y", "121"},
      // US active in a Russian and US keymap.
      {"ru,us", "", 1, "AB10", 191, "/", "47"},
      {"ru,us", "", 1, "AB08", 188, ",", "44"},
      {"ru,us", "", 1, "AC01", 'A', "A", "97"},
      {"ru,us", "", 0, "AC01", 'A', "\xD1\x84", "1092"},
  });
}

// With compose:ralt the right Alt key must still bind as RAlt. Space is matched by keysym before
// characters are considered, so it has code 32 and no character. Keycodes do not follow the codes:
// from F12 to F13 the code rises by 1, the keycode by 35.
TEST_F(X11KeyboardLayoutTest, KeysWithoutCharacterByTheirPlace) {
  ExpectCases({
      {"us", "", 0, "RALT", 165, "RAlt", "1073742054"},
      {"us", "compose:ralt", 0, "RALT", 165, "RAlt", "1073742054"},
      {"de", "", 0, "RALT", 165, "RAlt", "1073742054"},
      {"us", "", 0, "LALT", 164, "LAlt", "1073742050"},
      {"us", "", 0, "RCTL", 163, "RCtrl", "1073742052"},
      {"us", "", 0, "FK12", 123, "F12", "1073741893"},
      {"us", "", 0, "FK13", 124, "F13", "1073741928"},
      {"us", "", 0, "FK14", 125, "F14", "1073741929"},
      {"us", "", 0, "FK18", 129, "F18", "1073741933"},
      {"us", "", 0, "FK21", 132, "F21", "1073741936"},
      {"us", "", 0, "FK24", 135, "F24", "1073741939"},
      {"us", "", 0, "BKSP", 8, "Backpace", "8"},
      {"us", "", 0, "KPEN", 13, "NumPadEnter", "1073741912"},
      {"us", "", 0, "KPDV", 111, "NumPadDivide", "1073741908"},
      {"de", "", 0, "KPDL", 110, "Num Del", "1073741923"},
      {"fr", "", 0, "KP7", 103, "Num 7", "1073741919"},
      {"fr", "", 0, "SPCE", 32, "Space", "32"},
      {"fr", "", 0, "RTRN", 13, "Enter", "13"},
  });
}

// Without the keyboard extension in the X library the core keyboard mapping
// gives the keysyms (of the first group) and places are unknown.
TEST_F(X11KeyboardLayoutTest, CoreMappingWhenTheLibraryHasNoKeyboardExtension) {
  ::setenv("XKB_DISABLE", "1", 1);
  Display* core_reader = server_->Connect();
  ASSERT_NE(core_reader, nullptr);
  int opcode, event_base, error_base;
  // In and out parameters: they carry the version this program was built with into the call.
  int major = XkbMajorVersion, minor = XkbMinorVersion;
  const bool uses_extension = XkbQueryExtension(
      core_reader, &opcode, &event_base, &error_base, &major, &minor);
  ::unsetenv("XKB_DISABLE");
  // If the extension were still in use, the cases below would only repeat the ordinary path. The
  // variable is already unset here, so this assertion cannot leave it behind for later tests.
  ASSERT_FALSE(uses_extension);
  struct Case {
    std::string_view layouts;
    std::string_view key;
    std::uint8_t code;
    std::string_view name;
    std::string_view keycode;
  };
  // With places unknown, AE01 is "1" through its own character and RTSH is 161 through its keysym.
  // The German o-umlaut has neither a letter code nor a US key to borrow from, so it gets 223
  // instead of the 186 it has when places are known.
  const Case cases[] = {
      {"us", "AC01", 'A', "A", "97"},
      {"us", "AE01", '1', "1", "49"},
      {"us", "RTSH", 161, "RShift", "1073742053"},
      {"us", "KP7", 103, "Num 7", "1073741919"},
      {"de", "AD06", 'Z', "Z", "122"},
      {"de", "AC10", 223, "\xC3\xB6", "246"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.layouts) + ": " + std::string(c.key));
    server_->SetKeyboard(c.layouts);
    // Places are looked up through presser_, which was opened before the variable was set.
    PressAt(c.key);
    const HeldKeys held = QueryHeldKeys(core_reader);
    ReleaseAll();
    EXPECT_TRUE(held.IsHeld(c.code));
    EXPECT_EQ(DecideKeyCapture(held),
              (KeyCapture{std::string(c.name), std::string(c.keycode)}));
  }
  // This connection is not a fixture member, so TearDown does not close it, and it has to be
  // closed while the server still runs.
  XCloseDisplay(core_reader);
}

}  // namespace
}  // namespace qlm
