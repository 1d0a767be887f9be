// The buttons held on the first game controller on Windows: through SDL2
// when an SDL2.dll is there, else through XInput.
#ifndef QLM_PLATFORM_WIN32_WIN32_CONTROLLER_H_
#define QLM_PLATFORM_WIN32_WIN32_CONTROLLER_H_

#include <cstdint>
#include <string>

#include "launcher/launcher_services.h"
#include "platform/win32/win32_sdl_controller.h"

namespace qlm {

// The game's button bits for XInput's button word (XINPUT_GAMEPAD.wButtons):
// A 0, B 1, X 2, Y 3, Back 4, Guide 5, Start 6, left stick 7, right stick 8,
// left shoulder 9, right shoulder 10, D-pad up 11, down 12, left 13,
// right 14. Guide is bit 0x0400 of the word, which only the unnamed export
// of xinput1_4.dll (ordinal 100, "XInputGetStateEx") sets.
std::uint32_t GameButtonsOfXInput(std::uint16_t xinput_buttons);

// The first controller SDL2 sees (see Win32SdlController: SDL2.dll from the
// program's folder or the system's, loaded and started by the first
// HeldButtons() call), which may be one that XInput does not drive, an
// older DirectInput joystick say. Failing that (no usable SDL2.dll, or no
// device in SDL's sight), the first connected XInput pad of the four (user
// indexes 0 to 3). XInput is loaded by the first call that asks it:
// xinput1_4.dll, or failing it xinput9_1_0.dll. The state is read with
// xinput1_4's ordinal 100, which also reports Guide, when the DLL has it,
// and otherwise with XInputGetState, which never reports Guide. Without a
// controller the buttons are 0.
class XInputController : public ControllerState {
 public:
  XInputController() = default;
  // Loads SDL2 from `sdl_library_path`, a full path, rather than by name.
  explicit XInputController(std::wstring sdl_library_path);
  ~XInputController() override;
  XInputController(const XInputController&) = delete;
  XInputController& operator=(const XInputController&) = delete;

  std::uint32_t HeldButtons() override;

 private:
  std::uint32_t XInputButtons();

  Win32SdlController sdl_;
  bool loaded_ = false;
  void* module_ = nullptr;         // HMODULE
  void (*get_state_)() = nullptr;  // the state reader, see the .cc
};

}  // namespace qlm

#endif  // QLM_PLATFORM_WIN32_WIN32_CONTROLLER_H_
