#include "settings/languages.h"

namespace qlm {

const std::array<Language, 7> kLanguages = {{
    {'0', "English"},
    {'1', "Francais"},
    {'2', "Italiano"},
    {'3', "Deutsch"},
    {'4', "Espanol"},
    {'5', "Portugues"},
    {'6', "Russian"},
}};

std::optional<char> LanguageIndexOf(std::string_view name) {
  for (const Language& language : kLanguages) {
    if (language.name == name) return language.index;
  }
  return std::nullopt;
}

std::optional<std::string_view> LanguageName(char index) {
  for (const Language& language : kLanguages) {
    if (language.index == index) return language.name;
  }
  return std::nullopt;
}

}  // namespace qlm
