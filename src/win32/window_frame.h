// The launcher window's frame on a monitor: its style, its outer size with
// the layout's client area at one DPI inside a frame drawn at the
// monitor's, and its place on the monitor's work area (the screen less the
// task bar), centred where it fits at the layout's DPI
// (launcher/window_placement.h).
#ifndef QLM_WIN32_WINDOW_FRAME_H_
#define QLM_WIN32_WINDOW_FRAME_H_

#include <windows.h>

#include "launcher/window_placement.h"

namespace qlm {

// A frame that can be moved, minimised and closed; its size is held to
// the layout's (WM_GETMINMAXINFO).
inline constexpr DWORD kWindowStyle = WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN;
inline constexpr DWORD kWindowExStyle = 0;

// The outer size of the window with its layout at `layout_dpi`, its frame
// at `frame_dpi`.
WindowSize OuterSize(int layout_dpi, int frame_dpi);

// The layout's DPI and the window's place on `monitor` (the primary
// screen where null or unknown), whose DPI is `monitor_dpi`.
WindowPlacement PlaceOnMonitor(HMONITOR monitor, int monitor_dpi);

// Where a window of `size` goes near `suggested`: moved inside the work
// area of `monitor` where the system tells it.
POINT KeepInWorkArea(HMONITOR monitor, POINT suggested, WindowSize size);

}  // namespace qlm

#endif  // QLM_WIN32_WINDOW_FRAME_H_
