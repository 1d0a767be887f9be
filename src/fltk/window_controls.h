// The window's controls made from the layout table (launcher/window_layout.h)
// at the window's DPI, on the toolkit: push buttons, drop-down lists, check
// boxes and the labels that show texts on the background picture. Each is
// added to the group being built (the main window), in the order called.
#ifndef QLM_FLTK_WINDOW_CONTROLS_H_
#define QLM_FLTK_WINDOW_CONTROLS_H_

#include <FL/Enumerations.H>

#include <cstdint>
#include <string_view>

#include "launcher/slot_row.h"
#include "launcher/window_layout.h"

class Fl_Box;
class Fl_Button;
class Fl_Widget;

namespace qlm {

// One slot's row on the toolkit.
using SlotControls = SlotRow<Fl_Button*, Fl_Box*>;

// A colour of the layout (0xRRGGBB) as the toolkit's.
constexpr Fl_Color ToolkitColour(std::uint32_t rgb) {
  return static_cast<Fl_Color>(rgb << 8);
}

// Redraws the picture beneath a label where it stands: the label has no
// background of its own.
void DamageUnder(Fl_Widget* label);

// Sets a self-sizing label's text, redrawing where the old and the new text
// stood.
void SetLabelText(Fl_Widget* label, std::string_view text);

// A label of bold text as wide as `text`, white for a heading, lime for a
// binding; `box` at the window's DPI.
Fl_Box* AddLabel(const Box& box, std::string_view text, bool heading, int dpi);

// The window-wide control of `place`, with its design text; its callback is
// the caller's to set.
Fl_Widget* AddControl(const ControlPlace& place, int dpi);

// The control `control` of the row of `slot`, with its design text and hint,
// kept in `row`; a capture button's callback is the caller's to set.
void AddSlotControl(SlotControl control, int slot, int dpi, SlotControls& row);

}  // namespace qlm

#endif  // QLM_FLTK_WINDOW_CONTROLS_H_
