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
// text its holder keeps (empty when the key name table lacks the name).
struct KeyCapture {
  std::string name;
  std::string keycode;

  bool operator==(const KeyCapture&) const = default;
};

// The binding a capture takes from the keys in `held`. The held key with
// the highest virtual-key code wins, named as the US English layout names
// it; a held left or right Shift, Ctrl or Alt overrides it with "LShift",
// "RShift", "LCtrl", "RCtrl", "LAlt" or "RAlt", the later of these winning.
// Mouse buttons never count. Backspace binds as "Backpace", the keypad's
// Enter and divide keys as "NumPadEnter" and "NumPadDivide". The keycode is
// KeyNameToCode of the name (empty for a name the table lacks). With no key
// held there is no capture: the slot keeps its binding untouched.
std::optional<KeyCapture> DecideKeyCapture(const HeldKeys& held);

}  // namespace qlm

#endif  // QLM_CAPTURE_KEY_CAPTURE_H_
