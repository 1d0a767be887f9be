// The launcher window's controls made from the layout table
// (launcher/window_layout.h), as the system's standard controls: push
// buttons, drop-down lists that take typed text, check boxes, headings and
// the slots' value labels. Each has an identifier that its WM_COMMAND
// notifications carry, none of them IDOK or IDCANCEL, which the dialog
// manager sends for Enter and Escape.
#ifndef QLM_WIN32_LAYOUT_CONTROLS_H_
#define QLM_WIN32_LAYOUT_CONTROLS_H_

#include <windows.h>

#include <array>
#include <optional>
#include <string_view>

#include "launcher/slot_row.h"
#include "launcher/window_layout.h"
#include "win32/placed_controls.h"

namespace qlm {

struct LayoutControls {
  std::array<HWND, kWindowControls.size()> controls{};  // by Control
  SlotRows<HWND> slots{};
};

// Makes every control of the layout in `placed`, in keyboard focus order,
// which the dialog manager follows for Tab. The binding labels draw the
// line of a shared binding (PlacedControls::UnderlineWhenShared).
LayoutControls MakeLayoutControls(PlacedControls& placed);

// The window-wide control whose identifier is `id`; none for another.
std::optional<Control> ControlOfId(int id);
// The slot control whose identifier is `id`, with its slot; none for
// another.
struct SlotControlOfId {
  SlotControl control;
  int slot;
};
std::optional<SlotControlOfId> SlotControlWithId(int id);

// Sets a drop-down list's text, unselected: the list shows a selection only
// while the player edits it.
void SetListText(HWND list, std::string_view text);
// Shows a drop-down list's text unselected.
void UnselectListText(HWND list);

}  // namespace qlm

#endif  // QLM_WIN32_LAYOUT_CONTROLS_H_
