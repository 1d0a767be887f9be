#include "platform/x11/x11_windows_key.h"

#include <X11/X.h>
#include <X11/keysym.h>
#include <xkbcommon/xkbcommon.h>

#include <cstdint>
#include <optional>
#include <string_view>

#include "capture/held_keys.h"

static_assert(sizeof(KeySym) == sizeof(unsigned long));

namespace qlm {
namespace {

struct PositionKey {
  std::string_view position;
  std::uint8_t code;
  char32_t character;
};

struct PositionCode {
  std::string_view position;
  std::uint8_t code;
};

struct KeysymCode {
  KeySym keysym;
  std::uint8_t code;
};

struct CharacterCode {
  char32_t character;
  std::uint8_t code;
};

struct DeadKeyCharacter {
  KeySym keysym;
  char32_t character;
};

// Keys the game knows by their place whatever the layout makes them type:
// SDL2 gives the digit row its digits (AZERTY's "&" key is "1"), and the
// modifiers by position, so that a right Alt that composes characters still
// binds as the right Alt.
constexpr PositionKey kPositionFirst[] = {
    {"AE01", '1', U'1'}, {"AE02", '2', U'2'}, {"AE03", '3', U'3'},
    {"AE04", '4', U'4'}, {"AE05", '5', U'5'}, {"AE06", '6', U'6'},
    {"AE07", '7', U'7'}, {"AE08", '8', U'8'}, {"AE09", '9', U'9'},
    {"AE10", '0', U'0'}, {"LFSH", 160, 0},    {"RTSH", 161, 0},
    {"LCTL", 162, 0},    {"RCTL", 163, 0},    {"LALT", 164, 0},
    {"RALT", 165, 0},
};

// The function keys, which run in order on both sides.
constexpr KeySym kFirstFunctionKeysym = XK_F1;
constexpr KeySym kLastFunctionKeysym = XK_F24;
constexpr std::uint8_t kF1Code = 112;

// Every other key without a character that the launcher knows by its keysym.
// Keypad keys are read through the keysym they have with Num Lock off
// (KP_Home for the 7) or on (KP_7), so that both give the keypad digit's code
// whatever the lock state. AltGr (ISO_Level3_Shift or Mode_switch) is the
// right Alt key. The keypad's Enter is handled apart: Windows gives it the
// main Enter's code.
constexpr KeysymCode kKeysymCodes[] = {
    {XK_BackSpace, 8},
    {XK_Tab, 9},
    {XK_Return, 13},
    {XK_Pause, 19},
    {XK_Caps_Lock, 20},
    {XK_Escape, 27},
    {XK_space, 32},
    {XK_Prior, 33},
    {XK_Next, 34},
    {XK_End, 35},
    {XK_Home, 36},
    {XK_Left, 37},
    {XK_Up, 38},
    {XK_Right, 39},
    {XK_Down, 40},
    {XK_Select, 41},
    {XK_Execute, 43},
    {XK_Print, 44},
    {XK_Insert, 45},
    {XK_Delete, 46},
    {XK_Help, 47},
    {XK_Super_L, 91},
    {XK_Super_R, 92},
    {XK_Menu, 93},
    {XK_KP_0, 96},
    {XK_KP_Insert, 96},
    {XK_KP_1, 97},
    {XK_KP_End, 97},
    {XK_KP_2, 98},
    {XK_KP_Down, 98},
    {XK_KP_3, 99},
    {XK_KP_Next, 99},
    {XK_KP_4, 100},
    {XK_KP_Left, 100},
    {XK_KP_5, 101},
    {XK_KP_Begin, 101},
    {XK_KP_6, 102},
    {XK_KP_Right, 102},
    {XK_KP_7, 103},
    {XK_KP_Home, 103},
    {XK_KP_8, 104},
    {XK_KP_Up, 104},
    {XK_KP_9, 105},
    {XK_KP_Prior, 105},
    {XK_KP_Multiply, 106},
    {XK_KP_Add, 107},
    {XK_KP_Separator, 108},
    {XK_KP_Subtract, 109},
    {XK_KP_Decimal, 110},
    {XK_KP_Delete, 110},
    {XK_KP_Divide, 111},
    {XK_Num_Lock, 144},
    {XK_Scroll_Lock, 145},
    {XK_Shift_L, 160},
    {XK_Shift_R, 161},
    {XK_Control_L, 162},
    {XK_Control_R, 163},
    {XK_Alt_L, 164},
    {XK_Meta_L, 164},
    {XK_Alt_R, 165},
    {XK_Meta_R, 165},
    {XK_ISO_Level3_Shift, 165},
    {XK_Mode_switch, 165},
};

// Punctuation with a Windows "OEM" code of its own, the code of the US key
// that types it; a key that types "+" has the plus code on every layout, as
// on Windows.
constexpr CharacterCode kPunctuationCodes[] = {
    {U';', 186}, {U'=', 187},  {U'+', 187}, {U',', 188},
    {U'-', 189}, {U'.', 190},  {U'/', 191}, {U'`', 192},
    {U'[', 219}, {U'\\', 220}, {U']', 221}, {U'\'', 222},
};

// The character of each dead key: the spacing accent that the X library
// gives for it in a UTF-8 locale, which Wine passes on to Windows programs
// as the key's character ("´" for the dead acute of German keyboards).
constexpr DeadKeyCharacter kDeadKeyCharacters[] = {
    {XK_dead_grave, U'`'},          {XK_dead_acute, U'\u00B4'},
    {XK_dead_circumflex, U'^'},     {XK_dead_tilde, U'~'},
    {XK_dead_macron, U'\u00AF'},    {XK_dead_breve, U'\u02D8'},
    {XK_dead_abovedot, U'\u02D9'},  {XK_dead_diaeresis, U'\u00A8'},
    {XK_dead_abovering, U'\u00B0'}, {XK_dead_doubleacute, U'\u02DD'},
    {XK_dead_caron, U'\u02C7'},     {XK_dead_cedilla, U'\u00B8'},
    {XK_dead_ogonek, U'\u02DB'},
};

// The code of the US key at each place on the keyboard, by XKB key name, for
// a key whose keysym says nothing the launcher knows (a letter of another
// script, an accented letter, punctuation without a code of its own, a
// function key above F12 that the keymap gives a media keysym). This is how
// Windows codes letters on Cyrillic layouts; for the punctuation of other
// layouts it is an approximation, since Windows assigns those codes layout by
// layout. Such a key only needs a code to take its turn among held keys: the
// game names it by its character.
constexpr PositionCode kPositionCodes[] = {
    {"TLDE", 192}, {"AE11", 189}, {"AE12", 187}, {"AD01", 'Q'}, {"AD02", 'W'},
    {"AD03", 'E'}, {"AD04", 'R'}, {"AD05", 'T'}, {"AD06", 'Y'}, {"AD07", 'U'},
    {"AD08", 'I'}, {"AD09", 'O'}, {"AD10", 'P'}, {"AD11", 219}, {"AD12", 221},
    {"BKSL", 220}, {"AC12", 220}, {"AC01", 'A'}, {"AC02", 'S'}, {"AC03", 'D'},
    {"AC04", 'F'}, {"AC05", 'G'}, {"AC06", 'H'}, {"AC07", 'J'}, {"AC08", 'K'},
    {"AC09", 'L'}, {"AC10", 186}, {"AC11", 222}, {"LSGT", 226}, {"AB01", 'Z'},
    {"AB02", 'X'}, {"AB03", 'C'}, {"AB04", 'V'}, {"AB05", 'B'}, {"AB06", 'N'},
    {"AB07", 'M'}, {"AB08", 188}, {"AB09", 190}, {"AB10", 191}, {"FK01", 112},
    {"FK02", 113}, {"FK03", 114}, {"FK04", 115}, {"FK05", 116}, {"FK06", 117},
    {"FK07", 118}, {"FK08", 119}, {"FK09", 120}, {"FK10", 121}, {"FK11", 122},
    {"FK12", 123}, {"FK13", 124}, {"FK14", 125}, {"FK15", 126}, {"FK16", 127},
    {"FK17", 128}, {"FK18", 129}, {"FK19", 130}, {"FK20", 131}, {"FK21", 132},
    {"FK22", 133}, {"FK23", 134}, {"FK24", 135},
};

// A character key at a place without a US key, or at no known place (the X
// library runs without the keyboard extension, which names the places),
// still takes part, under the one "OEM" code that no US key has.
constexpr std::uint8_t kUnplacedCharacterCode = 223;

// Keysyms of keys that type no character even where a character is defined
// for them (the keypad's digits, Return), and of dead keys.
constexpr KeySym kFirstFunctionBlockKeysym = 0xFE00;
constexpr KeySym kLastFunctionBlockKeysym = 0xFFFF;

std::optional<std::uint8_t> CodeAtPosition(std::string_view position) {
  for (const PositionCode& row : kPositionCodes) {
    if (row.position == position) return row.code;
  }
  return std::nullopt;
}

std::optional<std::uint8_t> CodeOfKeysym(KeySym keysym) {
  if (keysym >= kFirstFunctionKeysym && keysym <= kLastFunctionKeysym) {
    return static_cast<std::uint8_t>(kF1Code + (keysym - kFirstFunctionKeysym));
  }
  for (const KeysymCode& row : kKeysymCodes) {
    if (row.keysym == keysym) return row.code;
  }
  return std::nullopt;
}

// The lower-case character a keysym types, or 0.
char32_t CharacterOfKeysym(KeySym keysym) {
  for (const DeadKeyCharacter& row : kDeadKeyCharacters) {
    if (row.keysym == keysym) return row.character;
  }
  if (keysym >= kFirstFunctionBlockKeysym &&
      keysym <= kLastFunctionBlockKeysym) {
    return 0;
  }
  const auto lower = static_cast<xkb_keysym_t>(
      xkb_keysym_to_lower(static_cast<xkb_keysym_t>(keysym)));
  const char32_t character = xkb_keysym_to_utf32(lower);
  const bool control =
      character < 0x20 || (character >= 0x7F && character <= 0x9F);
  return control ? 0 : character;
}

std::uint8_t CodeOfCharacter(char32_t character, std::string_view position) {
  if (character >= U'a' && character <= U'z') {
    return static_cast<std::uint8_t>('A' + (character - U'a'));
  }
  if (character >= U'0' && character <= U'9') {
    return static_cast<std::uint8_t>(character);
  }
  for (const CharacterCode& row : kPunctuationCodes) {
    if (row.character == character) return row.code;
  }
  return CodeAtPosition(position).value_or(kUnplacedCharacterCode);
}

}  // namespace

std::optional<WindowsKey> WindowsKeyForX11Key(unsigned long keysym,
                                              std::string_view position) {
  for (const PositionKey& row : kPositionFirst) {
    if (row.position == position) {
      return WindowsKey{row.code, false, row.character};
    }
  }
  if (keysym == XK_KP_Enter) return WindowsKey{kEnterCode, true, 0};
  if (const auto code = CodeOfKeysym(keysym)) {
    return WindowsKey{*code, false, 0};
  }
  if (const char32_t character = CharacterOfKeysym(keysym); character != 0) {
    return WindowsKey{CodeOfCharacter(character, position), false, character};
  }
  if (const auto code = CodeAtPosition(position)) {
    return WindowsKey{*code, false, 0};
  }
  return std::nullopt;
}

}  // namespace qlm
