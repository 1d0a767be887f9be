// The UTF-8 form of one code point, both ways, shared by the text the window
// shows and the conversion of UTF-16 settings files. Pure functions.
#ifndef QLM_KEYS_UTF8_H_
#define QLM_KEYS_UTF8_H_

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace qlm {

// Appends the one to four bytes of `code_point` in UTF-8 to `out`. A
// surrogate (D800 to DFFF) is not refused but gets the three-byte form of its
// value (ED A0 80 to ED BF BF), as WTF-8 does: the UTF-16 conversion keeps
// an unpaired surrogate that way so that it converts back unchanged. Callers
// pass nothing above U+10FFFF, which has no UTF-8 form.
void AppendUtf8(char32_t code_point, std::string& out);

// One sequence read back: the code point and how many bytes it took.
struct Utf8Sequence {
  char32_t code_point;
  std::size_t length;
};

// The sequence at the start of `text`, the inverse of AppendUtf8: nullopt
// when `text` is empty or no well-formed sequence starts there (a stray
// continuation byte, a sequence cut short or broken off, an overlong form,
// a lead byte that UTF-8 never uses: C0, C1, F5 to FF, or a character
// beyond U+10FFFF). The ranges allowed for each byte are those of Unicode's
// table of well-formed sequences, except that, as in WTF-8, the three-byte
// forms of the surrogates D800 to DFFF (ED A0 80 to ED BF BF) are accepted
// as those code units. Only the bytes of the one sequence are looked at.
std::optional<Utf8Sequence> ReadUtf8Sequence(std::string_view text);

}  // namespace qlm

#endif  // QLM_KEYS_UTF8_H_
