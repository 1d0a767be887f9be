// The launcher's message loop on Windows, for its window and its boxes. It
// holds keyboard input back from every window while a keyboard capture is
// pending and, after its tick, until the keys held for it are released
// (launcher/key_hold_back.h); it makes Escape and Enter close an open
// drop-down list, Enter press the focused push button as Space does, and
// Tab and Shift+Tab move the focus through the controls in order (the
// system's dialog manager).
#ifndef QLM_WIN32_MESSAGE_LOOP_H_
#define QLM_WIN32_MESSAGE_LOOP_H_

#include <windows.h>

#include <functional>

#include "launcher/key_hold_back.h"

namespace qlm {

class MessageLoop {
 public:
  // `main_window()` is the launcher's window, null before it is made and
  // once it is destroyed; `keyboard_capture_pending()` whether a keyboard
  // capture is armed and has not ticked yet. Both are asked for as
  // messages come.
  MessageLoop(std::function<HWND()> main_window,
              std::function<bool()> keyboard_capture_pending);

  // At a keyboard capture's tick: the keys down now stay held back until
  // released.
  void NoteKeyboardCaptureTick();

  // Processes one message of the thread; false once the application is
  // quitting (exit_status() then tells its status) or the queue fails.
  bool Pump();
  // Processes messages until the application quits; returns exit_status().
  int Run();
  // The status the application quits with: WM_QUIT's.
  int exit_status() const { return exit_status_; }

 private:
  bool HoldsBack(const MSG& message);
  // Escape, Enter and Tab as the launcher's windows take them; false for
  // a message to dispatch as usual.
  bool HandleKeys(MSG& message);

  std::function<HWND()> main_window_;
  std::function<bool()> keyboard_capture_pending_;
  KeyHoldBack hold_back_;
  int exit_status_ = 0;
};

}  // namespace qlm

#endif  // QLM_WIN32_MESSAGE_LOOP_H_
