#include "platform/win32/win32_controller.h"

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>
// After windows.h, whose types it uses.
#include <xinput.h>

#include <cstdint>
#include <optional>
#include <string>
#include <utility>

#include "platform/win32/win32_system_library.h"

namespace qlm {
namespace {

struct ButtonBit {
  std::uint16_t xinput;
  int game;
};

// The Guide button's bit in the state that ordinal 100 fills.
constexpr std::uint16_t kGuideButton = 0x0400;

constexpr ButtonBit kButtonBits[] = {
    {XINPUT_GAMEPAD_A, 0},
    {XINPUT_GAMEPAD_B, 1},
    {XINPUT_GAMEPAD_X, 2},
    {XINPUT_GAMEPAD_Y, 3},
    {XINPUT_GAMEPAD_BACK, 4},
    {kGuideButton, 5},
    {XINPUT_GAMEPAD_START, 6},
    {XINPUT_GAMEPAD_LEFT_THUMB, 7},
    {XINPUT_GAMEPAD_RIGHT_THUMB, 8},
    {XINPUT_GAMEPAD_LEFT_SHOULDER, 9},
    {XINPUT_GAMEPAD_RIGHT_SHOULDER, 10},
    {XINPUT_GAMEPAD_DPAD_UP, 11},
    {XINPUT_GAMEPAD_DPAD_DOWN, 12},
    {XINPUT_GAMEPAD_DPAD_LEFT, 13},
    {XINPUT_GAMEPAD_DPAD_RIGHT, 14},
};

// What ordinal 100 writes: XInputGetState's state and four more bytes, so
// the buffer is that much larger for both functions.
struct ExtendedState {
  XINPUT_STATE state;
  DWORD reserved;
};

constexpr WORD kGetStateExOrdinal = 100;

// XInputGetState's signature, which ordinal 100 shares.
using GetState = DWORD(WINAPI*)(DWORD user, void* state);

}  // namespace

std::uint32_t GameButtonsOfXInput(std::uint16_t xinput_buttons) {
  std::uint32_t buttons = 0;
  for (const ButtonBit& bit : kButtonBits) {
    if ((xinput_buttons & bit.xinput) != 0) buttons |= 1u << bit.game;
  }
  return buttons;
}

XInputController::XInputController(std::wstring sdl_library_path)
    : sdl_(std::move(sdl_library_path)) {}

XInputController::~XInputController() {
  if (module_ != nullptr) FreeLibrary(static_cast<HMODULE>(module_));
}

std::uint32_t XInputController::HeldButtons() {
  if (const std::optional<std::uint32_t> held = sdl_.HeldButtons()) {
    return *held;
  }
  return XInputButtons();
}

std::uint32_t XInputController::XInputButtons() {
  if (!loaded_) {
    loaded_ = true;
    for (const wchar_t* name : {L"xinput1_4.dll", L"xinput9_1_0.dll"}) {
      // XInput comes with the system: no copy in the working folder is run
      // in its place.
      const HMODULE module = LoadSystemLibrary(name);
      if (module == nullptr) continue;
      FARPROC function =
          GetProcAddress(module, MAKEINTRESOURCEA(kGetStateExOrdinal));
      if (function == nullptr)
        function = GetProcAddress(module, "XInputGetState");
      if (function == nullptr) {
        FreeLibrary(module);
        continue;
      }
      module_ = module;
      get_state_ = reinterpret_cast<void (*)()>(function);
      break;
    }
  }
  if (get_state_ == nullptr) return 0;
  const auto get_state = reinterpret_cast<GetState>(get_state_);
  for (DWORD user = 0; user < XUSER_MAX_COUNT; ++user) {
    ExtendedState state{};
    if (get_state(user, &state) == ERROR_SUCCESS) {
      return GameButtonsOfXInput(state.state.Gamepad.wButtons);
    }
  }
  return 0;
}

}  // namespace qlm
