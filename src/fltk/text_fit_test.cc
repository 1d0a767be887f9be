/*
 * Checks line wrapping and text shortening with made-up character widths, so no font or display is
 * needed. Wrapping is tested twice: a table gives the exact lines for small texts, then longer
 * texts at several widths are held only to general rules. Both pass their lines to GivesBack,
 * which rebuilds the text from them and so catches lost or repeated characters that a width check
 * alone would miss.
 */
#include "fltk/text_fit.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace qlm {
namespace {

// Every character is 10 pixels wide, "W" 20: widths that make the break
// points easy to see in the table.
int TestWidth(std::string_view character) { return character == "W" ? 20 : 10; }

// Whether `lines` joined give back `text`, with at most one "\n" or space
// dropped at each break, and nothing else missing. Every way of dropping is
// tried, since a line may itself start with a space.
bool GivesBack(std::string_view text,
               const std::vector<std::string_view>& lines) {
  auto droppable = [&](std::size_t pos) {
    return pos < text.size() && (text[pos] == '\n' || text[pos] == ' ');
  };
  // A set, because an empty line can match in two places. For "a\n\nb" the ends go {1}, then {1,
  // 2} after the empty line, and only 2 leads on to "b" and the end at 4. If no place matches, the
  // set runs empty and the answer is false.
  std::set<std::size_t> ends = {0};  // where the text goes on after a line
  for (std::size_t i = 0; i < lines.size(); ++i) {
    std::set<std::size_t> next;
    for (std::size_t pos : ends) {
      for (std::size_t start : {pos, pos + 1}) {
        // Nothing may be dropped before the first line. The check in droppable also keeps `start`
        // within the text, as substr throws beyond its end.
        if (start > pos && (i == 0 || !droppable(pos))) continue;
        if (text.substr(start, lines[i].size()) == lines[i]) {
          next.insert(start + lines[i].size());
        }
      }
    }
    ends = std::move(next);
  }
  // A space at which the last line broke is dropped too.
  return ends.contains(text.size()) || (!text.empty() && text.back() == ' ' &&
                                        ends.contains(text.size() - 1));
}

TEST(WrapTextTest, BreaksOnlyWhereALineWouldNotFit) {
  struct Case {
    const char* what;
    std::string text;
    int max_width;
    std::vector<std::string_view> lines;
  };
  // "hello world" is 110 pixels wide: at 109 only "hello worl" fits, so the break goes back to the
  // space at 5. In "abcde fgh" at 50 the space lies just after the five characters that fit and is
  // still used. A final "\n" yields an empty last line, while a final space dropped at a break
  // yields none.
  const Case cases[] = {
      {"fits", "hello world", 200, {"hello world"}},
      {"fits to the pixel", "hello world", 110, {"hello world"}},
      {"one pixel short", "hello world", 109, {"hello", "world"}},
      {"at the last space that fits",
       "the quick brown fox",
       100,
       {"the quick", "brown fox"}},
      {"wide characters count", "WW WW", 80, {"WW", "WW"}},
      {"a space just past the line", "abcde fgh", 50, {"abcde", "fgh"}},
      {"a long word anywhere",
       "/a/very/long/path",
       50,
       {"/a/ve", "ry/lo", "ng/pa", "th"}},
      {"a long word on its own line",
       "see /abcdefghij",
       60,
       {"see", "/abcde", "fghij"}},
      {"every newline", "a\n\nb", 100, {"a", "", "b"}},
      {"a final newline", "a\n", 100, {"a", ""}},
      {"a newline in a long line",
       "aaa bbb\nccc ddd",
       50,
       {"aaa", "bbb", "ccc", "ddd"}},
      {"two spaces at a break", "ab  cd", 30, {"ab ", "cd"}},
      {"a final space at a break", "abc ", 30, {"abc"}},
      {"a leading space kept", " abc", 100, {" abc"}},
      {"no room at all", "abc", 0, {"a", "b", "c"}},
      {"empty", "", 100, {""}},
      {"characters whole",
       "\xC3\xA9\xC3\xA9\xC3\xA9",
       20,
       {"\xC3\xA9\xC3\xA9", "\xC3\xA9"}},
      {"a stray byte stays with its character",
       "a\x80\x80"
       "b",
       10,
       {"a\x80\x80", "b"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::vector<std::string_view> lines =
        WrapText(c.text, c.max_width, TestWidth);
    EXPECT_EQ(lines, c.lines);
    EXPECT_TRUE(GivesBack(c.text, lines));
  }
}

TEST(WrapTextTest, EveryLineFitsAndTheTextComesBack) {
  std::string path(300, 'x');
  // With no space in it, the path can only break inside a word; a slash is no break point.
  for (std::size_t i = 0; i < path.size(); i += 7) path[i] = '/';
  std::string many_lines;
  for (int i = 0; i < 200; ++i)
    many_lines += "line " + std::to_string(i) + "\n";
  const std::string texts[] = {
      "Cannot create file QLM.ini: neither the folder "
      "/root/.wine/drive_c/ProgramData/Steam/RLD!/604829/storage nor the "
      "folder /root/.wine/drive_c/users/root/AppData/Local/QLM exists.",
      path,
      many_lines,
      "W W  WW   WWW    " + path,
  };
  for (const std::string& text : texts) {
    // 1 is narrower than any character, 75 is no multiple of a character's width, and 5000 holds
    // even the 3000 pixels of `path` on one line.
    for (int max_width : {1, 20, 75, 300, 5000}) {
      SCOPED_TRACE(text.substr(0, 20) + " in " + std::to_string(max_width));
      const std::vector<std::string_view> lines =
          WrapText(text, max_width, TestWidth);
      EXPECT_TRUE(GivesBack(text, lines));
      for (std::string_view line : lines) {
        int width = 0;
        // Measuring byte by byte works because these texts are plain ASCII.
        for (char c : line) width += TestWidth(std::string_view(&c, 1));
        // Only a line of one character may be wider than the room.
        if (line.size() > 1) {
          EXPECT_LE(width, max_width) << line;
        }
      }
    }
  }
}

TEST(ShortenTextTest, KeepsShortTextsAndCutsLongOnesAtACharacter) {
  struct Case {
    std::string text;
    std::size_t max_characters;
    std::string shown;
  };
  // The limit counts characters, not bytes, and leaves out the added "…": three two-byte
  // characters pass a limit of 3 whole, and a limit of 0 leaves the "…" alone.
  const Case cases[] = {
      {"", 3, ""},
      {"abc", 3, "abc"},
      {"abcd", 3, "abc\xE2\x80\xA6"},
      {std::string(300000, '7'), 4, "7777\xE2\x80\xA6"},
      {"\xC3\xA9\xC3\xA9\xC3\xA9", 3, "\xC3\xA9\xC3\xA9\xC3\xA9"},
      {"\xC3\xA9\xC3\xA9\xC3\xA9", 2, "\xC3\xA9\xC3\xA9\xE2\x80\xA6"},
      {"@x", 0, "\xE2\x80\xA6"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text.substr(0, 10));
    EXPECT_EQ(ShortenText(c.text, c.max_characters), c.shown);
  }
}

}  // namespace
}  // namespace qlm
