/*
 * Checks WindowsKeyForX11Key as a pure function, with keysyms and place names written straight
 * into a table, so no X server is needed. The groups of rows follow the order in which the
 * function tries its rules: fixed places, known keysyms, characters, then the place again, and
 * last the keys that get no value. Many rows set two rules against each other, so a change in that
 * order shows up here. A single loop runs the whole table and labels each failure with the row's
 * description.
 */
#include "platform/x11/x11_windows_key.h"

#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string_view>

// Xlib last: its macros (None, Bool) clash with names in GoogleTest.
#include <X11/X.h>
#include <X11/keysym.h>

namespace qlm {

// The code is widened to int because a std::uint8_t would print as a character, and the character
// is cast because char32_t has no usable stream output. Code 186 with U+00F6 prints as "code 186
// character U+f6". GoogleTest uses this for the value inside an optional too.
void PrintTo(const WindowsKey& key, std::ostream* out) {
  *out << "code " << int{key.code} << (key.keypad_enter ? " keypad" : "")
       << " character U+" << std::hex << static_cast<unsigned>(key.character);
}

namespace {

// The same keysym can end differently by place: XK_plus gives '1' at AE01, where the place
// decides, but code 187 with U'+' at AD12, where the character does.
TEST(WindowsKeyForX11KeyTest, PlaceKeysymCharacterThenPlace) {
  struct Case {
    std::string_view what;
    KeySym keysym;
    // Empty when the place is unknown. A letter still gets its code then, while an accented letter
    // falls back to 223.
    std::string_view position;
    // WindowsKey{165} leaves the other two fields at their defaults, so the row also requires that
    // the key is not the keypad's Enter and has no character. std::nullopt means that no rule
    // covers the key.
    std::optional<WindowsKey> want;
  };
  // Three rows worth tracing: XK_Q is lowered to U'q' first, and 'A' + 16 then gives 'Q'. Keysym
  // 0x1001E9E is Unicode U+1E9E, whose lower case U+00DF has no code of its own, so AE11 supplies
  // 189. XK_dead_belowdot is not in the table of accents and lies in the range from 0xFE00 to
  // 0xFFFF that types nothing, so it gets only the 222 of AC11.
  const Case cases[] = {
      // The digit row and the side modifiers by their place.
      {"US 1", XK_1, "AE01", WindowsKey{'1', false, U'1'}},
      {"French ampersand on the 1 key", XK_ampersand, "AE01",
       WindowsKey{'1', false, U'1'}},
      {"French apostrophe on the 4 key", XK_apostrophe, "AE04",
       WindowsKey{'4', false, U'4'}},
      {"French minus on the 6 key", XK_minus, "AE06",
       WindowsKey{'6', false, U'6'}},
      {"Czech plus on the 1 key", XK_plus, "AE01",
       WindowsKey{'1', false, U'1'}},
      {"Czech e-caron on the 2 key", XK_ecaron, "AE02",
       WindowsKey{'2', false, U'2'}},
      {"French a-grave on the 0 key", XK_agrave, "AE10",
       WindowsKey{'0', false, U'0'}},
      {"right Alt composing", XK_Multi_key, "RALT", WindowsKey{165}},
      {"AltGr", XK_ISO_Level3_Shift, "RALT", WindowsKey{165}},
      {"left Shift", XK_Shift_L, "LFSH", WindowsKey{160}},
      {"right Control", XK_Control_R, "RCTL", WindowsKey{163}},
      {"left Alt", XK_Alt_L, "LALT", WindowsKey{164}},
      // Keys without a character, by keysym.
      {"F1", XK_F1, "FK01", WindowsKey{112}},
      {"F24", XK_F24, "FK24", WindowsKey{135}},
      {"keypad 7 read with Num Lock off", XK_KP_Home, "KP7", WindowsKey{103}},
      {"keypad 7 read with Num Lock on", XK_KP_7, "KP7", WindowsKey{103}},
      {"keypad decimal as Delete", XK_KP_Delete, "KPDL", WindowsKey{110}},
      {"keypad divide", XK_KP_Divide, "KPDV", WindowsKey{111}},
      {"keypad Enter", XK_KP_Enter, "KPEN", WindowsKey{13, true}},
      {"main Enter", XK_Return, "RTRN", WindowsKey{13}},
      {"Backspace", XK_BackSpace, "BKSP", WindowsKey{8}},
      {"Space", XK_space, "SPCE", WindowsKey{32}},
      {"Escape on the Caps Lock key", XK_Escape, "CAPS", WindowsKey{27}},
      {"Control on the Caps Lock key", XK_Control_L, "CAPS", WindowsKey{162}},
      {"AltGr at no known place", XK_ISO_Level3_Shift, "", WindowsKey{165}},
      // Character keys: the character and a code for it.
      {"US letter", XK_a, "AC01", WindowsKey{'A', false, U'a'}},
      {"German z at the US y place", XK_z, "AD06",
       WindowsKey{'Z', false, U'z'}},
      {"French a at the US q place", XK_a, "AD01",
       WindowsKey{'A', false, U'a'}},
      {"capital letter first", XK_Q, "AD01", WindowsKey{'Q', false, U'q'}},
      {"US semicolon", XK_semicolon, "AC10", WindowsKey{186, false, U';'}},
      {"US apostrophe", XK_apostrophe, "AC11", WindowsKey{222, false, U'\''}},
      {"US slash", XK_slash, "AB10", WindowsKey{191, false, U'/'}},
      {"US less-than on the extra key", XK_less, "LSGT",
       WindowsKey{226, false, U'<'}},
      {"German plus", XK_plus, "AD12", WindowsKey{187, false, U'+'}},
      {"German number sign", XK_numbersign, "BKSL",
       WindowsKey{220, false, U'#'}},
      {"German sharp s", XK_ssharp, "AE11", WindowsKey{189, false, U'\u00DF'}},
      {"German u-umlaut", XK_udiaeresis, "AD11",
       WindowsKey{219, false, U'\u00FC'}},
      {"German o-umlaut", XK_odiaeresis, "AC10",
       WindowsKey{186, false, U'\u00F6'}},
      {"German dead acute", XK_dead_acute, "AE12",
       WindowsKey{187, false, U'\u00B4'}},
      {"German dead circumflex", XK_dead_circumflex, "TLDE",
       WindowsKey{192, false, U'^'}},
      {"French right parenthesis", XK_parenright, "AE11",
       WindowsKey{189, false, U')'}},
      {"French u-grave", XK_ugrave, "AC11", WindowsKey{222, false, U'\u00F9'}},
      {"French superscript two", XK_twosuperior, "TLDE",
       WindowsKey{192, false, U'\u00B2'}},
      {"French exclamation mark", XK_exclam, "AB10",
       WindowsKey{191, false, U'!'}},
      {"Czech u-ring", XK_uring, "AC10", WindowsKey{186, false, U'\u016F'}},
      {"Czech dead diaeresis", XK_dead_diaeresis, "BKSL",
       WindowsKey{220, false, U'\u00A8'}},
      {"dead caron", XK_dead_caron, "AE12", WindowsKey{187, false, U'\u02C7'}},
      {"dead ring above", XK_dead_abovering, "AC10",
       WindowsKey{186, false, U'\u00B0'}},
      {"Cyrillic ef on the A key", XK_Cyrillic_ef, "AC01",
       WindowsKey{'A', false, U'\u0444'}},
      {"capital Cyrillic ef first", XK_Cyrillic_EF, "AC01",
       WindowsKey{'A', false, U'\u0444'}},
      {"Unicode keysym of a capital", 0x1001E9E, "AE11",
       WindowsKey{189, false, U'\u00DF'}},
      {"character key at no known place", XK_odiaeresis, "",
       WindowsKey{223, false, U'\u00F6'}},
      {"letter at no known place", XK_a, "", WindowsKey{'A', false, U'a'}},
      {"euro sign at a place without a US key", XK_EuroSign, "I120",
       WindowsKey{223, false, U'\u20AC'}},
      // By place alone.
      {"F13 with the media keysym of the default keymap",
       0x1008FF81 /* XF86Tools */, "FK13", WindowsKey{124}},
      {"F24 with a launch keysym", 0x1008FF45 /* XF86Launch5 */, "FK24",
       WindowsKey{135}},
      {"no keysym on the Z key", NoSymbol, "AB01", WindowsKey{'Z'}},
      {"dead key without a character", XK_dead_belowdot, "AC11",
       WindowsKey{222}},
      // Nothing.
      {"media key at an unknown place", 0x1008FF11 /* XF86AudioLowerVolume */,
       "I122", std::nullopt},
      {"no keysym, no place", NoSymbol, "", std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Compares all three fields, or the absence of a value, and goes on to the next row after a
    // failure.
    EXPECT_EQ(WindowsKeyForX11Key(c.keysym, c.position), c.want);
  }
}

}  // namespace
}  // namespace qlm
