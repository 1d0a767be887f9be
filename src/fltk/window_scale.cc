#include "fltk/window_scale.h"

#include <FL/Fl.H>

#include <cstdlib>
#include <optional>
#include <string_view>

#include "fltk/toolkit_display.h"
#include "platform/x11/x11_desktop_properties.h"

namespace qlm {
namespace {

std::optional<std::string_view> Variable(const char* name) {
  const char* value = std::getenv(name);
  if (value == nullptr) return std::nullopt;
  return std::string_view(value);
}

}  // namespace

WindowPlacement PlaceOnScreen() {
  Display* display = ToolkitDisplay();
  const int desktop_dpi =
      DesktopDpi(Variable("GDK_SCALE"), Variable("QT_SCALE_FACTOR"),
                 DisplayResource(display, "Xft.dpi"));
  int x = 0, y = 0, w = 0, h = 0;
  Fl::screen_work_area(x, y, w, h, 0);
  const bool framed = WindowManagerRuns(display);
  const int caption = framed ? Scaled(37, desktop_dpi) : 0;
  const int border = framed ? Scaled(1, desktop_dpi) : 0;
  return PlaceWindow(desktop_dpi, {x, y, w, h}, [&](int dpi) {
    return WindowSize{Scaled(kClientWidth, dpi) + 2 * border,
                      Scaled(kClientHeight, dpi) + caption + border};
  });
}

}  // namespace qlm
