#include "launcher/app_title.h"

#include <cctype>

namespace qlm {

std::string ApplicationTitle(std::string_view program_path) {
  std::string_view name = program_path;
  if (const size_t slash = name.find_last_of('/');
      slash != std::string_view::npos) {
    name.remove_prefix(slash + 1);
  }
  name = name.substr(0, name.find('.'));
  std::string title(name);
  for (size_t i = 1; i < title.size(); ++i) {
    title[i] =
        static_cast<char>(std::tolower(static_cast<unsigned char>(title[i])));
  }
  return title;
}

std::string WithFullStop(std::string_view message) {
  std::string text(message);
  if (!text.empty() && static_cast<unsigned char>(text.back()) >
                           static_cast<unsigned char>('.')) {
    text += '.';
  }
  return text;
}

}  // namespace qlm
