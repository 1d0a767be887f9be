/*
 * Works out the window's outer size and its position within a monitor's work area. PlaceOnMonitor
 * gives PlaceWindow a callback to OuterSize, so the layout's DPI can vary while the frame stays at
 * the monitor's.
 */
#include "win32/window_frame.h"

#include <algorithm>

#include "launcher/window_layout.h"
#include "win32/dpi_scale.h"

namespace qlm {

WindowSize OuterSize(int layout_dpi, int frame_dpi) {
  RECT frame{0, 0, Scaled(kClientWidth, layout_dpi),
             Scaled(kClientHeight, layout_dpi)};
  AddFrame(frame, kWindowStyle, kWindowExStyle, frame_dpi);
  return {frame.right - frame.left, frame.bottom - frame.top};
}

WindowPlacement PlaceOnMonitor(HMONITOR monitor, int monitor_dpi) {
  MONITORINFO info{};
  info.cbSize = sizeof(info);
  RECT work{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
  if (monitor != nullptr && GetMonitorInfoW(monitor, &info)) work = info.rcWork;
  return PlaceWindow(
      monitor_dpi,
      {work.left, work.top, work.right - work.left, work.bottom - work.top},
      [monitor_dpi](int dpi) { return OuterSize(dpi, monitor_dpi); });
}

POINT KeepInWorkArea(HMONITOR monitor, POINT suggested, WindowSize size) {
  MONITORINFO info{};
  info.cbSize = sizeof(info);
  if (!GetMonitorInfoW(monitor, &info)) return suggested;
  const RECT& work = info.rcWork;
  // The outer max wins when the window is larger than the work area, keeping its top left corner
  // inside: with work from 0 to 1000, width 1200 and x 50, min gives -200 and max 0.
  return {
      std::max<int>(work.left, std::min<int>(suggested.x, work.right - size.w)),
      std::max<int>(work.top,
                    std::min<int>(suggested.y, work.bottom - size.h))};
}

}  // namespace qlm
