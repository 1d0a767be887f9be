#include "settings/settings_format.h"

namespace qlm {

bool IsLanguageLine(std::string_view line) {
  return line.size() == 1 && line[0] >= '0' && line[0] <= '6';
}

std::string NormalValue(std::string_view value) {
  std::string normal;
  normal.reserve(value.size());
  for (char c : value) {
    switch (c) {
      case ' ':
      case '\r':
      case '\n':
        break;
      case '=':
        normal += " = ";
        break;
      default:
        normal += c;
    }
  }
  return normal;
}

}  // namespace qlm
