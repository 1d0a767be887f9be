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

// The keys that count for a keyboard capture, whichever window has the
// focus, as the game would see them (virtual-key codes and the characters
// they type): a key held at the tick, or pressed after the capture was armed
// (a tap); a key already down at the arming only once released and pressed
// again (capture/key_press_log.h). Several slots' captures may be armed at
// once.
class KeyboardState {
 public:
  virtual ~KeyboardState() = default;
  // Starts following the keys for the capture of `slot` (anew, if armed).
  virtual void Arm(int slot) = 0;
  // The keys that count for the capture of `slot` now; ends it.
  virtual HeldKeys Take(int slot) = 0;
  // Ends the capture of `slot` without looking; nothing if it is not armed.
  virtual void Disarm(int slot) = 0;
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
