// The game's seven languages and the digit that stands for each in the file.
#ifndef QLM_SETTINGS_LANGUAGES_H_
#define QLM_SETTINGS_LANGUAGES_H_

#include <array>
#include <optional>
#include <string_view>

namespace qlm {

struct Language {
  char index;             // the digit of the language line, e.g. '3'
  std::string_view name;  // as listed, e.g. "Deutsch"
};

// In list order. Everything else (the list's entries, which digit lines are
// language lines) follows from these rows.
inline constexpr auto kLanguages = std::to_array<Language>({
    {'0', "English"},
    {'1', "Francais"},
    {'2', "Italiano"},
    {'3', "Deutsch"},
    {'4', "Espanol"},
    {'5', "Portugues"},
    {'6', "Russian"},
});

// The index digit of the language named exactly `name`, if any.
std::optional<char> LanguageIndexOf(std::string_view name);

// The name of the language with index digit `index`, if any.
std::optional<std::string_view> LanguageName(char index);

}  // namespace qlm

#endif  // QLM_SETTINGS_LANGUAGES_H_
