/*
 * Checks the bytes, starts SDL's audio, decodes the wave and queues its samples on a device that
 * SDL plays in the background. Play records what it acquires in members, and the destructor
 * releases only what was reached.
 */
#include "platform/sdl/wave_player.h"

#include "platform/sdl/sdl_library.h"

namespace qlm {

WavePlayer::~WavePlayer() {
  if (!audio_started_) return;  // SDL was never used, maybe never loaded
  // Not null here: audio_started_ is set only after Sdl() has succeeded.
  const SdlLibrary& sdl = *Sdl();
  if (device_ != 0) sdl.CloseAudioDevice(device_);
  if (samples_ != nullptr) sdl.FreeWAV(samples_);
  sdl.QuitSubSystem(SDL_INIT_AUDIO);
}

bool WavePlayer::Play(std::span<const unsigned char> bytes) {
  if (!IsWaveImage(bytes) || device_ != 0) return false;
  const SdlLibrary* library = Sdl();
  if (library == nullptr) return false;
  const SdlLibrary& sdl = *library;
  sdl.SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  if (sdl.InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
  audio_started_ = true;

  SDL_AudioSpec spec;
  Uint32 length = 0;
  SDL_RWops* source = sdl.RWFromConstMem(bytes.data(), bytes.size());
  if (source == nullptr) return false;
  // The 1 makes SDL close `source`, even when decoding fails.
  if (sdl.LoadWAV_RW(source, 1, &spec, &samples_, &length) == nullptr) {
    samples_ = nullptr;
    return false;
  }
  device_ = sdl.OpenAudioDevice(nullptr, 0, &spec, nullptr, 0);
  if (device_ == 0) return false;
  if (sdl.QueueAudio(device_, samples_, length) != 0) return false;
  // SDL opens devices paused.
  sdl.PauseAudioDevice(device_, 0);
  return true;
}

}  // namespace qlm
