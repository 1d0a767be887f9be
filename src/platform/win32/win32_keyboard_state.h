// The keys held down on Windows, whichever window has the focus, as the game
// would see them: virtual-key codes, each key that types a character with
// that character in the keyboard layout of the window the player is typing
// in.
#ifndef QLM_PLATFORM_WIN32_WIN32_KEYBOARD_STATE_H_
#define QLM_PLATFORM_WIN32_WIN32_KEYBOARD_STATE_H_

#include <cstdint>
#include <functional>
#include <memory>

#include "capture/held_keys.h"
#include "capture/key_press_log.h"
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

// The Enter keys for a capture from what raw input saw: while Enter is held,
// the keys `seen` down; for an Enter tapped and released since the arming,
// the one that went down last (`last_was_keypad`).
EnterKeysSeen EnterKeysForCapture(bool enter_held, EnterKeysSeen seen,
                                  bool last_was_keypad);

// The side-specific virtual-key code of a raw keyboard report's key, as
// GetAsyncKeyState numbers the keys: raw input reports both Shift keys as
// VK_SHIFT (told apart by scan code) and both Ctrl and Alt keys as VK_CONTROL
// and VK_MENU (told apart by the E0 prefix). Other codes as they come; 0 for
// a report without a key (code 255, a prefix's fake key).
std::uint8_t RawReportKeyCode(std::uint16_t vkey, std::uint16_t make_code,
                              bool e0_prefix);

// The keys that count for a keyboard capture (KeyPressLog), read with
// GetAsyncKeyState for the keys down and through raw keyboard input, which
// the object registers for the process when it is made, for the presses
// and releases between the arming and the tick, whichever window has the
// focus. Raw input arrives on a hidden message-only window of the thread
// that made the object, while that thread processes messages; Arm() and
// Take() also take what is waiting. Raw input also tells the keypad's Enter
// from the main one, from the first capture on. Where the system refuses
// raw input, the key-state query's "pressed since the last query" bit, read
// at the arming and at the tick, stands in for the presses (other
// programs' queries may take it, and a held key's repeats set it), and a
// held Enter reads as the main one. Raw keyboard input goes to one window
// per process: a window of the program that registers it too takes it away
// from this one. Characters come from the layout of the foreground window's
// thread. Use an object on one thread only.
class Win32KeyboardState : public KeyboardState {
 public:
  // `raw_input` false: raw keyboard input is not registered, as where the
  // system refuses it.
  explicit Win32KeyboardState(bool raw_input = true);
  ~Win32KeyboardState() override;
  Win32KeyboardState(const Win32KeyboardState&) = delete;
  Win32KeyboardState& operator=(const Win32KeyboardState&) = delete;

  void Arm(int slot) override;
  HeldKeys Take(int slot) override;
  void Disarm(int slot) override;

  // Whether raw keyboard input reaches the object.
  bool raw_input() const { return raw_keys_ != nullptr; }

 private:
  class RawKeys;
  // Takes the presses waiting: raw input's, or else the key-state bits.
  void CatchUp();

  KeyPressLog log_;
  std::unique_ptr<RawKeys> raw_keys_;
};

}  // namespace qlm

#endif  // QLM_PLATFORM_WIN32_WIN32_KEYBOARD_STATE_H_
