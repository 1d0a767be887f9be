// SDL2, loaded at its first use rather than at program start: the launcher
// needs it only for a controller capture and the start-up sound, and mapping
// it with the libraries it pulls in would slow every start and hold memory.
#ifndef QLM_PLATFORM_SDL_SDL_LIBRARY_H_
#define QLM_PLATFORM_SDL_SDL_LIBRARY_H_

#include <SDL.h>

namespace qlm {

// The SDL functions the launcher calls, each as SDL declares it.
// clang-format off
#define QLM_SDL_FUNCTIONS(X)                                          \
  X(SetHint) X(InitSubSystem) X(QuitSubSystem)                         \
  X(NumJoysticks) X(IsGameController) X(GameControllerOpen)            \
  X(GameControllerClose) X(GameControllerGetButton)                    \
  X(GameControllerEventState) X(JoystickOpen) X(JoystickClose)         \
  X(JoystickNumButtons) X(JoystickGetButton) X(JoystickEventState)     \
  X(JoystickUpdate) X(RWFromConstMem) X(LoadWAV_RW) X(FreeWAV)         \
  X(OpenAudioDevice) X(CloseAudioDevice) X(QueueAudio) X(PauseAudioDevice)
// clang-format on

struct SdlLibrary {
#define QLM_SDL_MEMBER(name) decltype(&SDL_##name) name;
  QLM_SDL_FUNCTIONS(QLM_SDL_MEMBER)
#undef QLM_SDL_MEMBER
};

// SDL2, loaded by the first call (later calls return the same); nullptr
// when the library cannot be loaded or lacks one of the functions.
const SdlLibrary* Sdl();

}  // namespace qlm

#endif  // QLM_PLATFORM_SDL_SDL_LIBRARY_H_
