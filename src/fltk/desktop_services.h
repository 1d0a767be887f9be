// The launcher's operating-system services on a Linux desktop, built from
// the platform's classes and hooked to the toolkit's loop: the keys on the
// toolkit's X display (platform/x11/x11_key_capture.h, on a connection of its
// own that the loop reads, opened at the first keyboard capture), the first
// game controller and the start-up sound through SDL2, and the desktop's file
// opener, whose answer comes back on the toolkit's thread.
#ifndef QLM_FLTK_DESKTOP_SERVICES_H_
#define QLM_FLTK_DESKTOP_SERVICES_H_

#include <functional>
#include <optional>
#include <string>

#include "launcher/launcher_services.h"
#include "platform/posix/desktop_file_opening.h"
#include "platform/sdl/game_controller.h"
#include "platform/sdl/sdl_startup_sound.h"
#include "platform/x11/x11_key_capture.h"

namespace qlm {

// Turns on the toolkit's thread support; call on the toolkit's thread, before
// any other thread hands it work. Once is enough; more calls do nothing.
void TurnOnToolkitThreads();

// Has `work` run on the toolkit's thread, from its event loop; callable from
// any thread once the toolkit's thread support is on.
void RunOnToolkitThread(std::function<void()> work);

// The keys on the toolkit's display, followed by an X11KeyCapture whose
// connection the toolkit's loop reads. The connection opens at the first
// capture (Arm, Take) or question (HeldKeyCodes), not at start-up: a
// launcher that never captures a key needs none, and before the first
// capture no window key event and no disarming changes anything.
class ToolkitKeyCapture : public KeyboardState {
 public:
  ToolkitKeyCapture() = default;
  ~ToolkitKeyCapture() override;
  ToolkitKeyCapture(const ToolkitKeyCapture&) = delete;
  ToolkitKeyCapture& operator=(const ToolkitKeyCapture&) = delete;

  void Arm(int slot) override { Keys().Arm(slot); }
  HeldKeys Take(int slot) override { return Keys().Take(slot); }
  void Disarm(int slot) override;

  // As X11KeyCapture's: a key event of the window (X keycode), and the X
  // keycodes of the keys down now.
  void KeyEvent(unsigned keycode, bool down);
  KeySet HeldKeyCodes() { return Keys().HeldKeyCodes(); }

 private:
  // The capture, connected to the toolkit's display at the first call.
  X11KeyCapture& Keys();

  std::optional<X11KeyCapture> keys_;
};

class DesktopServices {
 public:
  // Turns on the toolkit's thread support. `opener` opens the settings file
  // for "Open INI in notepad".
  explicit DesktopServices(std::string opener = "xdg-open");
  ~DesktopServices();
  DesktopServices(const DesktopServices&) = delete;
  DesktopServices& operator=(const DesktopServices&) = delete;

  LauncherServices Services() {
    return {keyboard_, controller_, sound_, opener_};
  }
  // The keyboard service, which also hears the window's own key events and
  // tells the keys held now.
  ToolkitKeyCapture& keyboard() { return keyboard_; }

 private:
  ToolkitKeyCapture keyboard_;
  GameController controller_;
  SdlStartupSound sound_;
  DesktopFileOpening opener_;
};

}  // namespace qlm

#endif  // QLM_FLTK_DESKTOP_SERVICES_H_
