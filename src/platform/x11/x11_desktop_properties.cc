/*
 * Answers both questions from properties on the default screen's root window, with no state kept
 * between calls. A property that is absent is an ordinary answer, not an error. Xlib allocates the
 * returned data, so each function frees it once it has what it needs.
 */
#include "platform/x11/x11_desktop_properties.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <string>

#include "launcher/window_placement.h"

namespace qlm {

std::optional<std::string> DisplayResource(Display* display,
                                           std::string_view name) {
  Atom type = 0;
  int format = 0;
  unsigned long count = 0, left = 0;
  unsigned char* data = nullptr;
  // The length counts 32-bit units, so up to 4 MiB of resources are read.
  if (XGetWindowProperty(display, DefaultRootWindow(display),
                         XA_RESOURCE_MANAGER, 0, 1 << 20, False, XA_STRING,
                         &type, &format, &count, &left, &data) != Success ||
      data == nullptr) {
    return std::nullopt;
  }
  const std::string resources(reinterpret_cast<const char*>(data), count);
  XFree(data);
  return XResourceValue(resources, name);
}

bool WindowManagerRuns(Display* display) {
  const Atom check = XInternAtom(display, "_NET_SUPPORTING_WM_CHECK", True);
  if (check == 0) return false;
  Atom type = 0;
  int format = 0;
  unsigned long count = 0, left = 0;
  unsigned char* data = nullptr;
  const bool found =
      XGetWindowProperty(display, DefaultRootWindow(display), check, 0, 1,
                         False, XA_WINDOW, &type, &format, &count, &left,
                         &data) == Success &&
      data != nullptr && count == 1;
  // A property of another type can leave a buffer with count 0, so freeing does not depend on
  // found.
  if (data != nullptr) XFree(data);
  return found;
}

}  // namespace qlm
