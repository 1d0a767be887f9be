#include "capture/key_capture.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "capture/held_keys.h"
#include "keys/key_code_display_name.h"
#include "keys/key_names.h"

namespace qlm {
namespace {

struct KeyCase {
  std::string_view what;
  std::vector<std::uint8_t> codes;  // 13 is the main Enter
  bool keypad_enter;
  std::optional<std::string_view> name;  // none: the slot is left alone
  std::string_view keycode;
};

HeldKeys Held(const KeyCase& c) {
  HeldKeys held;
  for (std::uint8_t code : c.codes) held.Press(code);
  if (c.keypad_enter) held.PressKeypadEnter();
  return held;
}

void ExpectCases(const std::vector<KeyCase>& cases) {
  for (const KeyCase& c : cases) {
    SCOPED_TRACE(c.what);
    const std::optional<KeyCapture> got = DecideKeyCapture(Held(c));
    ASSERT_EQ(got.has_value(), c.name.has_value());
    if (!got) continue;
    EXPECT_EQ(got->name, *c.name);
    EXPECT_EQ(got->keycode, c.keycode);
  }
}

TEST(DecideKeyCaptureTest, HighestHeldCodeWins) {
  ExpectCases({
      {"A and Z", {65, 90}, false, "Z", "122"},
      {"Enter and A", {13, 65}, false, "A", "97"},
      {"Space and Left arrow", {32, 37}, false, "Left", "1073741904"},
      {"digit and keypad digit", {53, 101}, false, "Num 5", "1073741917"},
      {"semicolon key over a digit", {48, 186}, false, ";", "59"},
      {"Esc alone", {27}, false, "Esc", "27"},
  });
}

TEST(DecideKeyCaptureTest, SideModifiersOverrideLaterRowWinning) {
  ExpectCases({
      {"left Shift with a letter", {160, 65}, false, "LShift", "1073742049"},
      {"right Shift with left Ctrl", {161, 162}, false, "LCtrl", "1073742048"},
      {"right Alt with everything",
       {13, 90, 160, 161, 162, 163, 164, 165, 222},
       false,
       "RAlt",
       "1073742054"},
      {"right Ctrl", {163}, false, "RCtrl", "1073742052"},
      {"left Alt over a higher key", {164, 222}, false, "LAlt", "1073742050"},
      {"right Shift", {161}, false, "RShift", "1073742053"},
  });
}

TEST(DecideKeyCaptureTest, NothingHeldCapturesNothing) {
  ExpectCases({{"no key", {}, false, std::nullopt, ""}});
}

TEST(DecideKeyCaptureTest, MouseButtonsNeverCount) {
  ExpectCases({
      {"left click only", {1}, false, std::nullopt, ""},
      {"every mouse button", {1, 2, 4, 5, 6}, false, std::nullopt, ""},
      {"a click and a key", {1, 66}, false, "B", "98"},
  });
}

TEST(DecideKeyCaptureTest, BackspaceBindsKeycode8) {
  ExpectCases({
      {"Backspace", {8}, false, "Backpace", "8"},
      {"Backspace with Tab", {8, 9}, false, "Tab", "9"},
      {"Backspace with a mouse button", {1, 8}, false, "Backpace", "8"},
  });
}

TEST(DecideKeyCaptureTest, KeypadEnterAndDivideBindTheirOwnKeycodes) {
  ExpectCases({
      {"keypad Enter", {}, true, "NumPadEnter", "1073741912"},
      {"main Enter", {13}, false, "Enter", "13"},
      {"both Enter keys", {13}, true, "NumPadEnter", "1073741912"},
      {"keypad Enter with A", {65}, true, "A", "97"},
      {"keypad Enter with left Ctrl", {162}, true, "LCtrl", "1073742048"},
      {"keypad divide", {111}, false, "NumPadDivide", "1073741908"},
      {"main slash", {191}, false, "/", "47"},
      {"keypad divide and main slash", {111, 191}, false, "/", "47"},
  });
}

// Keys held with the character they type in the active layout.
TEST(DecideKeyCaptureTest, CharacterKeysBindTheirCharacter) {
  struct TypedKey {
    std::uint8_t code;
    char32_t character = 0;
  };
  struct Case {
    std::string_view what;
    std::vector<TypedKey> keys;
    std::string_view name;
    std::string_view keycode;
  };
  const Case cases[] = {
      {"letter", {{'A', U'a'}}, "A", "97"},
      {"digit-row key of a French keyboard", {{'4', U'4'}}, "4", "52"},
      {"German plus, named as the table names 43", {{187, U'+'}}, "=", "43"},
      {"German o-umlaut on the US semicolon's code",
       {{186, U'\u00F6'}},
       "\xC3\xB6",
       "246"},
      {"German a-umlaut instead of the US apostrophe",
       {{222, U'\u00E4'}},
       "\xC3\xA4",
       "228"},
      {"French right parenthesis", {{189, U')'}}, ")", "41"},
      {"dead acute", {{221, U'\u00B4'}}, "\xC2\xB4", "180"},
      {"Cyrillic ef", {{'A', U'\u0444'}}, "\xD1\x84", "1092"},
      {"higher code wins over the letter",
       {{'A', U'a'}, {186, U'\u00F6'}},
       "\xC3\xB6",
       "246"},
      {"key without a character wins by its code",
       {{'A', U'a'}, {112}},
       "F1",
       "1073741882"},
      {"character key over a mouse button",
       {{1}, {192, U'\u00B2'}},
       "\xC2\xB2",
       "178"},
      {"left Shift overrides a character key",
       {{186, U'\u00F6'}, {160}},
       "LShift",
       "1073742049"},
      {"right Alt overrides a character key",
       {{'Z', U'z'}, {165}},
       "RAlt",
       "1073742054"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    HeldKeys held;
    for (const TypedKey& key : c.keys) held.Press(key.code, key.character);
    const std::optional<KeyCapture> got = DecideKeyCapture(held);
    ASSERT_TRUE(got.has_value());
    EXPECT_EQ(got->name, c.name);
    EXPECT_EQ(got->keycode, c.keycode);
  }
}

// Keys the layout names outside the key name table, or not at all, bind the
// table's name for the SDL2 key they are.
TEST(DecideKeyCaptureTest, KeysTheLayoutMisnamesBindTheTableName) {
  ExpectCases({
      {"left Windows key", {91, 65}, false, "LGui", "1073742051"},
      {"right Windows key", {92}, false, "RGui", "1073742055"},
      {"Print Screen", {44}, false, "PrintScreen", "1073741894"},
      {"Select", {41}, false, "Select", "1073741943"},
      {"Execute", {43}, false, "Execute", "1073741940"},
      {"Help", {47}, false, "Help", "1073741941"},
      {"keypad separator", {108}, false, "Num ,", "1073741957"},
      {"Application", {93}, false, "Application", "1073741925"},
      {"volume up", {175}, false, "VolumeUp", "1073741952"},
  });
}

TEST(DecideKeyCaptureTest, KeyWithoutKeycodeIsRefused) {
  ExpectCases({
      {"unassigned code", {7}, false, "", ""},
      {"IME process key over a letter", {65, 229}, false, "", ""},
      {"OEM-specific code", {146}, false, "", ""},
      {"code 255", {255}, false, "", ""},
  });
}

// Every virtual key a capture can see, held alone without a character (as a
// key that types none is reported): it binds a keycode whose name, as the
// window shows it after a restart, converts back to that keycode, or it is
// refused. Nothing binds a keycode that a save and a restart would lose.
TEST(DecideKeyCaptureTest,
     EveryVirtualKeyBindsAKeycodeThatSurvivesOrIsRefused) {
  // The keys of a full keyboard are among those that bind: letters, digits,
  // F1 to F24, the keypad, the arrows and the block above them, the
  // modifiers, the Windows and media keys.
  const auto must_bind = [](int code) {
    const std::pair<int, int> ranges[] = {
        {8, 9},     {12, 13},   {16, 20},   {27, 27},   {32, 41},   {43, 47},
        {48, 57},   {65, 93},   {95, 107},  {108, 111}, {112, 135}, {144, 145},
        {160, 183}, {186, 192}, {219, 222}, {226, 226},
    };
    for (const auto& [first, last] : ranges) {
      if (code >= first && code <= last) return true;
    }
    return false;
  };
  for (int value = 0; value <= 255; ++value) {
    SCOPED_TRACE(value);
    const auto code = static_cast<std::uint8_t>(value);
    HeldKeys held;
    held.Press(code);
    const std::optional<KeyCapture> got = DecideKeyCapture(held);
    const bool mouse =
        code == 1 || code == 2 || code == 4 || code == 5 || code == 6;
    ASSERT_EQ(got.has_value(), !mouse);
    if (mouse) continue;
    EXPECT_TRUE(!must_bind(code) || !got->Refused()) << got->name;
    if (got->Refused()) continue;
    const std::string shown = KeyCodeDisplayName(got->keycode);
    EXPECT_FALSE(shown.empty()) << got->name << " " << got->keycode;
    EXPECT_EQ(KeyNameToCode(shown), got->keycode) << got->name;
  }
}

}  // namespace
}  // namespace qlm
