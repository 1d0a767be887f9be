#include "capture/held_keys.h"

namespace qlm {

void HeldKeys::Press(std::uint8_t code) { codes_.set(code); }

void HeldKeys::PressKeypadEnter() { keypad_enter_ = true; }

bool HeldKeys::IsHeld(std::uint8_t code) const {
  return codes_.test(code) || (code == kEnterCode && keypad_enter_);
}

}  // namespace qlm
