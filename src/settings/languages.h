// The game's seven languages and the digit that stands for each in the file.
#ifndef QLM_SETTINGS_LANGUAGES_H_
#define QLM_SETTINGS_LANGUAGES_H_

#include <array>
#include <optional>
#include <string_view>

namespace qlm {

struct Language {
  char index;             // '0' to '6'
  std::string_view name;  // as listed, e.g. "Deutsch"
};

extern const std::array<Language, 7> kLanguages;

// The index digit of the language named exactly `name`, if any.
std::optional<char> LanguageIndexOf(std::string_view name);

// The name of the language with index digit `index`, if any.
std::optional<std::string_view> LanguageName(char index);

}  // namespace qlm

#endif  // QLM_SETTINGS_LANGUAGES_H_
