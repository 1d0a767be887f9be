// The launcher's operating-system services on a Linux desktop: the keys held
// on the X display, the first game controller through SDL2, the start-up
// sound, and the desktop's file opener, whose answer comes back on the
// toolkit's thread.
#ifndef QLM_FLTK_DESKTOP_SERVICES_H_
#define QLM_FLTK_DESKTOP_SERVICES_H_

#include <memory>
#include <string>

#include "launcher/launcher_services.h"

namespace qlm {

class GameController;

class X11KeyCapture;

// The keys that count for a capture on the toolkit's X display
// (platform/x11_key_capture.h), on a connection of their own opened at the
// first capture, whose events the toolkit's loop reads.
class X11Keyboard : public KeyboardState {
 public:
  X11Keyboard();
  ~X11Keyboard() override;
  void Arm(int slot) override;
  HeldKeys Take(int slot) override;
  void Disarm(int slot) override;
  // A key event of the launcher's own window (`keycode` an X keycode),
  // which counts where the display has no raw key events.
  void KeyEvent(unsigned keycode, bool down);

 private:
  X11KeyCapture& Capture();
  static void ReadEvents(int fd, void* data);

  std::unique_ptr<X11KeyCapture> capture_;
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

#endif  // QLM_FLTK_DESKTOP_SERVICES_H_
