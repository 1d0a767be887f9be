// The scale the window is drawn at: the layout's 96-DPI pixels scaled to the
// desktop's DPI, and where on the screen the window first stands.
#ifndef QLM_FLTK_WINDOW_SCALE_H_
#define QLM_FLTK_WINDOW_SCALE_H_

#include "launcher/window_layout.h"
#include "launcher/window_placement.h"

namespace qlm {

// `pixels` at 96 DPI, at `dpi`, rounded to the nearest pixel.
constexpr int Scaled(int pixels, int dpi) {
  return (pixels * dpi + kLayoutDpi / 2) / kLayoutDpi;
}

// `box` at 96 DPI, at `dpi`. The far edges are scaled, not the sizes, so
// that neighbours that touch at 96 DPI still touch.
constexpr Box Scaled(const Box& box, int dpi) {
  const int x = Scaled(box.x, dpi);
  const int y = Scaled(box.y, dpi);
  return {x, y, Scaled(box.x + box.w, dpi) - x, Scaled(box.y + box.h, dpi) - y};
}

// The layout's DPI and the window's place: the desktop's scale (GDK_SCALE,
// QT_SCALE_FACTOR or the display's Xft.dpi, read now) where the window fits
// the first screen's work area, centred on it. A window manager's frame
// cannot be measured before the window is shown; a usual one (a caption and
// thin borders at the desktop's scale) is allowed for when a window manager
// runs.
WindowPlacement PlaceOnScreen();

}  // namespace qlm

#endif  // QLM_FLTK_WINDOW_SCALE_H_
