/*
 * Answers questions about the layout tables: in which order the controls come, where one stands
 * and what text it is designed with. The lookups walk the constexpr tables of the header, and the
 * parts that vary by slot come from SlotRowTop and kBindingSlots. Slot numbers are not checked, so
 * callers keep them from 0 to kSlotCount - 1.
 */
#include "launcher/window_layout.h"

#include "settings/binding_slots.h"

namespace qlm {

void ForEachControlInFocusOrder(
    const std::function<void(Control)>& control,
    const std::function<void(SlotControl, int slot)>& slot_control) {
  // The window-wide controls before the rows are those up to the lists.
  constexpr std::size_t kBeforeRows = 5;
  // Counts on the table's order: entries 0 to 4 run from the save button to the language list. A
  // control added among them needs kBeforeRows raised, or the language list moves behind the rows.
  for (std::size_t i = 0; i < kBeforeRows; ++i) {
    control(kWindowControls[i].control);
  }
  for (int slot = 0; slot < kSlotCount; ++slot) {
    for (const SlotControlPlace& place : kSlotRowControls) {
      if (place.control != SlotControl::kControllerButton) {
        slot_control(place.control, slot);
      }
    }
  }
  // A second pass, so that focus goes down all the keyboard buttons before it reaches the first
  // controller button.
  for (int slot = 0; slot < kSlotCount; ++slot) {
    slot_control(SlotControl::kControllerButton, slot);
  }
  for (std::size_t i = kBeforeRows; i < kWindowControls.size(); ++i) {
    control(kWindowControls[i].control);
  }
}

const ControlPlace& PlaceOf(Control control) {
  for (const ControlPlace& place : kWindowControls) {
    if (place.control == control) return place;
  }
  return kWindowControls.front();  // every control has a place
}

Box PlaceOf(SlotControl control, int slot) {
  for (const SlotControlPlace& place : kSlotRowControls) {
    if (place.control == control) {
      Box box = place.box;
      // The table's y is relative to the row. For the key name in slot 2 it is 5, and the row's
      // top is 88 + 32 * 2 = 152, so the box stands at y 157.
      box.y += SlotRowTop(slot);
      return box;
    }
  }
  return {};
}

std::string_view DesignTextOf(SlotControl control, int slot) {
  switch (control) {
    case SlotControl::kKeyboardButton:
    case SlotControl::kControllerButton:
      return kBindingSlots[slot].caption;
    case SlotControl::kKeycode:
      return kBindingSlots[slot].design_keycode;
    default:
      break;
  }
  for (const SlotControlPlace& place : kSlotRowControls) {
    if (place.control == control) return place.text;
  }
  return {};
}

}  // namespace qlm
