#include "platform/sdl/game_controller.h"

#include <cstdint>

#include "platform/sdl/sdl_controller_read.h"
#include "platform/sdl/sdl_library.h"

namespace qlm {
GameController::GameController() = default;

GameController::~GameController() {
  // Started only when the library was loaded.
  if (started_) Sdl()->QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

std::uint32_t GameController::HeldButtons() {
  // Without SDL no controller can be read: as if none were connected.
  const SdlLibrary* library = Sdl();
  if (library == nullptr) return 0;
  const SdlLibrary& sdl = *library;
  if (!started_) {
    // SDL would otherwise take over SIGINT and SIGTERM for a quit event that
    // this program never reads.
    sdl.SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    // Buttons count whichever window has the focus.
    sdl.SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
    // Read every device through its kernel input device, whose state SDL
    // reads afresh when the device is opened. SDL's own USB (HIDAPI) drivers
    // keep the device's latest report only while something polls them; the
    // kernel's report queue would hold reports seconds old, or none yet.
    sdl.SetHint(SDL_HINT_JOYSTICK_HIDAPI, "0");
    if (sdl.InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) return 0;
    started_ = true;
    // States are read directly; events nobody drains would only pile up.
    sdl.JoystickEventState(SDL_IGNORE);
    sdl.GameControllerEventState(SDL_IGNORE);
  }

  // Without a device, or one that cannot be opened: nothing held.
  return sdl_read::FirstControllerButtons(sdl, SDL_CONTROLLER_BUTTON_MAX)
      .value_or(0);
}

}  // namespace qlm
