// Which keys the Windows keyboard reading reports, from key states and
// layout answers made up for each case, so that layouts and keys the test
// machine does not have are covered; and the real reading, which with no
// key held on the machine must report none.
#include "platform/win32/win32_keyboard_state.h"

#include <gtest/gtest.h>
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

#include <cstdint>
#include <initializer_list>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "capture/held_keys.h"

namespace qlm {
namespace {

// Or-ed into an accent's code it makes a dead key's answer: 0x80000000 | 0x00B4 has to come out as
// U+00B4, because CharacterOfKey keeps only the low 16 bits.
constexpr std::uint32_t kDead = 0x80000000u;

struct KeyCase {
  std::string name;
  // Keys down, each with what the layout answers for it.
  std::map<std::uint8_t, std::uint32_t> down;
  EnterKeysSeen enter;
  // The keys expected, each with its character.
  std::vector<std::pair<std::uint8_t, char32_t>> keys;
  bool keypad_enter = false;
};

// A code counts as down by being in the map, whatever its answer: {116, 0} is a held key that
// types nothing, while a code left out is up.
HeldKeys Decide(const std::map<std::uint8_t, std::uint32_t>& down,
                EnterKeysSeen enter) {
  return DecideHeldKeys(
      [&down](std::uint8_t code) { return down.contains(code); },
      [&down](std::uint8_t code) -> std::uint32_t {
        const auto key = down.find(code);
        // DecideHeldKeys asks for a character only after `is_down` said yes, so the 0 is never
        // used here.
        return key != down.end() ? key->second : 0;
      },
      enter);
}

TEST(DecideHeldKeysTest, GivesCodesAndCharacters) {
  // The code and the character are checked apart: {'Q', 'A'} keeps code 'Q' but gives 'a'. For the
  // digit row the code wins before the layout's answer is looked at, so '&' on '1' still gives
  // '1'. Keypad codes lie in 96 to 111 and get 0 even though the layout names a character. Code 13
  // never reaches CharacterOfKey; its '\r' goes unread and `enter` alone picks the key. The last
  // case shows that those flags press nothing while code 13 is up.
  const KeyCase cases[] = {
      {"nothing", {}, {}, {}},
      {"letter, lowered", {{'A', 'A'}}, {}, {{'A', U'a'}}},
      {"azerty letter", {{'Q', 'A'}}, {}, {{'Q', U'a'}}},
      {"cyrillic letter", {{'F', 0x0410}}, {}, {{'F', U'\u0430'}}},
      {"german umlaut key", {{186, 0x00DC}}, {}, {{186, U'\u00FC'}}},
      {"us punctuation",
       {{186, ';'}, {222, '\''}},
       {},
       {{186, U';'}, {222, U'\''}}},
      {"dead acute", {{221, kDead | 0x00B4}}, {}, {{221, U'\u00B4'}}},
      {"dead circumflex", {{220, kDead | '^'}}, {}, {{220, U'^'}}},
      {"digit row types a symbol",
       {{'1', '&'}, {'0', 0x00E0}},
       {},
       {{'1', U'1'}, {'0', U'0'}}},
      {"space bar", {{32, ' '}}, {}, {{32, 0}}},
      {"keypad",
       {{96, '0'}, {106, '*'}, {110, ','}, {111, '/'}},
       {},
       {{96, 0}, {106, 0}, {110, 0}, {111, 0}}},
      {"control characters",
       {{8, 8}, {9, 9}, {27, 27}, {3, 3}},
       {},
       {{8, 0}, {9, 0}, {27, 0}, {3, 0}}},
      {"keys typing nothing",
       {{116, 0}, {160, 0}, {16, 0}, {37, 0}},
       {},
       {{116, 0}, {160, 0}, {16, 0}, {37, 0}}},
      {"mouse buttons", {{1, 0}, {2, 0}, {4, 0}, {5, 0}, {6, 0}}, {}, {}},
      {"enter, not told apart", {{13, '\r'}}, {}, {{13, 0}}},
      {"main enter seen", {{13, '\r'}}, {.main = true}, {{13, 0}}},
      {"keypad enter seen", {{13, '\r'}}, {.keypad = true}, {}, true},
      {"both enters seen",
       {{13, '\r'}},
       {.main = true, .keypad = true},
       {{13, 0}},
       true},
      {"enter seen but released", {}, {.main = true, .keypad = true}, {}},
  };
  for (const KeyCase& key_case : cases) {
    SCOPED_TRACE(key_case.name);
    // The digit-row case lists '1' before '0', while DecideHeldKeys presses in rising code order,
    // so the comparison must not depend on the order of presses.
    HeldKeys expected;
    for (const auto& [code, character] : key_case.keys) {
      expected.Press(code, character);
    }
    if (key_case.keypad_enter) expected.PressKeypadEnter();
    EXPECT_EQ(Decide(key_case.down, key_case.enter), expected);
  }
}

TEST(DecideHeldKeysTest, AsksOnlyAboutKeyCodes) {
  std::set<int> asked;
  const HeldKeys held = DecideHeldKeys(
      [&asked](std::uint8_t code) {
        asked.insert(code);
        // Every key is reported down, so a code missing from the result was left out by
        // DecideHeldKeys itself.
        return true;
      },
      [](std::uint8_t) -> std::uint32_t { return 0; }, {});
  // 0 and 255 lie outside the loop's range; the other five are the mouse buttons.
  for (const int never : {0, 1, 2, 4, 5, 6, 255}) {
    EXPECT_FALSE(asked.contains(never)) << never;
    EXPECT_FALSE(held.IsHeld(static_cast<std::uint8_t>(never))) << never;
  }
  EXPECT_EQ(asked.size(), 254u - 5u);
  // Code 3 sits between the mouse buttons 2 and 4, so skipping the whole range 1 to 6 would lose
  // it; 254 is the loop's last code.
  EXPECT_TRUE(held.IsHeld(3));
  EXPECT_TRUE(held.IsHeld(254));
}

// Nobody types on the machine running the tests: the system's key states,
// read through both the key-state query and raw input, show nothing held.
TEST(Win32KeyboardStateTest, ReadsNothingWhileNoKeyIsHeld) {
  Win32KeyboardState keyboard;
  // Without raw input the readings below would go through the key-state bits instead, and the raw
  // path would stay untested.
  EXPECT_TRUE(keyboard.raw_input());
  keyboard.Arm(0);
  keyboard.Arm(1);
  EXPECT_TRUE(keyboard.Take(0).IsEmpty());
  EXPECT_TRUE(keyboard.Take(1).IsEmpty());
}

TEST(RawReportKeyCodeTest, GivesTheSideOfEachModifier) {
  struct Case {
    std::uint16_t vkey;
    std::uint16_t make_code;
    bool e0;
    std::uint8_t want;
  };
  // Shift is decided by the scan code alone, Ctrl and Alt by the prefix alone. Enter keeps code 13
  // even with the prefix, since RawKeys::Note reads the prefix itself to tell the keypad's Enter.
  const Case cases[] = {
      {VK_SHIFT, 0x2A, false, VK_LSHIFT},
      {VK_SHIFT, 0x36, false, VK_RSHIFT},
      {VK_CONTROL, 0x1D, false, VK_LCONTROL},
      {VK_CONTROL, 0x1D, true, VK_RCONTROL},
      {VK_MENU, 0x38, false, VK_LMENU},
      {VK_MENU, 0x38, true, VK_RMENU},
      {'A', 0x1E, false, 'A'},
      {VK_RETURN, 0x1C, true, VK_RETURN},
      {0xFF, 0x2A, true, 0},  // the fake key of a prefix
      {0, 0, false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.vkey);
    EXPECT_EQ(RawReportKeyCode(c.vkey, c.make_code, c.e0), c.want);
  }
}

TEST(EnterKeysForCaptureTest, HeldEnterAsSeenTappedEnterAsLastPressed) {
  const EnterKeysSeen keypad{.main = false, .keypad = true};
  const EnterKeysSeen main{.main = true, .keypad = false};
  // EnterKeysSeen defines no equality operator, so the fields are compared one by one.
  const auto same = [](EnterKeysSeen a, EnterKeysSeen b) {
    return a.main == b.main && a.keypad == b.keypad;
  };
  // While Enter is held, the last-pressed flag is set against the keys seen, to show that it is
  // ignored.
  EXPECT_TRUE(same(EnterKeysForCapture(true, keypad, false), keypad));
  EXPECT_TRUE(same(EnterKeysForCapture(true, main, true), main));
  // After a tap both keys are up again and nothing is seen down, so the flag alone decides.
  EXPECT_TRUE(same(EnterKeysForCapture(false, {}, true), keypad));
  EXPECT_TRUE(same(EnterKeysForCapture(false, {}, false), main));
}

}  // namespace
}  // namespace qlm
