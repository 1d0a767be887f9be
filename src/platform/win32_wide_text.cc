/*
 * Converts text between UTF-8 and UTF-16. Widen and Narrow leave the decoding to Windows and call
 * it twice, once to measure and once to fill a string of that size. WidenForDisplay decodes by
 * hand through SequenceAt, so that a byte starting no valid sequence can be read alone in the
 * system's ANSI code page.
 */
#include "platform/win32_wide_text.h"

#include <windows.h>

namespace qlm {

std::wstring Widen(std::string_view utf8) {
  // Windows treats a zero length as an error, so empty text returns before the call.
  if (utf8.empty()) return {};
  const int size = static_cast<int>(utf8.size());
  const int length =
      MultiByteToWideChar(CP_UTF8, 0, utf8.data(), size, nullptr, 0);
  std::wstring wide(static_cast<std::size_t>(length), L'\0');
  MultiByteToWideChar(CP_UTF8, 0, utf8.data(), size, wide.data(), length);
  return wide;
}

std::string Narrow(std::wstring_view utf16) {
  if (utf16.empty()) return {};
  const int size = static_cast<int>(utf16.size());
  const int length = WideCharToMultiByte(CP_UTF8, 0, utf16.data(), size,
                                         nullptr, 0, nullptr, nullptr);
  std::string narrow(static_cast<std::size_t>(length), '\0');
  WideCharToMultiByte(CP_UTF8, 0, utf16.data(), size, narrow.data(), length,
                      nullptr, nullptr);
  return narrow;
}

namespace {

bool IsContinuation(unsigned char byte) { return (byte & 0xC0) == 0x80; }

// The length of the UTF-8 (or WTF-8, surrogates allowed) sequence at the
// start of `bytes`, and its code point; 0 when none starts there.
std::size_t SequenceAt(std::string_view bytes, char32_t& code_point) {
  const auto byte = [&](std::size_t i) {
    return static_cast<unsigned char>(bytes[i]);
  };
  const unsigned char lead = byte(0);
  if (lead < 0x80) {
    code_point = lead;
    return 1;
  }
  std::size_t length = 0;
  unsigned char low = 0x80, high = 0xBF;  // bounds of the second byte
  // C0 and C1 could only start overlong forms of ASCII, so they match no branch.
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
    code_point = lead & 0x1F;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    code_point = lead & 0x0F;
    // A second byte below A0 would make an overlong form of a value under U+0800.
    if (lead == 0xE0) low = 0xA0;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    code_point = lead & 0x07;
    if (lead == 0xF0) low = 0x90;
    if (lead == 0xF4) high = 0x8F;
  } else {
    return 0;
  }
  // The size check comes first: it keeps byte(1) and the loop inside a text cut off mid-sequence.
  if (bytes.size() < length || byte(1) < low || byte(1) > high) return 0;
  for (std::size_t i = 1; i < length; ++i) {
    if (!IsContinuation(byte(i))) return 0;
    code_point = (code_point << 6) | (byte(i) & 0x3F);
  }
  return length;
}

}  // namespace

std::wstring WidenForDisplay(std::string_view bytes) {
  std::wstring wide;
  // Enough for any input, as no sequence gives more units than it has bytes.
  wide.reserve(bytes.size());
  while (!bytes.empty()) {
    char32_t code_point = 0;
    std::size_t length = SequenceAt(bytes, code_point);
    if (length == 0) {
      wchar_t unit = 0;
      if (MultiByteToWideChar(CP_ACP, MB_ERR_INVALID_CHARS, bytes.data(), 1,
                              &unit, 1) != 1) {
        unit = 0xFFFD;
      }
      wide.push_back(unit);
      length = 1;
    } else if (code_point >= 0x10000) {
      // A surrogate pair: U+1F600 leaves offset 0xF600, which gives D83D and DE00.
      const char32_t offset = code_point - 0x10000;
      wide.push_back(static_cast<wchar_t>(0xD800 + (offset >> 10)));
      wide.push_back(static_cast<wchar_t>(0xDC00 + (offset & 0x3FF)));
    } else {
      wide.push_back(static_cast<wchar_t>(code_point));
    }
    bytes.remove_prefix(length);
  }
  return wide;
}

}  // namespace qlm
