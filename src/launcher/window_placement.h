// How large the window is drawn and where it first stands, free of any
// toolkit: the layout is made at 96 pixels per inch and scaled to the
// desktop's DPI, but never so far that the window leaves the screen's work
// area (the screen less its task bars and panels).
#ifndef QLM_LAUNCHER_WINDOW_PLACEMENT_H_
#define QLM_LAUNCHER_WINDOW_PLACEMENT_H_

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace qlm {

inline constexpr int kLayoutDpi = 96;

// A rectangle of the screen, in pixels.
struct ScreenArea {
  int x, y, w, h;
};

struct WindowSize {
  int w, h;
};

struct WindowPlacement {
  int dpi;   // the DPI the layout is scaled to
  int x, y;  // the outer window's top left corner
  bool operator==(const WindowPlacement&) const = default;
};

// Chooses the DPI the window is laid out at and centres it on `work_area`.
// The DPI is the largest of `system_dpi` and the steps of a quarter of 96
// below it (216, 192, 168, 144, 120) at which the outer window, whose size
// at a DPI `outer_size` gives, fits the work area; never below 96, at which
// the window is drawn whatever the screen (the classic fonts get no
// smaller). A window larger than the work area stands at its top left
// corner, so that its caption stays on the screen.
WindowPlacement PlaceWindow(
    int system_dpi, const ScreenArea& work_area,
    const std::function<WindowSize(int dpi)>& outer_size);

// The desktop's DPI on an X display, from what the desktop sets: a scale in
// GDK_SCALE (whole numbers) or QT_SCALE_FACTOR (decimals), where one is set
// and valid, else the X resource Xft.dpi; 96 when none gives a usable value.
// Values outside 0.5 to 4 times 96 are taken as mistakes and ignored.
int DesktopDpi(std::optional<std::string_view> gdk_scale,
               std::optional<std::string_view> qt_scale_factor,
               std::optional<std::string_view> xft_dpi);

// The value of the resource `name` in `resources`, the text of an X
// display's RESOURCE_MANAGER property as xrdb writes it ("name:\tvalue"
// lines), without the blanks around it; none where `name` has no line.
std::optional<std::string> XResourceValue(std::string_view resources,
                                          std::string_view name);

}  // namespace qlm

#endif  // QLM_LAUNCHER_WINDOW_PLACEMENT_H_
