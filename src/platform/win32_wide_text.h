// The launcher holds its texts in UTF-8; Windows' wide-character calls take
// UTF-16. Invalid sequences become U+FFFD either way.
#ifndef QLM_PLATFORM_WIN32_WIDE_TEXT_H_
#define QLM_PLATFORM_WIN32_WIDE_TEXT_H_

#include <string>
#include <string_view>

namespace qlm {

std::wstring Widen(std::string_view utf8);
std::string Narrow(std::wstring_view utf16);

}  // namespace qlm

#endif  // QLM_PLATFORM_WIN32_WIDE_TEXT_H_
