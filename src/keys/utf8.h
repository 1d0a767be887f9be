// The UTF-8 form of one code point, shared by the text the window shows and
// the conversion of UTF-16 settings files. Pure function.
#ifndef QLM_KEYS_UTF8_H_
#define QLM_KEYS_UTF8_H_

#include <string>

namespace qlm {

// Appends the one to four bytes of `code_point` in UTF-8 to `out`. A
// surrogate (D800 to DFFF) is not refused but gets the three-byte form of its
// value (ED A0 80 to ED BF BF), as WTF-8 does: the UTF-16 conversion keeps
// an unpaired surrogate that way so that it converts back unchanged. Callers
// pass nothing above U+10FFFF, which has no UTF-8 form.
void AppendUtf8(char32_t code_point, std::string& out);

}  // namespace qlm

#endif  // QLM_KEYS_UTF8_H_
