/*
 * Writes a code point as UTF-8 bytes and reads one such sequence back. Both work in steps of six
 * bits per continuation byte; the reader first settles the length and the allowed second byte from
 * the lead byte, then checks and gathers the rest. Neither keeps any state between calls.
 */
#include "keys/utf8.h"

#include <cstdint>

namespace qlm {

void AppendUtf8(char32_t code_point, std::string& out) {
  if (code_point < 0x80) {
    out += static_cast<char>(code_point);
  } else if (code_point < 0x800) {
    out += static_cast<char>(0xC0 | (code_point >> 6));
    out += static_cast<char>(0x80 | (code_point & 0x3F));
  } else if (code_point < 0x10000) {
    // For U+20AC the three bytes are E2, 82 and AC.
    out += static_cast<char>(0xE0 | (code_point >> 12));
    out += static_cast<char>(0x80 | ((code_point >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (code_point & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (code_point >> 18));
    out += static_cast<char>(0x80 | ((code_point >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((code_point >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (code_point & 0x3F));
  }
}

std::optional<Utf8Sequence> ReadUtf8Sequence(std::string_view text) {
  if (text.empty()) return std::nullopt;
  const auto byte_at = [&](std::size_t i) {
    // char may be signed, which would make bytes from 80 up negative and break the range tests
    // below.
    return static_cast<std::uint8_t>(text[i]);
  };
  const std::uint8_t lead = byte_at(0);
  if (lead < 0x80) return Utf8Sequence{lead, 1};
  std::size_t length;
  std::uint8_t second_min = 0x80;
  std::uint8_t second_max = 0xBF;
  char32_t code_point;
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
    code_point = lead & 0x1F;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    code_point = lead & 0x0F;
    if (lead == 0xE0) second_min = 0xA0;  // below: overlong
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    code_point = lead & 0x07;
    if (lead == 0xF0) second_min = 0x90;  // below: overlong
    if (lead == 0xF4) second_max = 0x8F;  // above: beyond U+10FFFF
  } else {
    return std::nullopt;  // a continuation byte, C0, C1 or F5-FF
  }
  // Has to come before the loop, which reads up to length bytes.
  if (text.size() < length) return std::nullopt;
  for (std::size_t i = 1; i < length; ++i) {
    const std::uint8_t byte = byte_at(i);
    // Only the second byte can have a narrowed range, such as A0 to BF after E0.
    const std::uint8_t min = i == 1 ? second_min : 0x80;
    const std::uint8_t max = i == 1 ? second_max : 0xBF;
    if (byte < min || byte > max) return std::nullopt;
    code_point = (code_point << 6) | (byte & 0x3F);
  }
  return Utf8Sequence{code_point, length};
}

}  // namespace qlm
