#include "platform/win32_sound.h"

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>
// After windows.h, whose types it uses.
#include <mmsystem.h>

#include <utility>

#include "platform/wave_image.h"

namespace qlm {

Win32StartupSound::Win32StartupSound(std::span<const unsigned char> sound,
                                     PlayImage play)
    : sound_(sound), play_(std::move(play)) {
  if (!play_) {
    play_ = [](const unsigned char* image, std::uint32_t flags) {
      // Whether it played is of no interest: no sound is no reason to
      // trouble the player.
      PlaySoundW(reinterpret_cast<LPCWSTR>(image), nullptr, flags);
    };
  }
}

void Win32StartupSound::Play() {
  if (!IsWaveImage(sound_)) return;
  play_(sound_.data(), SND_MEMORY | SND_ASYNC | SND_NODEFAULT);
}

}  // namespace qlm
