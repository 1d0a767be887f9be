#include "settings/reset_defaults.h"

#include "keys/key_names.h"
#include "settings/binding_slots.h"

namespace qlm {

KeyboardBinding DefaultKeyboardBinding(int slot) {
  const std::string_view code = kBindingSlots.at(slot).default_keycode;
  return {KeyCodeToName(code), std::string(code)};
}

std::string_view DefaultControllerButton(int slot) {
  return kBindingSlots.at(slot).default_button;
}

}  // namespace qlm
