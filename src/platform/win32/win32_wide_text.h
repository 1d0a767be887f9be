// The launcher holds its texts in UTF-8; Windows' wide-character calls take
// UTF-16. Invalid sequences become U+FFFD either way.
#ifndef QLM_PLATFORM_WIN32_WIN32_WIDE_TEXT_H_
#define QLM_PLATFORM_WIN32_WIN32_WIDE_TEXT_H_

#include <string>
#include <string_view>

namespace qlm {

std::wstring Widen(std::string_view utf8);
std::string Narrow(std::wstring_view utf16);

// `bytes` as a control shows them, one character for each the bytes stand
// for: UTF-8 sequences as their characters, the three bytes that stand for a
// lone surrogate (as a UTF-16 file's surrogate is read) as that surrogate,
// and every byte of no such sequence (an ANSI file's text) as the character
// it is in the system's ANSI code page, or U+FFFD where that has none. For
// showing only: text read back from a control is not these bytes.
std::wstring WidenForDisplay(std::string_view bytes);

}  // namespace qlm

#endif  // QLM_PLATFORM_WIN32_WIN32_WIDE_TEXT_H_
