// The controls of one binding slot's row, whatever a front end's handle to a
// control is (a widget pointer, a window handle), and the eleven rows of the
// window: declared once, indexed by the layout's SlotControl.
#ifndef QLM_LAUNCHER_SLOT_ROW_H_
#define QLM_LAUNCHER_SLOT_ROW_H_

#include <array>

#include "launcher/launcher_view.h"
#include "launcher/window_layout.h"
#include "settings/binding_slots.h"

namespace qlm {

// The slot control that captures a binding of `column`: the keyboard or
// controller button.
constexpr SlotControl CaptureButtonOf(BindingColumn column) {
  return column == BindingColumn::kKeyboard ? SlotControl::kKeyboardButton
                                            : SlotControl::kControllerButton;
}

// The slot control that shows a binding of `column`: the key name or the
// button number.
constexpr SlotControl BindingLabelOf(BindingColumn column) {
  return column == BindingColumn::kKeyboard ? SlotControl::kKeyName
                                            : SlotControl::kButtonNumber;
}

template <typename Handle>
struct SlotRow {
  Handle keyboard_button{};
  Handle key_name{};
  Handle keycode{};  // hidden: the keycode a save writes
  Handle button_prefix{};
  Handle button_number{};
  Handle controller_button{};

  // The handle of `control` in this row.
  constexpr Handle& operator[](SlotControl control) {
    switch (control) {
      case SlotControl::kKeyboardButton:
        return keyboard_button;
      case SlotControl::kKeyName:
        return key_name;
      case SlotControl::kKeycode:
        return keycode;
      case SlotControl::kButtonPrefix:
        return button_prefix;
      case SlotControl::kButtonNumber:
        return button_number;
      case SlotControl::kControllerButton:
        break;
    }
    return controller_button;
  }
  constexpr const Handle& operator[](SlotControl control) const {
    return const_cast<SlotRow&>(*this)[control];
  }
};

// The rows of the window, by slot.
template <typename Handle>
using SlotRows = std::array<SlotRow<Handle>, kSlotCount>;

}  // namespace qlm

#endif  // QLM_LAUNCHER_SLOT_ROW_H_
