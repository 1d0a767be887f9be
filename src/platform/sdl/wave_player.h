// Plays a wave image held in memory, without
// blocking. Bytes that are no wave image play nothing, and the audio system
// is never touched for them.
#ifndef QLM_PLATFORM_SDL_WAVE_PLAYER_H_
#define QLM_PLATFORM_SDL_WAVE_PLAYER_H_

#include <cstdint>
#include <span>

#include "platform/wave_image.h"

namespace qlm {

class WavePlayer {
 public:
  WavePlayer() = default;
  WavePlayer(const WavePlayer&) = delete;
  WavePlayer& operator=(const WavePlayer&) = delete;
  ~WavePlayer();

  // Starts playing `bytes` and returns at once; the bytes must outlive the
  // sound. Returns false, silently, when nothing could be played.
  bool Play(std::span<const unsigned char> bytes);

 private:
  std::uint32_t device_ = 0;
  std::uint8_t* samples_ = nullptr;
  bool audio_started_ = false;
};

}  // namespace qlm

#endif  // QLM_PLATFORM_SDL_WAVE_PLAYER_H_
