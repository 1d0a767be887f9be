// Fitting texts into the room the window gives them, free of any toolkit:
// lines wrapped to a width for the message boxes, and a shortened form of a
// text too long to draw in one label.
#ifndef QLM_FLTK_TEXT_FIT_H_
#define QLM_FLTK_TEXT_FIT_H_

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace qlm {

// The width in pixels of one character, given as its UTF-8 bytes.
using CharWidth = std::function<int(std::string_view character)>;

// The lines `text` is shown in when no line may be wider than `max_width`.
// Every "\n" ends a line. A line that fits stays whole; a longer one breaks
// at its last space that leaves the line fitting, and that space is not
// shown; a word wider than a whole line breaks after its last character that
// fits. A line holds at least one character, so every text is laid out even
// in a width below one character. A UTF-8 sequence is never split. The lines
// are views into `text`, in order: joined with the dropped "\n"s and spaces
// between them they give `text` back.
std::vector<std::string_view> WrapText(std::string_view text, int max_width,
                                       const CharWidth& width);

// `text` itself when it has at most `max_characters` characters, otherwise
// its first `max_characters` characters followed by "…". Characters are
// counted as UTF-8 sequences, which are never split.
std::string ShortenText(std::string_view text, std::size_t max_characters);

}  // namespace qlm

#endif  // QLM_FLTK_TEXT_FIT_H_
