#include "platform/win32/win32_sdl_controller.h"

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "platform/sdl/sdl_controller_read.h"

namespace qlm {
namespace {

// SDL2's C interface, as far as this file calls it. SDL2 is loaded at run
// time, so its headers are not needed: these follow its stable ABI. Every
// function is cdecl (SDLCALL), the one calling convention of x64 Windows;
// SDL_bool and the button enumeration are ints, Uint8 and Uint32 as named.
struct SdlGameController;  // opaque: SDL_GameController
struct SdlJoystick;        // opaque: SDL_Joystick

constexpr std::uint32_t kSdlInitGameController = 0x2000;  // with joysticks
constexpr int kSdlIgnore = 0;  // an event state: such events are not queued
// SDL_CONTROLLER_BUTTON_A 0 to SDL_CONTROLLER_BUTTON_TOUCHPAD 20; an SDL
// older than the last of them reports them as not held.
constexpr int kSdlControllerButtons = 21;

using SetHintFunction = int (*)(const char* name, const char* value);
using SubSystemFunction = int (*)(std::uint32_t flags);
using QuitSubSystemFunction = void (*)(std::uint32_t flags);
using CountFunction = int (*)();
using IsGameControllerFunction = int (*)(int device_index);
using GameControllerOpenFunction = SdlGameController* (*)(int device_index);
using GameControllerGetButtonFunction =
    std::uint8_t (*)(SdlGameController* controller, int button);
using GameControllerCloseFunction = void (*)(SdlGameController* controller);
using EventStateFunction = int (*)(int state);
using JoystickOpenFunction = SdlJoystick* (*)(int device_index);
using JoystickNumButtonsFunction = int (*)(SdlJoystick* joystick);
using JoystickGetButtonFunction = std::uint8_t (*)(SdlJoystick* joystick,
                                                   int button);
using JoystickCloseFunction = void (*)(SdlJoystick* joystick);
using UpdateFunction = void (*)();

}  // namespace

// The functions read, each with its type; all must be there for SDL to be
// used at all, so that a partial or foreign SDL2.dll is left to XInput.
// clang-format off
#define QLM_WIN32_SDL_FUNCTIONS(X)                                   \
  X(SetHint, SetHintFunction)                                         \
  X(InitSubSystem, SubSystemFunction)                                 \
  X(QuitSubSystem, QuitSubSystemFunction)                             \
  X(NumJoysticks, CountFunction)                                      \
  X(IsGameController, IsGameControllerFunction)                       \
  X(GameControllerOpen, GameControllerOpenFunction)                   \
  X(GameControllerGetButton, GameControllerGetButtonFunction)         \
  X(GameControllerClose, GameControllerCloseFunction)                 \
  X(GameControllerEventState, EventStateFunction)                     \
  X(JoystickOpen, JoystickOpenFunction)                               \
  X(JoystickNumButtons, JoystickNumButtonsFunction)                   \
  X(JoystickGetButton, JoystickGetButtonFunction)                     \
  X(JoystickClose, JoystickCloseFunction)                             \
  X(JoystickEventState, EventStateFunction)                           \
  X(JoystickUpdate, UpdateFunction)
// clang-format on

struct SdlFunctions {
#define QLM_WIN32_SDL_MEMBER(name, type) type name = nullptr;
  QLM_WIN32_SDL_FUNCTIONS(QLM_WIN32_SDL_MEMBER)
#undef QLM_WIN32_SDL_MEMBER
};

Win32SdlController::Win32SdlController(std::wstring library_path)
    : library_path_(std::move(library_path)) {}

Win32SdlController::~Win32SdlController() {
  if (started_) sdl_->QuitSubSystem(kSdlInitGameController);
  Unload();
}

void Win32SdlController::Load() {
  // The bare name is looked for in the program's folder, then the system's
  // (System32 and folders added with AddDllDirectory), not in the working
  // folder nor on PATH. A full path is loaded as is; its own dependencies
  // are looked for beside it, then in the same folders.
  const bool bare_name = library_path_.empty();
  const DWORD search = bare_name ? LOAD_LIBRARY_SEARCH_DEFAULT_DIRS
                                 : LOAD_LIBRARY_SEARCH_DLL_LOAD_DIR |
                                       LOAD_LIBRARY_SEARCH_DEFAULT_DIRS;
  const HMODULE module = LoadLibraryExW(
      bare_name ? L"SDL2.dll" : library_path_.c_str(), nullptr, search);
  if (module == nullptr) return;
  module_ = module;

  auto sdl = std::make_unique<SdlFunctions>();
  bool complete = true;
#define QLM_WIN32_SDL_RESOLVE(name, type)                                  \
  sdl->name = reinterpret_cast<type>(                                      \
      reinterpret_cast<void (*)()>(GetProcAddress(module, "SDL_" #name))); \
  complete = complete && sdl->name != nullptr;
  QLM_WIN32_SDL_FUNCTIONS(QLM_WIN32_SDL_RESOLVE)
#undef QLM_WIN32_SDL_RESOLVE
  if (complete) {
    sdl_ = std::move(sdl);
  } else {
    Unload();
  }
}

void Win32SdlController::Unload() {
  sdl_.reset();
  started_ = false;
  if (module_ != nullptr) FreeLibrary(static_cast<HMODULE>(module_));
  module_ = nullptr;
}

std::optional<std::uint32_t> Win32SdlController::HeldButtons() {
  if (!load_tried_) {
    load_tried_ = true;
    Load();
  }
  if (sdl_ == nullptr) return std::nullopt;
  const SdlFunctions& sdl = *sdl_;
  if (!started_) {
    // SDL would otherwise take over Ctrl+C for a quit event that this
    // program never reads.
    sdl.SetHint("SDL_NO_SIGNAL_HANDLERS", "1");
    // Buttons count whichever window has the focus: the launcher's window is
    // none of SDL's.
    sdl.SetHint("SDL_JOYSTICK_ALLOW_BACKGROUND_EVENTS", "1");
    // Read every device through the drivers that ask it for its state at
    // each update: XInput's for Xbox pads, DirectInput's for the rest. SDL's
    // USB (HIDAPI) and raw input drivers learn a state only from the reports
    // that arrive while the device is open, so a button held before the
    // read, with no report since, would count as released.
    sdl.SetHint("SDL_JOYSTICK_HIDAPI", "0");
    sdl.SetHint("SDL_JOYSTICK_RAWINPUT", "0");
    if (sdl.InitSubSystem(kSdlInitGameController) != 0) {
      // Not tried again: XInput reads what it can from now on.
      Unload();
      return std::nullopt;
    }
    started_ = true;
    // States are read directly; events nobody drains would only pile up.
    sdl.JoystickEventState(kSdlIgnore);
    sdl.GameControllerEventState(kSdlIgnore);
  }

  return sdl_read::FirstControllerButtons(sdl, kSdlControllerButtons);
}

}  // namespace qlm
