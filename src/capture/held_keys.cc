#include "capture/held_keys.h"

namespace qlm {

void HeldKeys::Press(std::uint8_t code, char32_t character) {
  codes_.set(code);
  characters_[code] = character;
}

void HeldKeys::PressKeypadEnter() { keypad_enter_ = true; }

bool HeldKeys::IsHeld(std::uint8_t code) const {
  return codes_.test(code) || (code == kEnterCode && keypad_enter_);
}

}  // namespace qlm
