// The launcher's start-up sound on Windows, played from memory by the
// system's PlaySound without blocking.
#ifndef QLM_PLATFORM_WIN32_WIN32_SOUND_H_
#define QLM_PLATFORM_WIN32_WIN32_SOUND_H_

#include <cstdint>
#include <functional>
#include <span>

#include "launcher/launcher_services.h"

namespace qlm {

class Win32StartupSound : public StartupSoundPlayer {
 public:
  // Hands a wave image and PlaySound's flags to the sound system.
  using PlayImage =
      std::function<void(const unsigned char* image, std::uint32_t flags)>;

  // `sound` is the wave image to play; it must outlive every sound started,
  // as PlaySound reads it while playing (the embedded resources live as
  // long as the program). `play` stands in for PlaySoundW, for tests.
  explicit Win32StartupSound(std::span<const unsigned char> sound,
                             PlayImage play = {});

  // Starts the sound from memory and returns at once: SND_MEMORY |
  // SND_ASYNC | SND_NODEFAULT, so that a sound the system cannot play is
  // silence rather than the system's default sound. Bytes that are no
  // RIFF/WAVE image (the sound the launcher carries is a single byte) are
  // not handed to PlaySound at all: handing them over would stop whatever
  // sound the program was playing.
  void Play() override;

 private:
  std::span<const unsigned char> sound_;
  PlayImage play_;
};

}  // namespace qlm

#endif  // QLM_PLATFORM_WIN32_WIN32_SOUND_H_
