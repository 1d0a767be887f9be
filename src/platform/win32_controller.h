// The buttons held on the first game controller on Windows, through XInput.
#ifndef QLM_PLATFORM_WIN32_CONTROLLER_H_
#define QLM_PLATFORM_WIN32_CONTROLLER_H_

#include <cstdint>

#include "launcher/launcher_services.h"

namespace qlm {

// The game's button bits for XInput's button word (XINPUT_GAMEPAD.wButtons):
// A 0, B 1, X 2, Y 3, Back 4, Guide 5, Start 6, left stick 7, right stick 8,
// left shoulder 9, right shoulder 10, D-pad up 11, down 12, left 13,
// right 14. Guide is bit 0x0400 of the word, which only the unnamed export
// of xinput1_4.dll (ordinal 100, "XInputGetStateEx") sets.
std::uint32_t GameButtonsOfXInput(std::uint16_t xinput_buttons);

// The first connected XInput pad of the four (user indexes 0 to 3). XInput
// is loaded by the first HeldButtons() call: xinput1_4.dll, or failing it
// xinput9_1_0.dll. The state is read with xinput1_4's ordinal 100, which
// also reports Guide, when the DLL has it, and otherwise with
// XInputGetState, which never reports Guide. Without XInput or a pad the
// buttons are 0. Controllers that XInput does not drive (older DirectInput
// joysticks) are not seen.
class XInputController : public ControllerState {
 public:
  XInputController() = default;
  ~XInputController() override;
  XInputController(const XInputController&) = delete;
  XInputController& operator=(const XInputController&) = delete;

  std::uint32_t HeldButtons() override;

 private:
  bool loaded_ = false;
  void* module_ = nullptr;         // HMODULE
  void (*get_state_)() = nullptr;  // the state reader, see the .cc
};

}  // namespace qlm

#endif  // QLM_PLATFORM_WIN32_CONTROLLER_H_
