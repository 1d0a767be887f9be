// The text form of the launcher's own lines in the settings file: the
// language line, and the form in which a written value is stored.
#ifndef QLM_SETTINGS_SETTINGS_FORMAT_H_
#define QLM_SETTINGS_SETTINGS_FORMAT_H_

#include <string>
#include <string_view>

namespace qlm {

// True for a language line: a line without "=" that the reader lists as
// exactly the digit of one of the languages, "0" to "6" (blanks around it do
// not count). The topmost such line of the section Language is the language.
bool IsLanguageLine(std::string_view line);

// The text that stands after " = " in a key line the launcher writes, so
// that reading the key gives `value` back exactly: the value as it is, or
// within double quotes when the reader would otherwise take blanks off its
// ends or a pair of quotes off it. CR, LF and NUL, which no line can carry,
// are left out.
std::string StoredValue(std::string_view value);

}  // namespace qlm

#endif  // QLM_SETTINGS_SETTINGS_FORMAT_H_
