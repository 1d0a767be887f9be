// The keys held down on Windows, whichever window has the focus, as the game
// would see them: virtual-key codes, each key that types a character with
// that character in the keyboard layout of the window the player is typing
// in.
#ifndef QLM_PLATFORM_WIN32_KEYBOARD_STATE_H_
#define QLM_PLATFORM_WIN32_KEYBOARD_STATE_H_

#include <cstdint>
#include <functional>
#include <memory>

#include "capture/held_keys.h"
#include "launcher/launcher_services.h"

namespace qlm {

// Which of the two Enter keys were last seen down, as far as the keyboard's
// own reports tell (Windows' key-state query gives both the code 13).
struct EnterKeysSeen {
  bool main = false;
  bool keypad = false;
};

// The held keys, from:
//   - `is_down(code)`: whether the key with virtual-key code `code` is down
//     now; asked for the codes 1 to 254, the mouse buttons (1, 2, 4, 5, 6)
//     excepted;
//   - `character_of(code)`: what MapVirtualKeyExW(code, MAPVK_VK_TO_CHAR)
//     answers in the layout that counts: the character the key types
//     without modifiers (an upper-case letter for a letter key), the high
//     bit set for a dead key, 0 for a key that types nothing;
//   - `enter`: which Enter keys were seen down. A held code 13 is the
//     keypad's Enter when only that one was seen, both when both were, and
//     the main Enter otherwise.
// The digit row gives its digits whatever the layout (the game reads it so),
// and a dead key its accent. The space bar, the keypad and keys whose
// character is a control character get no character: the game knows them by
// their code.
HeldKeys DecideHeldKeys(
    const std::function<bool(std::uint8_t)>& is_down,
    const std::function<std::uint32_t(std::uint8_t)>& character_of,
    EnterKeysSeen enter);

// The keys held now, read with GetAsyncKeyState (only keys down at the
// moment count, not the "pressed since the last query" bit, which another
// program's queries consume). Characters come from the layout of the
// foreground window's thread.
//
// The keypad's Enter is told apart through raw keyboard input, which the
// first Held() call registers for the process, with a hidden message-only
// window of the calling thread as its target; the input arrives while the
// thread processes messages, and Held() also takes what is waiting. Until
// then, or where raw input is not available, or for an Enter held since
// before the first call, a held Enter reads as the main one. Raw keyboard
// input goes to one window per process: a window of the program that
// registers it too takes it away from this one. Use an object on one thread
// only.
class Win32KeyboardState : public KeyboardState {
 public:
  Win32KeyboardState();
  ~Win32KeyboardState() override;
  Win32KeyboardState(const Win32KeyboardState&) = delete;
  Win32KeyboardState& operator=(const Win32KeyboardState&) = delete;

  HeldKeys Held() override;

 private:
  class EnterTracker;
  std::unique_ptr<EnterTracker> enter_tracker_;
  bool tracker_started_ = false;
};

}  // namespace qlm

#endif  // QLM_PLATFORM_WIN32_KEYBOARD_STATE_H_
