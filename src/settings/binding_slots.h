// The eleven game actions that can be bound, in window order, with what the
// settings file and the window know of each.
#ifndef QLM_SETTINGS_BINDING_SLOTS_H_
#define QLM_SETTINGS_BINDING_SLOTS_H_

#include <array>
#include <string_view>

namespace qlm {

inline constexpr int kSlotCount = 11;

struct BindingSlot {
  std::string_view settings_key;    // key in [Keyboard] and in [Joystick]
  std::string_view caption;         // caption of both of the slot's buttons
  std::string_view hint;            // pop-up hint of both buttons; may be empty
  std::string_view design_keycode;  // keycode held before anything is loaded
  std::string_view default_keycode;  // keyboard binding after a reset
  std::string_view default_button;   // controller binding after a reset
};

// Indexed by slot number minus one.
extern const std::array<BindingSlot, kSlotCount> kBindingSlots;

}  // namespace qlm

#endif  // QLM_SETTINGS_BINDING_SLOTS_H_
