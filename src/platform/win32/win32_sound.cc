#include "platform/win32/win32_sound.h"

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>
// After windows.h, whose types it uses.
#include <mmsystem.h>

#include <utility>

#include "platform/wave_image.h"
#include "platform/win32/win32_system_library.h"

namespace qlm {
namespace {

using PlaySoundCall = BOOL(WINAPI*)(LPCWSTR, HMODULE, DWORD);

// PlaySoundW from winmm, loaded at the first sound there is to play: winmm
// and the audio stack it brings (msacm32 and the drivers) would otherwise
// be loaded at every start, before the window shows, for a sound the
// launcher rarely has. The DLL stays loaded, as an asynchronous sound
// plays on from it. Null when it cannot be had.
PlaySoundCall SystemPlaySound() {
  static const PlaySoundCall play = []() -> PlaySoundCall {
    const HMODULE winmm = LoadSystemLibrary(L"winmm.dll");
    if (winmm == nullptr) return nullptr;
    return reinterpret_cast<PlaySoundCall>(
        reinterpret_cast<void*>(GetProcAddress(winmm, "PlaySoundW")));
  }();
  return play;
}

}  // namespace

Win32StartupSound::Win32StartupSound(std::span<const unsigned char> sound,
                                     PlayImage play)
    : sound_(sound), play_(std::move(play)) {
  if (!play_) {
    play_ = [](const unsigned char* image, std::uint32_t flags) {
      // Whether it played is of no interest: no sound is no reason to
      // trouble the player.
      if (const PlaySoundCall play = SystemPlaySound()) {
        play(reinterpret_cast<LPCWSTR>(image), nullptr, flags);
      }
    };
  }
}

void Win32StartupSound::Play() {
  if (!IsWaveImage(sound_)) return;
  play_(sound_.data(), SND_MEMORY | SND_ASYNC | SND_NODEFAULT);
}

}  // namespace qlm
