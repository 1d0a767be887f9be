/*
 * Accepts a lone language digit as a language line, and quotes a value only where reading it back
 * would shorten it.
 */
#include "settings/settings_format.h"

#include "settings/ini_text.h"
#include "settings/languages.h"

namespace qlm {

bool IsLanguageLine(std::string_view line) {
  const auto key_line = SplitKeyLine(line);
  // The size test comes first, so key[0] never indexes an empty key.
  return key_line && !key_line->value && key_line->key.size() == 1 &&
         LanguageName(key_line->key[0]).has_value();
}

std::string StoredValue(std::string_view value) {
  std::string stored;
  stored.reserve(value.size() + 2);
  for (char c : value) {
    if (c != '\r' && c != '\n' && c != '\0') stored += c;
  }
  // Tested after the filtering: "a \r" is now "a ", whose trailing blank needs quotes.
  if (TrimIniBlanks(stored).size() != stored.size() ||
      ProfileString(stored).size() != stored.size()) {
    stored.insert(stored.begin(), '"');
    stored += '"';
  }
  return stored;
}

}  // namespace qlm
