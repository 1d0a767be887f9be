#include "settings/ini_text.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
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

TEST(IniLineTest, RecognisesSectionLines) {
  struct Case {
    std::string_view line;
    std::optional<std::string_view> name;
  };
  const Case cases[] = {
      {"[Video]", "Video"},
      {" \t[ Video\t]  trailing", "Video"},
      {"[]", ""},
      {"[Video", std::nullopt},
      {"Video]", std::nullopt},
      {"x[Video]", std::nullopt},
      {"[a]=b", "a"},
      {"", std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    EXPECT_EQ(SectionLineName(c.line), c.name);
  }
}

TEST(IniLineTest, SplitsKeyLinesAtTheFirstEquals) {
  struct Case {
    std::string_view line;
    bool is_key;
    std::string_view key;
    std::string_view value;
  };
  const Case cases[] = {
      {"Key=Value", true, "Key", "Value"},
      {" \tKey \t= \tv a l \t", true, "Key", "v a l"},
      {"Key =", true, "Key", ""},
      {"=v", true, "", "v"},
      {"a=b=c", true, "a", "b=c"},
      {"no equals", false, "", ""},
      {"[Video]=1", false, "", ""},  // a section line, not a key
      {"; note=x", true, "; note", "x"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    const auto key_line = SplitKeyLine(c.line);
    ASSERT_EQ(key_line.has_value(), c.is_key);
    if (!key_line) continue;
    EXPECT_EQ(key_line->key, c.key);
    EXPECT_EQ(key_line->value, c.value);
  }
}

TEST(IniBoolTest, ReadsIntegersOnly) {
  struct Case {
    std::string_view value;
    std::optional<bool> result;
  };
  const Case cases[] = {
      {"1", true},
      {"2", true},
      {"-1", true},
      {"+7", true},
      {"0x1", true},
      {"0X1a", true},
      {"$1", true},
      {"-$1", true},
      {"0", false},
      {"+0", false},
      {"-0", false},
      {"000", false},
      {"0x0", false},
      {"$0", false},
      {"00000000000000000001", true},  // leading zeros do not overflow
      {"2147483647", true},
      {"-2147483648", true},
      {"$FFFFFFFF", true},
      {"2147483648", std::nullopt},
      {"$100000000", std::nullopt},
      {"yes", std::nullopt},
      {"", std::nullopt},
      {"-", std::nullopt},
      {"$", std::nullopt},
      {"0x", std::nullopt},
      {"1.0", std::nullopt},
      {"1 ", std::nullopt},
      {"- 1", std::nullopt},
      {"0xg", std::nullopt},
      {"12a", std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value);
    EXPECT_EQ(ParseIniBool(c.value), c.result);
  }
}

}  // namespace
}  // namespace qlm
