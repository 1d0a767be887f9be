// How the launcher turns a key of an X keyboard into the key the game sees:
// a Windows virtual-key code, which decides among several held keys, and for
// a key that types a character, that character, which the game's keycode for
// the key is.
//
// The game reads keys through SDL2 on Windows (natively, or under Wine or
// Proton on Linux). SDL2 gives the digit row its digits on every layout,
// names the other character keys by the character they type without
// modifiers in the active layout, and every other key by its place on the
// keyboard. The rules below follow that; x11_keyboard_state_peer_test holds
// the characters against the ones Wine reports for the same keys.
#ifndef QLM_PLATFORM_X11_X11_WINDOWS_KEY_H_
#define QLM_PLATFORM_X11_X11_WINDOWS_KEY_H_

#include <cstdint>
#include <optional>
#include <string_view>

namespace qlm {

// A key as the game sees it: its Windows virtual-key code; for code 13,
// whether it is the keypad's Enter; and the Unicode code point, in lower
// case, of the character it types (0 for a key without one).
struct WindowsKey {
  std::uint8_t code = 0;
  bool keypad_enter = false;
  char32_t character = 0;

  bool operator==(const WindowsKey&) const = default;
};

// The key the game sees for the X key at place `position` (its XKB key name,
// such as "AC01"; empty when unknown) whose keysym (an Xlib KeySym) in the
// active group without modifiers is `keysym`:
//   1. The digit row (AE01 to AE10) is "1" to "9" and "0", and the left and
//      right Shift, Ctrl and Alt keys are themselves, whatever they type.
//   2. Keys the launcher knows by keysym without a character: Enter, Tab,
//      arrows, F1 to F24, the keypad (with or without Num Lock), modifiers.
//   3. A key that types a character (a dead key counts with its accent)
//      gets that character in lower case, and the code of its letter or
//      digit, the Windows "OEM" code of US punctuation it types, or else the
//      code of the US key at its place (223, an "OEM" code no US key has,
//      at a place without a US key or an unknown one).
//   4. Any other key gets the code of the US key at its place (F13 to F24
//      included, whatever their keysyms), without a character.
// No value for a key none of these covers.
std::optional<WindowsKey> WindowsKeyForX11Key(unsigned long keysym,
                                              std::string_view position);

}  // namespace qlm

#endif  // QLM_PLATFORM_X11_X11_WINDOWS_KEY_H_
