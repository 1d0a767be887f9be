// The names screen readers read for the launcher window's controls where a
// control's own text does not say what it is (launcher/accessible_names.h).
// They are held from the window's making, but given to the system's
// annotation service (control_annotation.h) only once Start() is called,
// after the window's first paint: the service lives in the COM library,
// which nothing shown first needs. From then on a name that changes is
// given again.
#ifndef QLM_WIN32_SCREEN_READER_NAMES_H_
#define QLM_WIN32_SCREEN_READER_NAMES_H_

#include <windows.h>

#include <map>
#include <string>

namespace qlm {

class ScreenReaderNames {
 public:
  // The name held for `control`; empty where it has none.
  std::wstring Get(HWND control) const;
  // Holds `name` for `control`, and gives it to the service once started.
  void Set(HWND control, std::wstring name);
  // Gives every name held to the service; nothing once started.
  void Start();
  // Clears what was given to the service, as it must be before the
  // controls are destroyed.
  void Clear();

 private:
  std::map<HWND, std::wstring> names_;
  bool started_ = false;
};

}  // namespace qlm

#endif  // QLM_WIN32_SCREEN_READER_NAMES_H_
