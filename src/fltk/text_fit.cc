#include "fltk/text_fit.h"

namespace qlm {
namespace {

// The bytes of the character at `pos`: its lead byte and the continuation
// bytes after it, at most four in all. A stray continuation byte goes with
// the character before it, so nothing is ever cut in the middle.
std::size_t CharLength(std::string_view text, std::size_t pos) {
  std::size_t length = 1;
  while (length < 4 && pos + length < text.size() &&
         (static_cast<unsigned char>(text[pos + length]) & 0xC0) == 0x80) {
    ++length;
  }
  return length;
}

void WrapParagraph(std::string_view rest, int max_width, const CharWidth& width,
                   std::vector<std::string_view>& lines) {
  while (true) {
    // The longest start of `rest` that fits, measured a character at a
    // time so that a huge text costs no more than its length.
    std::size_t fit = 0;
    int used = 0;
    while (fit < rest.size()) {
      const std::size_t length = CharLength(rest, fit);
      const int next = width(rest.substr(fit, length));
      if (used + next > max_width) break;
      used += next;
      fit += length;
    }
    if (fit == rest.size()) {
      lines.push_back(rest);
      return;
    }
    // A space right after what fits counts too: it would not be
    // seen at the end of the line anyway.
    const std::size_t space = rest.rfind(' ', fit);
    if (space != std::string_view::npos && space > 0) {
      lines.push_back(rest.substr(0, space));
      rest.remove_prefix(space + 1);
      if (rest.empty()) return;
      continue;
    }
    if (fit == 0) fit = CharLength(rest, 0);
    lines.push_back(rest.substr(0, fit));
    rest.remove_prefix(fit);
    if (rest.empty()) return;
  }
}

}  // namespace

std::vector<std::string_view> WrapText(std::string_view text, int max_width,
                                       const CharWidth& width) {
  std::vector<std::string_view> lines;
  while (true) {
    const std::size_t end = text.find('\n');
    WrapParagraph(text.substr(0, end), max_width, width, lines);
    if (end == std::string_view::npos) return lines;
    text.remove_prefix(end + 1);
  }
}

std::string ShortenText(std::string_view text, std::size_t max_characters) {
  std::size_t pos = 0;
  for (std::size_t count = 0; pos < text.size(); ++count) {
    if (count == max_characters) {
      return std::string(text.substr(0, pos)) + "\xE2\x80\xA6";  // "…"
    }
    pos += CharLength(text, pos);
  }
  return std::string(text);
}

}  // namespace qlm
