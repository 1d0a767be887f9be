#include "platform/win32/win32_sound.h"

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>
// After windows.h, whose types it uses.
#include <mmsystem.h>

#include <string>
#include <utility>

#include "platform/wave_image.h"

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
    // From the system's folder only, never from the program's.
    HMODULE winmm =
        LoadLibraryExW(L"winmm.dll", nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32);
    if (winmm == nullptr) {
      // A system without that flag refuses it: the full path instead.
      wchar_t folder[MAX_PATH] = {};
      const UINT length = GetSystemDirectoryW(folder, MAX_PATH);
      if (length == 0 || length >= MAX_PATH) return nullptr;
      winmm =
          LoadLibraryW((std::wstring(folder, length) + L"\\winmm.dll").c_str());
    }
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
