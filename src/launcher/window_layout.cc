#include "launcher/window_layout.h"

#include "settings/binding_slots.h"

namespace qlm {

const std::array<ControlPlace, 13> kWindowControls = {{
    {Control::kSave,
     ControlKind::kPushButton,
     {296, 440, 177, 25},
     "Save options"},
    {Control::kVideoModeList,
     ControlKind::kDropDownList,
     {8, 32, 185, 21},
     "800x600 @ 60Hz"},
    {Control::kFullscreenBox,
     ControlKind::kCheckBox,
     {208, 32, 169, 21},
     "Fullscreen"},
    {Control::kPauseBox,
     ControlKind::kCheckBox,
     {392, 32, 169, 21},
     "Pause game in background"},
    {Control::kLanguageList,
     ControlKind::kDropDownList,
     {576, 32, 185, 21},
     "English"},
    {Control::kResetKeyboard,
     ControlKind::kPushButton,
     {8, 440, 137, 25},
     "Reset keyboard to default"},
    {Control::kResetController,
     ControlKind::kPushButton,
     {624, 440, 137, 25},
     "Reset controller to default"},
    {Control::kAbout,
     ControlKind::kPushButton,
     {480, 440, 137, 25},
     "Help / About"},
    {Control::kOpen,
     ControlKind::kPushButton,
     {152, 440, 137, 25},
     "Open INI in notepad"},
    {Control::kVideoHeading,
     ControlKind::kHeading,
     {8, 5, 547, 20},
     "__ Video _______________________________________________"},
    {Control::kLanguageHeading,
     ControlKind::kHeading,
     {576, 5, 186, 20},
     " _______ Language __"},
    {Control::kKeyboardHeading,
     ControlKind::kHeading,
     {8, 61, 326, 20},
     "__ Keyboard ______________________"},
    {Control::kControllerHeading,
     ControlKind::kHeading,
     {432, 61, 329, 20},
     "______________________ Controller __"},
}};

const std::array<SlotControlPlace, 6> kSlotRowControls = {{
    {SlotControl::kKeyboardButton, {8, 0, 137, 25}, ""},
    {SlotControl::kKeyName, {176, 5, 16, 20}, "..."},
    {SlotControl::kKeycode, {272, 0, 0, 17}, ""},
    {SlotControl::kButtonPrefix, {504, 5, 55, 20}, "Button"},
    {SlotControl::kButtonNumber, {568, 5, 16, 20}, "..."},
    {SlotControl::kControllerButton, {624, 0, 137, 25}, ""},
}};

void ForEachControlInFocusOrder(
    const std::function<void(Control)>& control,
    const std::function<void(SlotControl, int slot)>& slot_control) {
  // The window-wide controls before the rows are those up to the lists.
  constexpr std::size_t kBeforeRows = 5;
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
