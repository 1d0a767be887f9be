// The bindings that "Reset keyboard to default" and "Reset controller to
// default" put in every slot; start-up without a settings file applies both.
#ifndef QLM_SETTINGS_RESET_DEFAULTS_H_
#define QLM_SETTINGS_RESET_DEFAULTS_H_

#include <string>
#include <string_view>

namespace qlm {

// A keyboard binding as a slot shows and holds it.
struct KeyboardBinding {
  std::string name;     // the key-name label
  std::string keycode;  // the keycode holder
};

// The default keyboard binding of the slot with index `slot` (slot number
// minus one): its default keycode and the name the key name table gives it.
KeyboardBinding DefaultKeyboardBinding(int slot);

// The default controller button number of the slot with index `slot`.
std::string_view DefaultControllerButton(int slot);

}  // namespace qlm

#endif  // QLM_SETTINGS_RESET_DEFAULTS_H_
