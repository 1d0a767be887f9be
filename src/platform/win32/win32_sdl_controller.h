// The buttons held on the first controller that SDL2 sees on Windows, when
// an SDL2.dll is there to read it. SDL drives DirectInput joysticks and game
// pads as well as XInput's, so it sees controllers that XInput alone never
// does, and it knows the button layout of many of them.
#ifndef QLM_PLATFORM_WIN32_WIN32_SDL_CONTROLLER_H_
#define QLM_PLATFORM_WIN32_WIN32_SDL_CONTROLLER_H_

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace qlm {

struct SdlFunctions;  // SDL2's functions, resolved from the loaded DLL

class Win32SdlController {
 public:
  // Without `library_path`, the first read loads SDL2.dll from the
  // program's folder or the system's DLL folders, never from the working
  // folder: whoever can leave a file there, in a download folder say, would
  // otherwise have it run inside this program. With it, the read loads that
  // file instead, which must be a full path.
  explicit Win32SdlController(std::wstring library_path = {});
  ~Win32SdlController();  // shuts down what the first read started
  Win32SdlController(const Win32SdlController&) = delete;
  Win32SdlController& operator=(const Win32SdlController&) = delete;

  // The buttons held now, bit k while button k is held: on the first device
  // that SDL knows as a game controller, by SDL's game controller numbers
  // (A 0 ... D-pad right 14, then the extra buttons to 20), which are the
  // game's; else on the first joystick, by its raw button numbers. Nothing
  // when SDL2 is missing, lacks one of the functions read, fails to start,
  // or sees no device it can open. The first call loads and starts SDL, and
  // each call looks again for devices plugged in or out since the last one;
  // the device is opened for the read only, and nothing polls between reads.
  std::optional<std::uint32_t> HeldButtons();

 private:
  void Load();
  void Unload();

  std::wstring library_path_;
  bool load_tried_ = false;
  void* module_ = nullptr;  // HMODULE
  std::unique_ptr<SdlFunctions> sdl_;
  bool started_ = false;  // SDL's controller support is running
};

}  // namespace qlm

#endif  // QLM_PLATFORM_WIN32_WIN32_SDL_CONTROLLER_H_
