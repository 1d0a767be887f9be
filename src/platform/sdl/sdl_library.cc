#include "platform/sdl/sdl_library.h"

#include <dlfcn.h>

namespace qlm {
namespace {

// The run-time name of SDL2's shared library (its soname).
constexpr const char* kSdlLibraryName = "libSDL2-2.0.so.0";

bool Load(SdlLibrary& sdl) {
  // Never unloaded: SDL's subsystems may run until the program ends.
  void* handle = dlopen(kSdlLibraryName, RTLD_NOW | RTLD_LOCAL);
  if (handle == nullptr) return false;
  bool complete = true;
#define QLM_SDL_RESOLVE(name)                                            \
  sdl.name =                                                             \
      reinterpret_cast<decltype(sdl.name)>(dlsym(handle, "SDL_" #name)); \
  complete = complete && sdl.name != nullptr;
  QLM_SDL_FUNCTIONS(QLM_SDL_RESOLVE)
#undef QLM_SDL_RESOLVE
  return complete;
}

}  // namespace

const SdlLibrary* Sdl() {
  static SdlLibrary sdl;
  static const bool loaded = Load(sdl);
  return loaded ? &sdl : nullptr;
}

}  // namespace qlm
