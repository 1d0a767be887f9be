// Reading the first controller through SDL2, whichever way SDL2 was loaded:
// on Linux through SdlLibrary (SDL's own declarations), on Windows through
// the functions resolved from SDL2.dll (declarations of ours). Either holds
// SDL2's functions as callable members of SDL's names without the SDL_.
#ifndef QLM_PLATFORM_SDL_SDL_CONTROLLER_READ_H_
#define QLM_PLATFORM_SDL_SDL_CONTROLLER_READ_H_

#include <algorithm>
#include <cstdint>
#include <optional>

namespace qlm::sdl_read {

// Beyond this, a raw joystick button has no bit in the result.
inline constexpr int kButtonBits = 32;

// `button` as the type the button parameter of `get_button` has (an
// enumeration in SDL's declarations, an int in ours).
template <typename Result, typename Device, typename Button>
Button ButtonArgument(Result (*)(Device, Button), int button) {
  return static_cast<Button>(button);
}

// The buttons held now, bit k while button k is held: on the first device
// that SDL knows as a game controller, by SDL's game-controller numbers
// below `controller_buttons`; else on the first joystick, by its raw button
// numbers. Nothing when there is no device or it cannot be opened. The game
// controller subsystem must be started. Each call notices devices plugged
// in or out since the last; the device is opened for this read only, so
// nothing is held or queued for it between reads, and the update after
// opening reads its state.
template <typename Sdl>
std::optional<std::uint32_t> FirstControllerButtons(const Sdl& sdl,
                                                    int controller_buttons) {
  sdl.JoystickUpdate();
  const int count = sdl.NumJoysticks();
  int index = count > 0 ? 0 : -1;
  for (int device = 0; device < count; ++device) {
    if (sdl.IsGameController(device)) {
      index = device;
      break;
    }
  }
  if (index < 0) return std::nullopt;

  std::uint32_t held = 0;
  if (sdl.IsGameController(index)) {
    auto* controller = sdl.GameControllerOpen(index);
    if (controller == nullptr) return std::nullopt;
    sdl.JoystickUpdate();
    for (int button = 0; button < controller_buttons; ++button) {
      if (sdl.GameControllerGetButton(
              controller,
              ButtonArgument(sdl.GameControllerGetButton, button)) != 0) {
        held |= std::uint32_t{1} << button;
      }
    }
    sdl.GameControllerClose(controller);
    return held;
  }
  auto* joystick = sdl.JoystickOpen(index);
  if (joystick == nullptr) return std::nullopt;
  sdl.JoystickUpdate();
  const int buttons = std::min(sdl.JoystickNumButtons(joystick), kButtonBits);
  for (int button = 0; button < buttons; ++button) {
    if (sdl.JoystickGetButton(joystick, button) != 0) {
      held |= std::uint32_t{1} << button;
    }
  }
  sdl.JoystickClose(joystick);
  return held;
}

}  // namespace qlm::sdl_read

#endif  // QLM_PLATFORM_SDL_SDL_CONTROLLER_READ_H_
