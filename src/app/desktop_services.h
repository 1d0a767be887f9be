// The launcher's operating-system services on a Linux desktop: the keys held
// on the X display, the first game controller through SDL2, the start-up
// sound, and the desktop's file opener, whose answer comes back on the
// toolkit's thread.
#ifndef QLM_APP_DESKTOP_SERVICES_H_
#define QLM_APP_DESKTOP_SERVICES_H_

#include <memory>
#include <string>

#include "launcher/launcher_services.h"

namespace qlm {

class GameController;

// The keys held on the toolkit's X display.
class X11Keyboard : public KeyboardState {
 public:
  HeldKeys Held() override;
};

// The first game controller, through SDL2, started at the first read.
class SdlController : public ControllerState {
 public:
  SdlController();
  ~SdlController() override;
  std::uint32_t HeldButtons() override;

 private:
  std::unique_ptr<GameController> controller_;
};

// The embedded start-up sound, through SDL2's audio.
class EmbeddedStartupSound : public StartupSoundPlayer {
 public:
  void Play() override;
};

// Hands a file to `opener` (see FileOpener: xdg-open by default) and returns
// at once. `done` is called on the toolkit's thread, from its event loop,
// whenever the opener ends or could not start: true when it ended with
// status 0.
class DesktopFileOpening : public FileOpening {
 public:
  explicit DesktopFileOpening(std::string opener = "xdg-open");
  void Open(const std::string& path, Done done) override;

 private:
  std::string opener_;
};

// The four services together, as a window of this desktop uses them.
struct DesktopServices {
  explicit DesktopServices(std::string opener = "xdg-open")
      : opener(std::move(opener)) {}
  LauncherServices Services() { return {keyboard, controller, sound, opener}; }

  X11Keyboard keyboard;
  SdlController controller;
  EmbeddedStartupSound sound;
  DesktopFileOpening opener;
};

}  // namespace qlm

#endif  // QLM_APP_DESKTOP_SERVICES_H_
