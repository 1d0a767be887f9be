/*
 * Finds a window's DPI and gives frame sizes and fonts to suit it, through user32's per-DPI calls
 * where they exist and system-wide ones elsewhere. Those newer calls are looked up by name at run
 * time, so the program still starts on a system without them, and each pointer is kept in a
 * function static after its first lookup. A caller gets the DPI from DpiOf and passes it on;
 * WindowFontFace probes the installed fonts and ends at MessageFont.
 */
#include "win32/dpi_scale.h"

#include <cwchar>

namespace qlm {
namespace {

template <typename Function>
Function UserCall(const char* name) {
  // Takes no reference on the module, so there is nothing to free. Null means the call is absent,
  // and callers must test for it.
  HMODULE user = GetModuleHandleW(L"user32.dll");
  if (user == nullptr) return nullptr;
  return reinterpret_cast<Function>(
      reinterpret_cast<void*>(GetProcAddress(user, name)));
}

using GetDpiForWindowCall = UINT(WINAPI*)(HWND);
using AdjustWindowRectExForDpiCall = BOOL(WINAPI*)(LPRECT, DWORD, BOOL, DWORD,
                                                   UINT);
using SystemParametersInfoForDpiCall = BOOL(WINAPI*)(UINT, UINT, PVOID, UINT,
                                                     UINT);

int SystemDpi() {
  HDC screen = GetDC(nullptr);
  const int dpi = GetDeviceCaps(screen, LOGPIXELSY);
  ReleaseDC(nullptr, screen);
  return dpi > 0 ? dpi : kDesignDpi;
}

// What is known of an installed font face.
struct FaceFound {
  // Not owned: points at the string passed to Find.
  const wchar_t* face;
  bool found = false;
  bool scalable = false;
};

// Runs once per match; returning 1 keeps the enumeration going, so one non-raster match marks the
// name scalable even beside bitmap ones.
int CALLBACK NoteFace(const LOGFONTW*, const TEXTMETRICW*, DWORD type,
                      LPARAM data) {
  auto* found = reinterpret_cast<FaceFound*>(data);
  found->found = true;
  if (!(type & RASTER_FONTTYPE)) found->scalable = true;
  return 1;
}

FaceFound Find(const wchar_t* face) {
  FaceFound found{face};
  LOGFONTW wanted{};
  wanted.lfCharSet = DEFAULT_CHARSET;
  // The zeroed struct supplies the terminator that wcsncpy omits when it fills its count.
  wcsncpy(wanted.lfFaceName, face, LF_FACESIZE - 1);
  HDC screen = GetDC(nullptr);
  EnumFontFamiliesExW(screen, &wanted, NoteFace,
                      reinterpret_cast<LPARAM>(&found), 0);
  ReleaseDC(nullptr, screen);
  return found;
}

}  // namespace

int DpiOf(HWND window) {
  static const auto get_dpi = UserCall<GetDpiForWindowCall>("GetDpiForWindow");
  if (get_dpi != nullptr && window != nullptr) {
    const UINT dpi = get_dpi(window);
    if (dpi > 0) return static_cast<int>(dpi);
  }
  return SystemDpi();
}

void AddFrame(RECT& rect, DWORD style, DWORD ex_style, int dpi) {
  static const auto adjust =
      UserCall<AdjustWindowRectExForDpiCall>("AdjustWindowRectExForDpi");
  if (adjust != nullptr &&
      adjust(&rect, style, FALSE, ex_style, static_cast<UINT>(dpi))) {
    return;
  }
  // This call takes no DPI, so `dpi` has no effect on this path.
  AdjustWindowRectEx(&rect, style, FALSE, ex_style);
}

std::wstring WindowFontFace(int dpi) {
  const FaceFound classic = Find(L"MS Sans Serif");
  // With only the bitmap font installed, 96 passes but 120 goes on to the successor.
  if (classic.found && (classic.scalable || dpi == kDesignDpi)) {
    return classic.face;
  }
  const FaceFound successor = Find(L"Microsoft Sans Serif");
  if (successor.found) return successor.face;
  return MessageFont(dpi).lfFaceName;
}

LOGFONTW MessageFont(int dpi) {
  static const auto parameters =
      UserCall<SystemParametersInfoForDpiCall>("SystemParametersInfoForDpi");
  NONCLIENTMETRICSW metrics{};
  metrics.cbSize = sizeof(metrics);
  if (parameters != nullptr &&
      parameters(SPI_GETNONCLIENTMETRICS, sizeof(metrics), &metrics, 0,
                 static_cast<UINT>(dpi))) {
    return metrics.lfMessageFont;
  }
  // A height of -12 at a system DPI of 96 becomes -18 for 144; the sign, meaning character height,
  // is kept.
  if (SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof(metrics), &metrics,
                            0)) {
    // Given at the system's DPI.
    metrics.lfMessageFont.lfHeight =
        MulDiv(metrics.lfMessageFont.lfHeight, dpi, SystemDpi());
    return metrics.lfMessageFont;
  }
  LOGFONTW fallback{};
  fallback.lfHeight = -Scaled(12, dpi);
  fallback.lfCharSet = DEFAULT_CHARSET;
  wcsncpy(fallback.lfFaceName, L"MS Shell Dlg 2", LF_FACESIZE - 1);
  return fallback;
}

// The caller owns the font and frees it with DeleteObject. Face names are cut to 31 characters.
HFONT MakeFont(const std::wstring& face, int pixels, bool bold) {
  LOGFONTW font{};
  font.lfHeight = -pixels;  // the character height, without leading
  font.lfWeight = bold ? FW_BOLD : FW_NORMAL;
  font.lfCharSet = DEFAULT_CHARSET;
  font.lfQuality = DEFAULT_QUALITY;
  wcsncpy(font.lfFaceName, face.c_str(), LF_FACESIZE - 1);
  return CreateFontIndirectW(&font);
}

}  // namespace qlm
