#include "settings/text_encoding.h"

#include <cstdint>
#include <stdexcept>

#include "keys/utf8.h"

namespace qlm {
namespace {

constexpr char32_t kHighSurrogateFirst = 0xD800;
constexpr char32_t kLowSurrogateFirst = 0xDC00;
constexpr char32_t kLowSurrogateLast = 0xDFFF;

bool IsHighSurrogate(char32_t unit) {
  return unit >= kHighSurrogateFirst && unit < kLowSurrogateFirst;
}

bool IsLowSurrogate(char32_t unit) {
  return unit >= kLowSurrogateFirst && unit <= kLowSurrogateLast;
}

// True for little-endian; refuses kBytes, which names no byte order.
bool LowByteFirst(TextEncoding order) {
  switch (order) {
    case TextEncoding::kUtf16Le:
      return true;
    case TextEncoding::kUtf16Be:
      return false;
    case TextEncoding::kBytes:
      break;
  }
  throw std::invalid_argument("UTF-16 conversion needs a byte order");
}

std::uint8_t Byte(char c) { return static_cast<std::uint8_t>(c); }

void AppendUnit(char32_t unit, bool low_byte_first, std::string& out) {
  const char high = static_cast<char>(unit >> 8);
  const char low = static_cast<char>(unit & 0xFF);
  out += low_byte_first ? low : high;
  out += low_byte_first ? high : low;
}

}  // namespace

TextEncoding DetectEncoding(std::string_view head) {
  if (head.starts_with(kUtf16LeBom)) return TextEncoding::kUtf16Le;
  if (head.starts_with(kUtf16BeBom)) return TextEncoding::kUtf16Be;
  return TextEncoding::kBytes;
}

std::optional<std::string> DecodeUtf16(std::string_view bytes,
                                       TextEncoding order) {
  const bool low_byte_first = LowByteFirst(order);
  if (bytes.size() % 2 != 0) return std::nullopt;
  const std::size_t unit_count = bytes.size() / 2;
  const auto unit_at = [&](std::size_t i) -> char32_t {
    const char32_t first = Byte(bytes[2 * i]);
    const char32_t second = Byte(bytes[2 * i + 1]);
    return low_byte_first ? ((second << 8) | first) : ((first << 8) | second);
  };
  std::string text;
  // Settings text is mostly ASCII: one byte of UTF-8 per code unit.
  text.reserve(unit_count);
  for (std::size_t i = 0; i < unit_count; ++i) {
    const char32_t unit = unit_at(i);
    if (IsHighSurrogate(unit) && i + 1 < unit_count &&
        IsLowSurrogate(unit_at(i + 1))) {
      const char32_t low = unit_at(++i);
      AppendUtf8(0x10000 + ((unit - kHighSurrogateFirst) << 10) +
                     (low - kLowSurrogateFirst),
                 text);
    } else {
      AppendUtf8(unit, text);
    }
  }
  return text;
}

std::optional<std::string> EncodeUtf16(std::string_view utf8,
                                       TextEncoding order) {
  const bool low_byte_first = LowByteFirst(order);
  std::string bytes;
  bytes.reserve(2 * utf8.size());
  while (!utf8.empty()) {
    const std::optional<Utf8Sequence> sequence = ReadUtf8Sequence(utf8);
    if (!sequence) return std::nullopt;
    const char32_t code_point = sequence->code_point;
    if (code_point < 0x10000) {
      // A surrogate here stands for itself: it was a lone code unit when
      // the text was decoded, or one half of a pair split by a decoder that
      // wrote the halves one by one; either way the unit goes back as is.
      AppendUnit(code_point, low_byte_first, bytes);
    } else {
      const char32_t offset = code_point - 0x10000;
      AppendUnit(kHighSurrogateFirst + (offset >> 10), low_byte_first, bytes);
      AppendUnit(kLowSurrogateFirst + (offset & 0x3FF), low_byte_first, bytes);
    }
    utf8.remove_prefix(sequence->length);
  }
  return bytes;
}

Utf16File DecodeUtf16File(std::string_view bytes) {
  Utf16File file{DetectEncoding(bytes), {}, {}};
  bytes.remove_prefix(kUtf16LeBom.size());
  if (bytes.size() % 2 != 0) {
    file.stray_byte.push_back(bytes.back());
    bytes.remove_suffix(1);
  }
  file.text = *DecodeUtf16(bytes, file.encoding);  // even: always decodes
  return file;
}

std::optional<std::string> EncodeUtf16File(std::string_view text,
                                           TextEncoding encoding,
                                           std::string_view stray_byte) {
  const auto units = EncodeUtf16(text, encoding);
  if (!units) return std::nullopt;
  const std::string_view mark =
      encoding == TextEncoding::kUtf16Le ? kUtf16LeBom : kUtf16BeBom;
  std::string bytes;
  bytes.reserve(mark.size() + units->size() + stray_byte.size());
  bytes.append(mark.data(), mark.size());
  bytes.append(*units);
  bytes.append(stray_byte.data(), stray_byte.size());
  return bytes;
}

}  // namespace qlm
