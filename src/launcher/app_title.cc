/*
 * Builds the display title from the program's path and finishes messages, each on a copy of its
 * input and without shared state.
 */
#include "launcher/app_title.h"

#include <cctype>

#include "settings/path_text.h"

namespace qlm {

std::string ApplicationTitle(std::string_view program_path) {
  // The folder's separators are the system's: on Windows a backslash too.
  const std::string file_name = BaseNameOf(program_path);
  // With no full stop, find gives npos and the whole name stays; a name that begins with one gives
  // an empty title, which the loop below skips.
  std::string title = file_name.substr(0, file_name.find('.'));
  for (size_t i = 1; i < title.size(); ++i) {
    title[i] =
        static_cast<char>(std::tolower(static_cast<unsigned char>(title[i])));
  }
  return title;
}

std::string WithFullStop(std::string_view message) {
  std::string text(message);
  // The empty test comes first because back() needs a character.
  if (!text.empty() && static_cast<unsigned char>(text.back()) >
                           static_cast<unsigned char>('.')) {
    text += '.';
  }
  return text;
}

}  // namespace qlm
