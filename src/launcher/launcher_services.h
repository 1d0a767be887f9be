// The operating system's services the launcher's behaviour calls, each
// behind a small interface that a front end implements with its platform's
// means.
#ifndef QLM_LAUNCHER_LAUNCHER_SERVICES_H_
#define QLM_LAUNCHER_LAUNCHER_SERVICES_H_

#include <cstdint>
#include <functional>
#include <string>

#include "capture/held_keys.h"

namespace qlm {

// The keys held down now, whichever window has the focus, as the game would
// see them (virtual-key codes and the characters they type).
class KeyboardState {
 public:
  virtual ~KeyboardState() = default;
  virtual HeldKeys Held() = 0;
};

// The buttons held now on the first game controller: bit k while button k is
// held, numbered as the game numbers them; 0 without a controller.
class ControllerState {
 public:
  virtual ~ControllerState() = default;
  virtual std::uint32_t HeldButtons() = 0;
};

// The launcher's start-up sound, played without blocking; a sound that
// cannot play is silently not played.
class StartupSoundPlayer {
 public:
  virtual ~StartupSoundPlayer() = default;
  virtual void Play() = 0;
};

// Opens a file in the program the desktop associates with it, without
// waiting for that program.
class FileOpening {
 public:
  // Called once on the window's thread, with whether a program opened it.
  using Done = std::function<void(bool opened)>;
  virtual ~FileOpening() = default;
  virtual void Open(const std::string& path, Done done) = 0;
};

struct LauncherServices {
  KeyboardState& keyboard;
  ControllerState& controller;
  StartupSoundPlayer& sound;
  FileOpening& opener;
};

}  // namespace qlm

#endif  // QLM_LAUNCHER_LAUNCHER_SERVICES_H_
