// Helpers for the tests that drive the real Windows window on a display:
// reading controls back, clicking them, running the window's own message
// loop until something holds, holding keys through the system's input queue
// and answering the boxes the window opens.
#ifndef QLM_WIN32_WINDOW_TEST_SUPPORT_H_
#define QLM_WIN32_WINDOW_TEST_SUPPORT_H_

#include <windows.h>

#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "win32/win32_launcher_window.h"

namespace qlm::window_test {

// Under Wine, gives the windows to no window manager. The virtual display
// the tests run on has none, and Wine would otherwise wait two seconds for
// one each time a window is hidden or destroyed. Must run before the first
// window is made; does nothing on Windows.
void LeaveWindowsUnmanagedUnderWine();

std::string TextOf(HWND window);

// Clicks a push button or check box as the mouse would.
void Click(HWND button);

// Runs the window's own message loop (the one that holds keys back during
// a capture) until `done` holds, or `timeout_ms` has passed; returns done().
bool RunUntil(Win32LauncherWindow& window, const std::function<bool()>& done,
              DWORD timeout_ms = 10000);

// A message box as it was found on the screen.
struct SeenBox {
  std::string window_class;  // "#32770" for the system's modal box
  std::string caption;
  std::string text;
  bool error_icon = false;
  // The main window at that moment.
  bool main_visible = false;
  bool main_enabled = false;

  bool operator==(const SeenBox&) const = default;
};
void PrintTo(const SeenBox& box, std::ostream* out);

// The visible boxes of this thread: the system's and the launcher's own.
std::vector<HWND> OpenBoxes();
SeenBox Describe(HWND box, HWND main);
// Clicks the box's OK button.
void ClickOk(HWND box);

// While it lives, notes and closes, from a timer of the thread, every box
// that opens: also those whose own message loop blocks the test.
class BoxAnswerer {
 public:
  explicit BoxAnswerer(HWND main);
  ~BoxAnswerer();
  BoxAnswerer(const BoxAnswerer&) = delete;
  BoxAnswerer& operator=(const BoxAnswerer&) = delete;

  const std::vector<SeenBox>& answered() const { return answered_; }

 private:
  static void CALLBACK Tick(HWND, UINT, UINT_PTR, DWORD);

  HWND main_;
  UINT_PTR timer_ = 0;
  std::vector<SeenBox> answered_;
};

// A key held down through the system's input queue, as a player holds it,
// until released or destroyed.
class HeldKey {
 public:
  // `extended`: the key's report carries the extended-key flag (the
  // keypad's Enter, the right Ctrl).
  explicit HeldKey(WORD virtual_key, bool extended = false);
  ~HeldKey() { Release(); }
  HeldKey(const HeldKey&) = delete;
  HeldKey& operator=(const HeldKey&) = delete;

  // Sends the key's press again, as a keyboard repeats a key held down.
  void Repeat() const;
  void Release();

 private:
  void Send(DWORD flags) const;

  WORD key_;
  bool extended_;
  bool held_ = true;
};

}  // namespace qlm::window_test

#endif  // QLM_WIN32_WINDOW_TEST_SUPPORT_H_
