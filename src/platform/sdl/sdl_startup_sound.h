// The launcher's start-up sound through SDL2's audio (platform/sdl/
// wave_player.h), played without blocking; a sound that cannot play is
// silently not played.
#ifndef QLM_PLATFORM_SDL_SDL_STARTUP_SOUND_H_
#define QLM_PLATFORM_SDL_SDL_STARTUP_SOUND_H_

#include <span>

#include "launcher/launcher_services.h"

namespace qlm {

class SdlStartupSound : public StartupSoundPlayer {
 public:
  // `sound` is a wave image that must outlive the program's sound (the
  // embedded resources live as long as the program).
  explicit SdlStartupSound(std::span<const unsigned char> sound)
      : sound_(sound) {}

  // Starts the sound and returns at once. It plays once in a program: one
  // player serves every window, so that the sound plays to its end whatever
  // window asked for it, and SDL's audio starts once.
  void Play() override;

 private:
  std::span<const unsigned char> sound_;
};

}  // namespace qlm

#endif  // QLM_PLATFORM_SDL_SDL_STARTUP_SOUND_H_
