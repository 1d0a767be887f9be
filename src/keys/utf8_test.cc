/*
 * Checks that code points are encoded correctly at the edges of each sequence length, that
 * encoding appends, that encoded forms read back, and that malformed input is refused.
 */
#include "keys/utf8.h"

#include <gtest/gtest.h>

#include <ios>
#include <optional>
#include <string>
#include <string_view>

namespace qlm {
namespace {

TEST(AppendUtf8Test, EachLengthAtItsBoundsAndSurrogatesAsWtf8) {
  struct Case {
    char32_t code_point;
    std::string_view utf8;
  };
  // The null case names its length, since a view made from the bare literal would stop at the null
  // and be empty.
  const Case cases[] = {
      {0, std::string_view("\0", 1)},
      {0x7F, "\x7F"},
      {0x80, "\xC2\x80"},
      {0x7FF, "\xDF\xBF"},
      {0x800, "\xE0\xA0\x80"},
      {0xFFFF, "\xEF\xBF\xBF"},
      {0x10000, "\xF0\x90\x80\x80"},
      {0x10FFFF, "\xF4\x8F\xBF\xBF"},
      // Surrogates, high and low, in the three-byte form of their value.
      {0xD800, "\xED\xA0\x80"},
      {0xDBFF, "\xED\xAF\xBF"},
      {0xDC00, "\xED\xB0\x80"},
      {0xDFFF, "\xED\xBF\xBF"},
  };
  for (const Case& c : cases) {
    std::string out;
    AppendUtf8(c.code_point, out);
    EXPECT_EQ(out, c.utf8) << "U+" << std::hex
                           << static_cast<unsigned>(c.code_point);
  }
}

TEST(AppendUtf8Test, AppendsAfterWhatIsThere) {
  // The text already in out must stay, and U+00F6 and U+20AC add two and three bytes to it.
  std::string out = "a";
  AppendUtf8(0xF6, out);
  AppendUtf8(0x20AC, out);
  EXPECT_EQ(out, "a\xC3\xB6\xE2\x82\xAC");
}

TEST(ReadUtf8SequenceTest, ReadsBackEveryFormAppendUtf8Makes) {
  for (const char32_t code_point : {0x0u, 0x7Fu, 0x80u, 0x7FFu, 0x800u, 0xD800u,
                                    0xDFFFu, 0xFFFFu, 0x10000u, 0x10FFFFu}) {
    std::string text;
    AppendUtf8(code_point, text);
    const std::size_t length = text.size();
    // A continuation byte directly after the sequence exposes a reader that takes one byte too
    // many, as the length would then differ.
    text += "\x80rest";  // what follows is not read
    const std::optional<Utf8Sequence> sequence = ReadUtf8Sequence(text);
    ASSERT_TRUE(sequence) << "U+" << std::hex
                          << static_cast<unsigned>(code_point);
    EXPECT_EQ(sequence->code_point, code_point);
    EXPECT_EQ(sequence->length, length);
  }
}

TEST(ReadUtf8SequenceTest, RefusesBytesThatStartNoSequence) {
  // A lone C3 fails for lack of bytes, while C3 followed by a parenthesis has enough and fails at
  // the range check, as 28 hex is below 80.
  const std::string_view cases[] = {
      "",
      "\x80",      // a continuation byte alone
      "\xC0\x80",  // lead bytes UTF-8 never uses
      "\xC1\xBF",
      "\xF5\x80\x80\x80",
      "\xFF",
      "\xC3",  // cut short
      "\xE2\x82",
      "\xC3(",  // broken off
      "\xE2\x82(",
      "\xF0\x90\x80(",
      "\xE0\x9F\xBF",  // overlong
      "\xF0\x8F\xBF\xBF",
      "\xF4\x90\x80\x80",  // beyond U+10FFFF
  };
  for (const std::string_view text : cases) {
    EXPECT_FALSE(ReadUtf8Sequence(text)) << testing::PrintToString(text);
  }
}

}  // namespace
}  // namespace qlm
