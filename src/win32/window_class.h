// The window classes of the launcher's own top-level windows: the arrow
// cursor and the face colour of the system's dialogs behind the controls.
#ifndef QLM_WIN32_WINDOW_CLASS_H_
#define QLM_WIN32_WINDOW_CLASS_H_

#include <windows.h>

namespace qlm {

// Registers the class `name`, whose windows `procedure` handles, with
// `icon` (may be null) as their icon. Returns what RegisterClassExW returns.
inline ATOM RegisterWindowClass(HINSTANCE instance, WNDPROC procedure,
                                const wchar_t* name, HICON icon = nullptr) {
  WNDCLASSEXW window_class{};
  window_class.cbSize = sizeof(window_class);
  window_class.lpfnWndProc = procedure;
  window_class.hInstance = instance;
  window_class.hIcon = icon;
  window_class.hCursor = LoadCursorW(nullptr, IDC_ARROW);
  window_class.hbrBackground = GetSysColorBrush(COLOR_BTNFACE);
  window_class.lpszClassName = name;
  return RegisterClassExW(&window_class);
}

}  // namespace qlm

#endif  // QLM_WIN32_WINDOW_CLASS_H_
