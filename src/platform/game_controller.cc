#include "platform/game_controller.h"

#include <algorithm>
#include <cstdint>

#include "platform/sdl_library.h"

namespace qlm {
namespace {

// Beyond this, a button has no bit in the result.
constexpr int kButtonBits = 32;

// The device to read: the first one SDL knows as a game controller, else the
// first joystick; -1 when there is none.
int ChooseDevice(const SdlLibrary& sdl) {
  const int count = sdl.NumJoysticks();
  for (int index = 0; index < count; ++index) {
    if (sdl.IsGameController(index)) return index;
  }
  return count > 0 ? 0 : -1;
}

std::uint32_t ControllerButtons(const SdlLibrary& sdl,
                                SDL_GameController* controller) {
  std::uint32_t held = 0;
  for (int button = 0; button < SDL_CONTROLLER_BUTTON_MAX; ++button) {
    if (sdl.GameControllerGetButton(
            controller, static_cast<SDL_GameControllerButton>(button))) {
      held |= std::uint32_t{1} << button;
    }
  }
  return held;
}

std::uint32_t JoystickButtons(const SdlLibrary& sdl, SDL_Joystick* joystick) {
  std::uint32_t held = 0;
  const int count = std::min(sdl.JoystickNumButtons(joystick), kButtonBits);
  for (int button = 0; button < count; ++button) {
    if (sdl.JoystickGetButton(joystick, button)) {
      held |= std::uint32_t{1} << button;
    }
  }
  return held;
}

}  // namespace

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

  // Notices devices plugged in or out since the last read.
  sdl.JoystickUpdate();
  const int index = ChooseDevice(sdl);
  if (index < 0) return 0;

  // The device is opened for this read only, so nothing is held or queued
  // for it between captures; opening reads its state at the next update.
  std::uint32_t held = 0;
  if (sdl.IsGameController(index)) {
    if (SDL_GameController* controller = sdl.GameControllerOpen(index)) {
      sdl.JoystickUpdate();
      held = ControllerButtons(sdl, controller);
      sdl.GameControllerClose(controller);
    }
  } else if (SDL_Joystick* joystick = sdl.JoystickOpen(index)) {
    sdl.JoystickUpdate();
    held = JoystickButtons(sdl, joystick);
    sdl.JoystickClose(joystick);
  }
  return held;
}

}  // namespace qlm
