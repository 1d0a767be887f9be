#include "capture/key_capture.h"

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "capture/held_keys.h"
#include "keys/key_code_display_name.h"
#include "keys/key_names.h"
#include "keys/virtual_key_name.h"

namespace qlm {
namespace {

struct NamedCode {
  std::uint8_t code;
  std::string_view name;
};

// Windows reports the mouse buttons through the same key-state query as the
// keys; a click on the capture button must not bind (or erase) anything.
constexpr std::uint8_t kMouseButtonCodes[] = {1, 2, 4, 5, 6};

// Keys named by capture itself rather than by the layout, so that they bind
// the keycode the game receives from them, under the key name table's name
// for it: the layout calls Backspace "Backspace", which the table spells
// "Backpace", names the keypad's divide key "/" like the main slash key, and
// gives the others names the table lacks ("Left Windows", "Prnt Scrn") or
// none at all. Each name here converts to a keycode and back.
constexpr NamedCode kCaptureNames[] = {
    {8, "Backpace"},
    {41, "Select"},
    {43, "Execute"},
    {44, "PrintScreen"},
    {47, "Help"},
    {91, "LGui"},
    {92, "RGui"},
    {95, "Sleep"},
    // The keypad's separator key is the keypad comma of Brazilian keyboards.
    {108, "Num ,"},
    {111, "NumPadDivide"},
    // The browser, volume, media and launch keys, as SDL2 names them.
    {166, "AcBack"},
    {167, "AcForward"},
    {168, "AcRefresh"},
    {169, "AcStop"},
    {170, "AcSearch"},
    {171, "AcBookmarks"},
    {172, "AcHome"},
    {173, "Mute"},
    {174, "VolumeDown"},
    {175, "VolumeUp"},
    {176, "AudioNext"},
    {177, "AudioPrev"},
    {178, "AudioStop"},
    {179, "AudioPlay"},
    {180, "Mail"},
    {181, "MediaSelect"},
    {182, "Computer"},
    {183, "Calculator"},
    {247, "CrSel"},
    {248, "ExSel"},
};
// The layout names both Enter keys "Enter".
constexpr std::string_view kKeypadEnterName = "NumPadEnter";

// Left and right Shift, Ctrl and Alt override any other key held; among
// them the later row wins.
constexpr NamedCode kModifierNames[] = {
    {160, "LShift"}, {161, "RShift"}, {162, "LCtrl"},
    {163, "RCtrl"},  {164, "LAlt"},   {165, "RAlt"},
};

bool IsMouseButton(std::uint8_t code) {
  return std::ranges::find(kMouseButtonCodes, code) !=
         std::ranges::end(kMouseButtonCodes);
}

// The name a held key binds under. When both Enter keys are held the
// keypad's wins, the way a higher code would.
std::string NameOfHeldKey(std::uint8_t code, const HeldKeys& held) {
  if (code == kEnterCode && held.IsKeypadEnterHeld()) {
    return std::string(kKeypadEnterName);
  }
  for (const NamedCode& own : kCaptureNames) {
    if (own.code == code) return std::string(own.name);
  }
  return VirtualKeyName(code);
}

}  // namespace

std::optional<KeyCapture> DecideKeyCapture(const HeldKeys& held) {
  std::optional<std::uint8_t> winner;
  for (int code = 255; code >= 0; --code) {
    const auto vk = static_cast<std::uint8_t>(code);
    if (held.IsHeld(vk) && !IsMouseButton(vk)) {
      winner = vk;
      break;
    }
  }
  if (!winner) return std::nullopt;
  std::optional<std::string_view> modifier;
  for (const NamedCode& row : kModifierNames) {
    if (held.IsHeld(row.code)) modifier = row.name;
  }
  if (modifier) {
    return KeyCapture{std::string(*modifier), KeyNameToCode(*modifier)};
  }
  // The game's keycode of a character key is the character's code point,
  // whichever key of whichever layout makes it.
  if (const char32_t character = held.CharacterOf(*winner); character != 0) {
    std::string keycode = std::to_string(static_cast<std::uint32_t>(character));
    return KeyCapture{KeyCodeDisplayName(keycode), std::move(keycode)};
  }
  std::string name = NameOfHeldKey(*winner, held);
  // A key the game could not be given gets no keycode: the capture is
  // refused, and the slot keeps its binding.
  std::string keycode = KeyNameToCode(name);
  return KeyCapture{std::move(name), std::move(keycode)};
}

}  // namespace qlm
