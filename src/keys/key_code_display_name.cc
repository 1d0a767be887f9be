#include "keys/key_code_display_name.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "keys/key_names.h"
#include "keys/utf8.h"

namespace qlm {
namespace {

constexpr std::uint32_t kLastCodePoint = 0x10FFFF;

// The number `text` spells in the form the launcher writes keycodes in, if
// it is one and not above the last code point.
std::optional<std::uint32_t> CanonicalNumber(std::string_view text) {
  if (text.empty() || (text.size() > 1 && text.front() == '0')) {
    return std::nullopt;
  }
  std::uint32_t value = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
    value = value * 10 + static_cast<std::uint32_t>(c - '0');
    if (value > kLastCodePoint) return std::nullopt;
  }
  return value;
}

// Characters that draw nothing a player could recognise, or are no
// characters at all.
bool IsShowable(std::uint32_t code_point) {
  const bool control =
      code_point < 0x20 || (code_point >= 0x7F && code_point <= 0x9F);
  const bool surrogate = code_point >= 0xD800 && code_point <= 0xDFFF;
  return !control && !surrogate;
}

}  // namespace

std::string KeyCodeDisplayName(std::string_view keycode) {
  if (std::string name = KeyCodeToName(keycode); !name.empty()) return name;
  const std::optional<std::uint32_t> code_point = CanonicalNumber(keycode);
  if (!code_point || !IsShowable(*code_point)) return std::string();
  std::string shown;
  AppendUtf8(*code_point, shown);
  return shown;
}

}  // namespace qlm
