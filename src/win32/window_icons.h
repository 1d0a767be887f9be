// The launcher window's icons at the sizes its frame and the task bar show
// at the monitor's DPI, from the program's icon resource. At the system's
// DPI those are the window class's own (the system makes the small one
// from the same resource), so the window starts with no icons of its own:
// setting the same pictures again would only cost time before it shows.
#ifndef QLM_WIN32_WINDOW_ICONS_H_
#define QLM_WIN32_WINDOW_ICONS_H_

#include <windows.h>

namespace qlm {

class WindowIcons {
 public:
  WindowIcons() = default;
  // Destroys the icons made, which the window must no longer show.
  ~WindowIcons();
  WindowIcons(const WindowIcons&) = delete;
  WindowIcons& operator=(const WindowIcons&) = delete;

  // Gives `window` the icons for a frame drawn at `frame_dpi`.
  void SetDpi(HWND window, int frame_dpi);
  // The icon the launcher's own boxes show: the window's large one.
  HICON BoxIcon(HWND window) const;

 private:
  HICON big_ = nullptr;  // none while the class's icons serve
  HICON small_ = nullptr;
};

}  // namespace qlm

#endif  // QLM_WIN32_WINDOW_ICONS_H_
