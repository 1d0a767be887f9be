// The launcher's operating-system services on a Linux desktop, built from
// the platform's classes and hooked to the toolkit's loop: the keys on the
// toolkit's X display (platform/x11/x11_key_capture.h, on a connection of its
// own that the loop reads), the first game controller and the start-up sound
// through SDL2, and the desktop's file opener, whose answer comes back on
// the toolkit's thread.
#ifndef QLM_FLTK_DESKTOP_SERVICES_H_
#define QLM_FLTK_DESKTOP_SERVICES_H_

#include <functional>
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

class DesktopServices {
 public:
  // Opens the toolkit's display if it is not open yet, and turns on the
  // toolkit's thread support. `opener` opens the settings file for "Open INI
  // in notepad".
  explicit DesktopServices(std::string opener = "xdg-open");
  ~DesktopServices();
  DesktopServices(const DesktopServices&) = delete;
  DesktopServices& operator=(const DesktopServices&) = delete;

  LauncherServices Services() {
    return {keyboard_, controller_, sound_, opener_};
  }
  // The keyboard service, which also hears the window's own key events and
  // tells the keys held now.
  X11KeyCapture& keyboard() { return keyboard_; }

 private:
  X11KeyCapture keyboard_;
  GameController controller_;
  SdlStartupSound sound_;
  DesktopFileOpening opener_;
};

}  // namespace qlm

#endif  // QLM_FLTK_DESKTOP_SERVICES_H_
