#include "settings/ini_text.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace qlm {
namespace {

using namespace std::string_literals;

std::vector<std::string> Lines(std::string_view text) {
  std::vector<std::string> lines;
  LineReader reader(text);
  TextLine line;
  std::string rebuilt;
  while (reader.Next(line)) {
    lines.emplace_back(line.text);
    rebuilt.append(line.text).append(line.end);
  }
  EXPECT_EQ(rebuilt, text) << "the lines and their ends must cover the text";
  return lines;
}

TEST(LineReaderTest, SplitsAtEveryKindOfLineEnd) {
  struct Case {
    std::string text;
    std::vector<std::string> lines;
  };
  const Case cases[] = {
      {"", {}},
      {"a", {"a"}},
      {"a\r\n", {"a"}},
      {"a\r\nb", {"a", "b"}},
      {"a\rb\nc\r\n", {"a", "b", "c"}},
      {"\r\n\r\n", {"", ""}},
      {"\n\r", {"", ""}},            // LF then CR: two line ends, not one
      {"a\r\r\nb", {"a", "", "b"}},  // lone CR, then CR LF
      {"a\n\n", {"a", ""}},
      {"a\0b\nc\0"s, {"a\0b"s, "c\0"s}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.text));
    EXPECT_EQ(Lines(c.text), c.lines);
  }
}

TEST(LineReaderTest, ReadsManyMixedLineEndsInOrder) {
  std::string text;
  std::vector<std::string> expected;
  const char* ends[] = {"\r\n", "\r", "\n"};
  for (int i = 0; i < 3000; ++i) {
    expected.push_back(std::to_string(i));
    text += expected.back() + ends[i % 3];
  }
  EXPECT_EQ(Lines(text), expected);
}

// Section lines as the private-profile reader takes them: the name runs to
// the last "]" of the line.
TEST(IniLineTest, RecognisesSectionLines) {
  struct Case {
    std::string line;
    std::optional<std::string> name;
  };
  const Case cases[] = {
      {"[Video]", "Video"},
      {" \t[ Video\t]  trailing", "Video"},
      {"\f\v\x1A[Video]\x1A", "Video"},
      {"[Keyboard] ; see [notes]", "Keyboard] ; see [notes"},
      {"[Language]]", "Language]"},
      {"[Vi\0deo]"s, "Vi"},
      {"[]", ""},
      {"[", std::nullopt},
      {"[Video", std::nullopt},
      {"Video]", std::nullopt},
      {"x[Video]", std::nullopt},
      {"\xA0[Video]", std::nullopt},  // a no-break space is no blank
      {"[a]=b", "a"},
      {"", std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.line));
    const auto name = SectionLineName(c.line);
    EXPECT_EQ(name ? std::optional<std::string>(*name) : std::nullopt, c.name);
  }
}

TEST(IniLineTest, SplitsKeyLinesAtTheFirstEquals) {
  struct Case {
    std::string line;
    bool is_key;
    std::string key;
    std::optional<std::string> value;
  };
  const Case cases[] = {
      {"Key=Value", true, "Key", "Value"},
      {" \tKey \t= \tv a l \t", true, "Key", "v a l"},
      {"Key = 1\f", true, "Key", "1"},
      {"Key =", true, "Key", ""},
      {"=v", true, "", "v"},
      {"a=b=c", true, "a", "b=c"},
      {"Select", true, "Select", std::nullopt},  // a key without a value
      {" 3\t", true, "3", std::nullopt},
      {"[Video", true, "[Video", std::nullopt},
      {"Key=1\0abc"s, true, "Key", "1"},
      {"Ke\0y=2"s, true, "Ke", "2"},
      {"", false, "", std::nullopt},
      {" \t\r", false, "", std::nullopt},
      {"[Video]=1", false, "", std::nullopt},  // a section line, not a key
      {"; note=x", true, "; note", "x"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.line));
    const auto key_line = SplitKeyLine(c.line);
    ASSERT_EQ(key_line.has_value(), c.is_key);
    if (!key_line) continue;
    EXPECT_EQ(key_line->key, c.key);
    EXPECT_EQ(key_line->value ? std::optional<std::string>(*key_line->value)
                              : std::nullopt,
              c.value);
  }
}

TEST(ProfileReadTest, StringReadRemovesOnePairOfMatchingQuotes) {
  const std::pair<std::string_view, std::string_view> cases[] = {
      {"\"1280\"", "1280"},   {"'720'", "720"},     {"\"\"", ""},
      {"\"", "\""},           {"\"a'", "\"a'"},     {"'x'y'", "x'y"},
      {"\"\"x\"\"", "\"x\""}, {"a\"b\"", "a\"b\""}, {"", ""},
  };
  for (const auto& [stored, read] : cases) {
    SCOPED_TRACE(stored);
    EXPECT_EQ(ProfileString(stored), read);
  }
}

TEST(ProfileReadTest, IntegerReadTakesTheLeadingNumber) {
  const std::string kThirtyChars = std::string(29, '0') + "1";
  struct Case {
    std::string stored;
    std::optional<std::uint32_t> result;
  };
  const Case cases[] = {
      {"1", 1},
      {"2", 2},
      {"01", 1},
      {"0x1", 1},
      {"0x1a", 26},
      {"0o17", 15},
      {"0b11", 3},
      {"+5", 5},
      {"-1", 0xFFFFFFFFu},
      {"1.0", 1},
      {"1 ; on", 1},
      {"\"1\"", 1},
      {"' 7'", 7},
      {"12a", 12},
      {"4294967296", 0},  // wraps to 32 bits
      {"4294967297", 1},
      {"$1", 0},   // no prefix "$"
      {"0X1", 0},  // the prefix is lower case only
      {"yes", 0},
      {"-", 0},
      {"0x", 0},
      {kThirtyChars, 0},                          // only 29 characters are read
      {"\"" + kThirtyChars.substr(1) + "\"", 0},  // the cut takes the last 1
      {"", std::nullopt},
      {"\"\"", std::nullopt},
      {"''", std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stored);
    EXPECT_EQ(ProfileInt(c.stored), c.result);
  }
}

}  // namespace
}  // namespace qlm
