/*
 * Loads the program's icon at the frame's sizes, hands it to the window and keeps the handles
 * until they are replaced or the object ends.
 */
#include "win32/window_icons.h"

#include "win32/dpi_scale.h"

namespace qlm {

WindowIcons::~WindowIcons() {
  if (big_ != nullptr) DestroyIcon(big_);
  if (small_ != nullptr) DestroyIcon(small_);
}

void WindowIcons::SetDpi(HWND window, int frame_dpi) {
  const int big_size = Scaled(32, frame_dpi);
  const int small_size = Scaled(16, frame_dpi);
  // This holds only until a large icon has been set: after that, a return to the system's sizes
  // must load again to replace it.
  if (big_ == nullptr && big_size == GetSystemMetrics(SM_CXICON) &&
      small_size == GetSystemMetrics(SM_CXSMICON)) {
    return;
  }
  HINSTANCE instance = GetModuleHandleW(nullptr);
  HICON big = static_cast<HICON>(LoadImageW(
      instance, L"MAINICON", IMAGE_ICON, big_size, big_size, LR_DEFAULTCOLOR));
  HICON small =
      static_cast<HICON>(LoadImageW(instance, L"MAINICON", IMAGE_ICON,
                                    small_size, small_size, LR_DEFAULTCOLOR));
  // The window gets the new icon before the old one is destroyed, so it is not left with a dead
  // handle. A failed load keeps the old icon.
  if (big != nullptr) {
    SendMessageW(window, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(big));
    if (big_ != nullptr) DestroyIcon(big_);
    big_ = big;
  }
  if (small != nullptr) {
    SendMessageW(window, WM_SETICON, ICON_SMALL,
                 reinterpret_cast<LPARAM>(small));
    if (small_ != nullptr) DestroyIcon(small_);
    small_ = small;
  }
}

HICON WindowIcons::BoxIcon(HWND window) const {
  if (big_ != nullptr) return big_;
  return reinterpret_cast<HICON>(GetClassLongPtrW(window, GCLP_HICON));
}

}  // namespace qlm
