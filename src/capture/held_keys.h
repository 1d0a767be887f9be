// The keys held down at one moment, as Windows virtual-key codes (0 to 255),
// plus the one fact those codes cannot tell: whether a held Enter is the
// keypad's, since Windows gives both Enter keys the code 13.
#ifndef QLM_CAPTURE_HELD_KEYS_H_
#define QLM_CAPTURE_HELD_KEYS_H_

#include <bitset>
#include <cstdint>

namespace qlm {

inline constexpr std::uint8_t kEnterCode = 13;

class HeldKeys {
 public:
  // Marks the key with virtual-key code `code` as held; 13 is the main Enter.
  void Press(std::uint8_t code);
  // Marks the keypad's Enter as held.
  void PressKeypadEnter();

  // Whether a key with code `code` is held; for 13, either Enter key.
  bool IsHeld(std::uint8_t code) const;
  bool IsKeypadEnterHeld() const { return keypad_enter_; }
  bool IsEmpty() const { return codes_.none() && !keypad_enter_; }

  bool operator==(const HeldKeys&) const = default;

 private:
  std::bitset<256> codes_;  // the main Enter only at code 13
  bool keypad_enter_ = false;
};

}  // namespace qlm

#endif  // QLM_CAPTURE_HELD_KEYS_H_
