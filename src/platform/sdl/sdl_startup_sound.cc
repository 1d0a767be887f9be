#include "platform/sdl/sdl_startup_sound.h"

#include "platform/sdl/wave_player.h"

namespace qlm {

void SdlStartupSound::Play() {
  static WavePlayer player;
  // A sound that cannot play is no reason to show the user anything.
  player.Play(sound_);
}

}  // namespace qlm
