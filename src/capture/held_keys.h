// The keys held down at one moment, as Windows virtual-key codes (0 to 255),
// plus what those codes cannot tell:
//   - whether a held Enter is the keypad's, since Windows gives both Enter
//     keys the code 13;
//   - for a key that types a character, which character: the game names such
//     a key by the character it makes in the active keyboard layout, which the
//     code alone does not give (the code 186 is ";" on a US keyboard and "ü"
//     on a German one).
#ifndef QLM_CAPTURE_HELD_KEYS_H_
#define QLM_CAPTURE_HELD_KEYS_H_

#include <array>
#include <bitset>
#include <cstdint>

namespace qlm {

inline constexpr std::uint8_t kEnterCode = 13;

class HeldKeys {
 public:
  // Marks the key with virtual-key code `code` as held; 13 is the main Enter.
  // `character` is the Unicode code point, in lower case, of the character
  // the key types without modifiers in the active layout, or 0 for a key the
  // game knows by its code alone (Enter, F5, a keypad key). When two held
  // keys share a code, the character of the later one counts.
  void Press(std::uint8_t code, char32_t character = 0);
  // Marks the keypad's Enter as held.
  void PressKeypadEnter();

  // Whether a key with code `code` is held; for 13, either Enter key.
  bool IsHeld(std::uint8_t code) const;
  bool IsKeypadEnterHeld() const { return keypad_enter_; }
  bool IsEmpty() const { return codes_.none() && !keypad_enter_; }
  // The character given with the held key of code `code`; 0 when none was
  // given or the key is not held.
  char32_t CharacterOf(std::uint8_t code) const { return characters_[code]; }

  bool operator==(const HeldKeys&) const = default;

 private:
  std::bitset<256> codes_;  // the main Enter only at code 13
  std::array<char32_t, 256> characters_{};
  bool keypad_enter_ = false;
};

}  // namespace qlm

#endif  // QLM_CAPTURE_HELD_KEYS_H_
