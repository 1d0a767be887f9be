// The buttons held on the first connected game controller, read through
// SDL2 on demand. Nothing of SDL starts before the first read.
#ifndef QLM_PLATFORM_SDL_GAME_CONTROLLER_H_
#define QLM_PLATFORM_SDL_GAME_CONTROLLER_H_

#include <cstdint>

#include "launcher/launcher_services.h"

namespace qlm {

class GameController : public ControllerState {
 public:
  GameController();
  ~GameController() override;  // shuts down what the first read started
  GameController(const GameController&) = delete;
  GameController& operator=(const GameController&) = delete;

  // The buttons held now: bit k is set while button k is held. Buttons are
  // numbered as SDL's game-controller API numbers them (A 0, Start 6, D-pad
  // up, down, left, right 11 to 14) on a controller SDL knows, and by their
  // raw joystick numbers on a joystick it does not. The first game
  // controller connected is read, or failing one the first joystick; 0 when
  // there is none. The first call starts SDL's controller support, and each
  // call looks again for devices plugged in since the last one. The device
  // is opened for the read only; nothing runs or polls between calls.
  std::uint32_t HeldButtons() override;

 private:
  bool started_ = false;  // SDL's controller support is running
};

}  // namespace qlm

#endif  // QLM_PLATFORM_SDL_GAME_CONTROLLER_H_
