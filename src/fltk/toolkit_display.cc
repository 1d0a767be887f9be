#include "fltk/toolkit_display.h"

#include <FL/Fl.H>
#include <FL/x.H>

#include <string>

namespace qlm {

Display* ToolkitDisplay() {
  fl_open_display();
  return fl_display;
}

std::string ToolkitDisplayName() { return DisplayString(ToolkitDisplay()); }

std::optional<XKeyEventSeen> CurrentXKeyEvent(int event) {
  if ((event != FL_KEYDOWN && event != FL_KEYUP) || fl_xevent == nullptr ||
      (fl_xevent->type != KeyPress && fl_xevent->type != KeyRelease)) {
    return std::nullopt;
  }
  return XKeyEventSeen{fl_xevent->xkey.keycode, fl_xevent->type == KeyPress};
}

}  // namespace qlm
