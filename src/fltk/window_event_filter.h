// How the toolkit's events reach the launcher window: the window's own key
// events are handed to the keyboard capture (they count where the display
// reports no raw ones), keyboard input is held back from every control
// around a keyboard capture (launcher/key_hold_back.h), the drop-down list
// with the focus sees its keys first, and the main window keeps track of the
// focus.
#ifndef QLM_FLTK_WINDOW_EVENT_FILTER_H_
#define QLM_FLTK_WINDOW_EVENT_FILTER_H_

#include <functional>

#include "launcher/key_hold_back.h"

class Fl_Window;

namespace qlm {

class MainWindow;
class ToolkitKeyCapture;

class WindowEventFilter {
 public:
  // Dispatches the toolkit's events from now on, until destroyed; one filter
  // at a time in a program. `keys` hears the window's own key events and
  // tells the keys held; `keyboard_capture_pending` tells whether a keyboard
  // capture waits for its tick. All must outlive the filter.
  WindowEventFilter(MainWindow& window, ToolkitKeyCapture& keys,
                    std::function<bool()> keyboard_capture_pending);
  ~WindowEventFilter();
  WindowEventFilter(const WindowEventFilter&) = delete;
  WindowEventFilter& operator=(const WindowEventFilter&) = delete;

  // At a keyboard capture's tick: the keys held now stay held back until
  // they are released.
  void NoteCaptureTick();

 private:
  static int Dispatch(int event, Fl_Window* window);

  MainWindow& window_;
  ToolkitKeyCapture& keys_;
  std::function<bool()> keyboard_capture_pending_;
  KeyHoldBack hold_back_;
};

}  // namespace qlm

#endif  // QLM_FLTK_WINDOW_EVENT_FILTER_H_
