#include "settings/languages.h"

namespace qlm {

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
