// The controls of one binding slot's row, whatever a front end's handle to a
// control is (a widget pointer, a window handle), and the eleven rows of the
// window: declared once, indexed by the layout's SlotControl.
#ifndef QLM_LAUNCHER_SLOT_ROW_H_
#define QLM_LAUNCHER_SLOT_ROW_H_

#include <array>
#include <concepts>

#include "launcher/launcher_view.h"
#include "launcher/window_layout.h"
#include "settings/binding_slots.h"

namespace qlm {

// The handles of one row. A toolkit whose buttons and labels are of
// different types names both; where one handle type serves every control,
// the row is also indexed by SlotControl.
template <typename Button, typename Label = Button>
struct SlotRow {
  Button keyboard_button{};
  Label key_name{};
  Label keycode{};  // hidden: the keycode a save writes
  Label button_prefix{};
  Label button_number{};
  Button controller_button{};

  // The button that captures a binding of `column`.
  constexpr Button& capture_button(BindingColumn column) {
    return column == BindingColumn::kKeyboard ? keyboard_button
                                              : controller_button;
  }
  constexpr const Button& capture_button(BindingColumn column) const {
    return const_cast<SlotRow&>(*this).capture_button(column);
  }
  // The label that shows a binding of `column`.
  constexpr Label& binding_label(BindingColumn column) {
    return column == BindingColumn::kKeyboard ? key_name : button_number;
  }
  constexpr const Label& binding_label(BindingColumn column) const {
    return const_cast<SlotRow&>(*this).binding_label(column);
  }

  // The handle of `control` in this row.
  constexpr Button& operator[](
      SlotControl control) requires std::same_as<Button, Label> {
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
  constexpr const Button& operator[](
      SlotControl control) const requires std::same_as<Button, Label> {
    return const_cast<SlotRow&>(*this)[control];
  }
};

// The rows of the window, by slot.
template <typename Button, typename Label = Button>
using SlotRows = std::array<SlotRow<Button, Label>, kSlotCount>;

}  // namespace qlm

#endif  // QLM_LAUNCHER_SLOT_ROW_H_
