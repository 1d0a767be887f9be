// The keyboard capture's decision: which of the keys held at the capture's
// moment a binding slot takes, under which key name and keycode text.
#ifndef QLM_CAPTURE_KEY_CAPTURE_H_
#define QLM_CAPTURE_KEY_CAPTURE_H_

#include <optional>
#include <string>
#include <string_view>

#include "capture/held_keys.h"

namespace qlm {

// A slot's keyboard binding: the key name its label shows and the keycode
// text its holder keeps. A capture with an empty keycode is refused: the key
// (named `name`, possibly empty) has no keycode that the key name table names
// back, so binding it would not survive a save and a restart; the slot keeps
// its binding and the window tells the player.
struct KeyCapture {
  std::string name;
  std::string keycode;

  bool Refused() const { return keycode.empty(); }

  bool operator==(const KeyCapture&) const = default;
};

// The binding a capture takes from the keys in `held`. The held key with
// the highest virtual-key code wins; a held left or right Shift, Ctrl or Alt
// overrides it with "LShift", "RShift", "LCtrl", "RCtrl", "LAlt" or "RAlt",
// the later of these winning. Mouse buttons never count.
//
// A winning key held with a character binds that character's SDL2 keycode
// (its code point in decimal, "246" for "ö"), named KeyCodeDisplayName of
// that keycode: the key name table's name, else the character itself. Any
// other winner is named as the US English layout names its code, or by the
// key name table's name for the SDL2 key it is where that naming has no row
// in the table (Backspace as "Backpace", the keypad's Enter and divide keys
// as "NumPadEnter" and "NumPadDivide", the Windows keys as "LGui" and
// "RGui", Print Screen as "PrintScreen", the media keys), and binds
// KeyNameToCode of that name; a winner left without a keycode is refused
// (see KeyCapture). With no key held there is no capture: the slot keeps its
// binding untouched.
std::optional<KeyCapture> DecideKeyCapture(const HeldKeys& held);

}  // namespace qlm

#endif  // QLM_CAPTURE_KEY_CAPTURE_H_
