#include "win32/layout_controls.h"

#include <commctrl.h>

#include "platform/win32/win32_wide_text.h"

namespace qlm {
namespace {

// Control identifiers: the window-wide controls by Control, the slot
// controls by SlotControl and slot.
constexpr int kControlIdBase = 100;
constexpr int kSlotIdBase = 200;
constexpr int kSlotControls =
    static_cast<int>(SlotControl::kControllerButton) + 1;

// The space a label leaves before the next column, at 96 DPI.
constexpr int kColumnGap = 8;

HWND Add(PlacedControls& placed, const wchar_t* window_class,
         std::string_view text, DWORD style, int id, const Box& box, Look look,
         int max_width = 0) {
  return placed.Add(window_class, Widen(text), style, id, box, look, max_width);
}

HWND AddControl(PlacedControls& placed, const ControlPlace& place) {
  const int id = kControlIdBase + static_cast<int>(place.control);
  switch (place.kind) {
    case ControlKind::kPushButton:
      return Add(placed, L"BUTTON", place.text, WS_TABSTOP | BS_PUSHBUTTON, id,
                 place.box, Look::kButton);
    case ControlKind::kDropDownList: {
      // Typed text scrolls rather than stopping at the list's width.
      HWND list = Add(placed, WC_COMBOBOXW, place.text,
                      WS_TABSTOP | WS_VSCROLL | CBS_DROPDOWN | CBS_AUTOHSCROLL,
                      id, place.box, Look::kList);
      // The classic list takes no text from its creation: its field is set
      // apart.
      SetListText(list, place.text);
      return list;
    }
    case ControlKind::kCheckBox:
      return Add(placed, L"BUTTON", place.text, WS_TABSTOP | BS_AUTOCHECKBOX,
                 id, place.box, Look::kCheckBox);
    case ControlKind::kHeading:
      break;
  }
  return Add(placed, L"STATIC", place.text, SS_LEFTNOWORDWRAP | SS_NOPREFIX, id,
             place.box, Look::kHeading, kClientWidth - place.box.x);
}

HWND AddSlotControl(PlacedControls& placed, SlotControl control, int slot) {
  const Box box = PlaceOf(control, slot);
  const std::string_view text = DesignTextOf(control, slot);
  const int id = kSlotIdBase + static_cast<int>(control) * kSlotCount + slot;
  // A value from the settings file may be long: it is shown shortened
  // (the window keeps it whole) rather than running into the next column.
  // SS_NOTIFY lets the label, not the window under it, have the mouse, so
  // that a shared binding's hint shows over it.
  constexpr DWORD kValueStyle =
      SS_LEFTNOWORDWRAP | SS_NOPREFIX | SS_ENDELLIPSIS | SS_NOTIFY;
  auto room_before = [&](SlotControl next) {
    return PlaceOf(next, slot).x - box.x - kColumnGap;
  };
  HWND made = nullptr;
  switch (control) {
    case SlotControl::kKeyboardButton:
    case SlotControl::kControllerButton:
      return Add(placed, L"BUTTON", text, WS_TABSTOP | BS_PUSHBUTTON, id, box,
                 Look::kButton);
    case SlotControl::kKeyName:
      made = Add(placed, L"STATIC", text, kValueStyle, id, box, Look::kValue,
                 room_before(SlotControl::kButtonPrefix));
      placed.UnderlineWhenShared(made);
      return made;
    case SlotControl::kKeycode:
      return Add(placed, L"STATIC", text, SS_LEFT | SS_NOPREFIX, id, box,
                 Look::kHidden, kClientWidth);
    case SlotControl::kButtonPrefix:
      // A fixed text, which may run up to the number after it.
      return Add(placed, L"STATIC", text, SS_LEFTNOWORDWRAP | SS_NOPREFIX, id,
                 box, Look::kValue,
                 PlaceOf(SlotControl::kButtonNumber, slot).x - box.x);
    case SlotControl::kButtonNumber:
      made = Add(placed, L"STATIC", text, kValueStyle, id, box, Look::kValue,
                 room_before(SlotControl::kControllerButton));
      placed.UnderlineWhenShared(made);
      return made;
  }
  return nullptr;
}

}  // namespace

LayoutControls MakeLayoutControls(PlacedControls& placed) {
  LayoutControls made;
  ForEachControlInFocusOrder(
      [&](Control control) {
        made.controls[static_cast<int>(control)] =
            AddControl(placed, PlaceOf(control));
      },
      [&](SlotControl control, int slot) {
        made.slots[slot][control] = AddSlotControl(placed, control, slot);
      });
  return made;
}

std::optional<Control> ControlOfId(int id) {
  const int index = id - kControlIdBase;
  if (index < 0 || index >= static_cast<int>(kWindowControls.size())) {
    return std::nullopt;
  }
  return static_cast<Control>(index);
}

std::optional<SlotControlOfId> SlotControlWithId(int id) {
  const int index = id - kSlotIdBase;
  if (index < 0 || index >= kSlotControls * kSlotCount) return std::nullopt;
  return SlotControlOfId{static_cast<SlotControl>(index / kSlotCount),
                         index % kSlotCount};
}

void SetListText(HWND list, std::string_view text) {
  SetWindowTextW(list, Widen(text).c_str());
  UnselectListText(list);
}

void UnselectListText(HWND list) {
  SendMessageW(list, CB_SETEDITSEL, 0, MAKELPARAM(-1, 0));
}

}  // namespace qlm
