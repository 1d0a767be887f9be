/*
 * Reads the command line once from left to right into a list of arguments, in which
 * SettingsFileOption then looks for its option. The program's name is taken first, by simpler
 * rules. Each later argument goes through a small state machine that holds backslashes back until
 * the next character shows what they mean.
 */
#include "win32/command_line.h"

#include <cstddef>

namespace qlm {
namespace {

bool IsBlank(wchar_t character) {
  return character == L' ' || character == L'\t';
}

}  // namespace

std::vector<std::wstring> SplitCommandLine(std::wstring_view command_line) {
  std::vector<std::wstring> arguments;
  if (command_line.empty()) return arguments;
  std::size_t at = 0;
  const std::size_t end = command_line.size();

  // The program's name: no escapes, and a quoted one may hold blanks.
  std::wstring name;
  if (command_line[0] == L'"') {
    for (at = 1; at < end && command_line[at] != L'"'; ++at) {
      name += command_line[at];
    }
    if (at < end) ++at;  // the closing quote
  } else {
    // A line that starts with a blank gives an empty name, and its arguments still follow.
    for (; at < end && !IsBlank(command_line[at]); ++at) {
      name += command_line[at];
    }
  }
  arguments.push_back(std::move(name));

  // Whether the current argument is inside quotes, and whether the
  // character before was the quote that closed a quoted part.
  enum class Quoting { kOutside, kInside, kJustClosed };
  for (;;) {
    while (at < end && IsBlank(command_line[at])) ++at;
    // Tested after the blanks are skipped, so trailing ones add no empty argument, while a pair of
    // quotes still does.
    if (at == end) break;
    std::wstring argument;
    Quoting quoting = Quoting::kOutside;
    std::size_t backslashes = 0;
    for (; at < end; ++at) {
      const wchar_t character = command_line[at];
      if (character == L'\\') {
        ++backslashes;
        // In "a"\\"b c" the quote after the backslashes must open a new part, not count as one
        // right after a closing quote.
        if (quoting == Quoting::kJustClosed) quoting = Quoting::kOutside;
        continue;
      }
      if (character == L'"') {
        // Three backslashes and a quote give 3 / 2 = 1 backslash, and the odd one left over keeps
        // the quote.
        argument.append(backslashes / 2, L'\\');
        const bool escaped = backslashes % 2 == 1;
        backslashes = 0;
        if (escaped) {
          argument += L'"';
          continue;
        }
        switch (quoting) {
          case Quoting::kOutside:
            quoting = Quoting::kInside;
            break;
          case Quoting::kInside:
            quoting = Quoting::kJustClosed;
            break;
          case Quoting::kJustClosed:
            // In "a""b" the third quote is kept, b is then read outside quotes, and the last quote
            // opens a new part.
            argument += L'"';
            quoting = Quoting::kOutside;
            break;
        }
        continue;
      }
      argument.append(backslashes, L'\\');
      backslashes = 0;
      if (quoting == Quoting::kJustClosed) quoting = Quoting::kOutside;
      // Leaves the index on the blank, which the next round skips.
      if (IsBlank(character) && quoting == Quoting::kOutside) break;
      argument += character;
    }
    // Backslashes that end the line have no character after them to release them; after a break
    // the count is already zero.
    argument.append(backslashes, L'\\');
    arguments.push_back(std::move(argument));
  }
  return arguments;
}

std::wstring SettingsFileOption(const std::vector<std::wstring>& arguments) {
  constexpr std::wstring_view kOption = L"--settings-file";
  for (std::size_t i = 1; i < arguments.size(); ++i) {
    const std::wstring_view argument = arguments[i];
    // "--" ends the options: a file named after it is no option's.
    if (argument == L"--") break;
    if (argument == kOption && i + 1 < arguments.size()) {
      return arguments[i + 1];
    }
    // The size test comes before the index, so the option as last argument, without a value,
    // matches nothing; --settings-files=x fails on its extra s.
    if (argument.starts_with(kOption) && argument.size() > kOption.size() &&
        argument[kOption.size()] == L'=') {
      return std::wstring(argument.substr(kOption.size() + 1));
    }
  }
  return {};
}

}  // namespace qlm
