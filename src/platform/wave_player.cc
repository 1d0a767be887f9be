/*
 * Plays one WAVE image held in memory through SDL's audio queue; the destructor undoes whatever
 * steps Play completed, cutting off any sound still playing.
 */
#include "platform/wave_player.h"

#include <SDL.h>

#include <cstring>

namespace qlm {

bool IsWaveImage(std::span<const unsigned char> bytes) {
  // "RIFF", the chunk size, "WAVE" and at least one sub-chunk header.
  if (bytes.size() < 20) return false;
  // Offset 8 skips the four-byte tag and the four-byte size.
  return std::memcmp(bytes.data(), "RIFF", 4) == 0 &&
         std::memcmp(bytes.data() + 8, "WAVE", 4) == 0;
}

WavePlayer::~WavePlayer() {
  if (device_ != 0) SDL_CloseAudioDevice(device_);
  if (samples_ != nullptr) SDL_FreeWAV(samples_);
  if (audio_started_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

bool WavePlayer::Play(std::span<const unsigned char> bytes) {
  // An open device means this player has been used, so a second sound is refused.
  if (!IsWaveImage(bytes) || device_ != 0) return false;
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
  audio_started_ = true;

  SDL_AudioSpec spec;
  Uint32 length = 0;
  SDL_RWops* source = SDL_RWFromConstMem(bytes.data(), bytes.size());
  if (source == nullptr) return false;
  // The 1 has SDL close `source`, even when loading fails.
  if (SDL_LoadWAV_RW(source, 1, &spec, &samples_, &length) == nullptr) {
    samples_ = nullptr;
    return false;
  }
  // With no changes allowed, SDL converts from the file's format to the hardware's.
  device_ = SDL_OpenAudioDevice(nullptr, 0, &spec, nullptr, 0);
  if (device_ == 0) return false;
  if (SDL_QueueAudio(device_, samples_, length) != 0) return false;
  // SDL opens devices paused; the queued sound starts here.
  SDL_PauseAudioDevice(device_, 0);
  return true;
}

}  // namespace qlm
