// Per-monitor DPI: the window is laid out in pixels at 96 pixels per inch and
// scaled to the DPI of the monitor it stands on. The calls that give a
// window's own DPI arrived with Windows 10 (1607); on older systems the
// system-wide DPI stands in for it.
#ifndef QLM_WIN32_DPI_SCALE_H_
#define QLM_WIN32_DPI_SCALE_H_

#include <windows.h>

#include <string>

namespace qlm {

inline constexpr int kDesignDpi = 96;

// `pixels` at 96 DPI, at `dpi`, rounded to the nearest pixel.
inline int Scaled(int pixels, int dpi) {
  return MulDiv(pixels, dpi, kDesignDpi);
}

// The DPI `window` is drawn at.
int DpiOf(HWND window);

// The outer rectangle of a window with client rectangle `rect`, at `dpi`.
void AddFrame(RECT& rect, DWORD style, DWORD ex_style, int dpi);

// The face of the window's fonts at `dpi`: "MS Sans Serif" where it can be
// drawn at that size (a scalable font of that name, or the classic bitmap
// one at 96 DPI, whose sizes were made for it), else its scalable successor
// "Microsoft Sans Serif", else the system's message font.
std::wstring WindowFontFace(int dpi);

// The system's message font at `dpi`, for the launcher's own boxes.
LOGFONTW MessageFont(int dpi);

// A font of character height `pixels` (at the DPI the caller scaled it to).
HFONT MakeFont(const std::wstring& face, int pixels, bool bold);

}  // namespace qlm

#endif  // QLM_WIN32_DPI_SCALE_H_
