/*
 * Converts text between UTF-8 and UTF-16 for Windows calls. Widen and Narrow each call the system
 * converter twice, first for the length and then to fill a string of that size. WidenForDisplay
 * instead decodes one sequence at a time, so that a byte outside UTF-8 can fall back to the ANSI
 * code page.
 */
#include "platform/win32/win32_wide_text.h"

#include <windows.h>

#include <optional>

#include "keys/utf8.h"

namespace qlm {

std::wstring Widen(std::string_view utf8) {
  // The converter reports a length of zero as an error.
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

std::wstring WidenForDisplay(std::string_view bytes) {
  std::wstring wide;
  // Enough for any input: four bytes give at most two units, shorter sequences one.
  wide.reserve(bytes.size());
  while (!bytes.empty()) {
    const std::optional<Utf8Sequence> sequence = ReadUtf8Sequence(bytes);
    if (!sequence) {
      // A byte of no sequence: the ANSI code page's character for it.
      wchar_t unit = 0;
      if (MultiByteToWideChar(CP_ACP, MB_ERR_INVALID_CHARS, bytes.data(), 1,
                              &unit, 1) != 1) {
        unit = 0xFFFD;
      }
      wide.push_back(unit);
      // Only one byte is dropped, so a valid sequence starting at the next one is still found.
      bytes.remove_prefix(1);
      continue;
    }
    if (sequence->code_point >= 0x10000) {
      // U+1F3AE leaves 0xF3AE: the upper bits 0x3C give 0xD83C, the lower ten 0x3AE give 0xDFAE.
      const char32_t offset = sequence->code_point - 0x10000;
      wide.push_back(static_cast<wchar_t>(0xD800 + (offset >> 10)));
      wide.push_back(static_cast<wchar_t>(0xDC00 + (offset & 0x3FF)));
    } else {
      wide.push_back(static_cast<wchar_t>(sequence->code_point));
    }
    bytes.remove_prefix(sequence->length);
  }
  return wide;
}

}  // namespace qlm
