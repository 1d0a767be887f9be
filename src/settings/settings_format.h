// The text form of the launcher's own lines in the settings file: the
// language line, and the normal form in which a written value is stored.
#ifndef QLM_SETTINGS_SETTINGS_FORMAT_H_
#define QLM_SETTINGS_SETTINGS_FORMAT_H_

#include <string>
#include <string_view>

namespace qlm {

// True for a language line: exactly one digit from "0" to "6", nothing
// before or after it. The reader takes the topmost such line, in whatever
// section it stands, as the language.
bool IsLanguageLine(std::string_view line);

// The form in which `value` stands after " = " in a key line the launcher
// writes: every blank removed and every "=" given a blank on each side, as
// the normal form of the file has it. CR and LF are removed too, since a
// value cannot span lines. Reading the key back gives this text without the
// blanks and tabs at its ends.
std::string NormalValue(std::string_view value);

}  // namespace qlm

#endif  // QLM_SETTINGS_SETTINGS_FORMAT_H_
