#include "settings/text_encoding.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <random>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace qlm {
namespace {

using namespace std::string_literals;

constexpr TextEncoding kOrders[] = {TextEncoding::kUtf16Le,
                                    TextEncoding::kUtf16Be};

// The bytes of `units` in `order`, written out here rather than through the
// code under test.
std::string UnitBytes(const std::vector<char16_t>& units, TextEncoding order) {
  std::string bytes;
  for (char16_t unit : units) {
    const char high = static_cast<char>(unit >> 8);
    const char low = static_cast<char>(unit & 0xFF);
    if (order == TextEncoding::kUtf16Le) {
      bytes += low;
      bytes += high;
    } else {
      bytes += high;
      bytes += low;
    }
  }
  return bytes;
}

const char* OrderName(TextEncoding order) {
  return order == TextEncoding::kUtf16Le ? "LE" : "BE";
}

TEST(DetectEncodingTest, ReadsTheMarkAtTheStart) {
  struct Case {
    std::string head;
    TextEncoding encoding;
  };
  const Case cases[] = {
      {"", TextEncoding::kBytes},
      {"[Video]\r\n", TextEncoding::kBytes},
      {"\xFF", TextEncoding::kBytes},  // half a mark
      {"\xFE", TextEncoding::kBytes},
      {"\xFF\xFE", TextEncoding::kUtf16Le},  // a file that is only the mark
      {"\xFE\xFF", TextEncoding::kUtf16Be},
      {"\xFF\xFE[\0V\0"s, TextEncoding::kUtf16Le},
      {"\xFE\xFF\0[\0V"s, TextEncoding::kUtf16Be},
      {"\xFF\xFE\0\0"s, TextEncoding::kUtf16Le},  // first unit NUL
      {"\xFF\xFF", TextEncoding::kBytes},
      {"\xFE\xFE", TextEncoding::kBytes},
      {"\xEF\xBB\xBF[Video]", TextEncoding::kBytes},  // the UTF-8 mark
      {" \xFF\xFE", TextEncoding::kBytes},            // not at the start
      {"\0\xFE\xFF"s, TextEncoding::kBytes},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.head));
    EXPECT_EQ(DetectEncoding(c.head), c.encoding);
  }
}

TEST(Utf16Test, WritesEachUnitInTheGivenByteOrder) {
  // "A€" spelled out byte by byte: the table below builds its bytes with a
  // helper, which must not share a byte-order mistake with the code.
  EXPECT_EQ(EncodeUtf16("A\xE2\x82\xAC", TextEncoding::kUtf16Le),
            "A\0\xAC\x20"s);
  EXPECT_EQ(EncodeUtf16("A\xE2\x82\xAC", TextEncoding::kUtf16Be),
            "\0A\x20\xAC"s);
  EXPECT_EQ(DecodeUtf16("A\0\xAC\x20"s, TextEncoding::kUtf16Le),
            "A\xE2\x82\xAC");
  EXPECT_EQ(DecodeUtf16("\0A\x20\xAC"s, TextEncoding::kUtf16Be),
            "A\xE2\x82\xAC");
}

TEST(Utf16Test, ConvertsBothWaysInBothByteOrders) {
  struct Case {
    std::vector<char16_t> units;
    std::string utf8;
  };
  const Case cases[] = {
      {{}, ""},
      {{'A', '=', '1'}, "A=1"},
      {{0x0000}, "\0"s},
      {{'a', 0x0000, 'b'}, "a\0b"s},
      {{'\r', '\n', '\r', '\n'}, "\r\n\r\n"},
      {{0x00E9}, "\xC3\xA9"},      // é
      {{0x20AC}, "\xE2\x82\xAC"},  // €
      {{0xFFFF}, "\xEF\xBF\xBF"},
      {{0xFEFF}, "\xEF\xBB\xBF"},  // a mark inside the text is a character
      // The edges of each UTF-8 length.
      {{0x007F, 0x0080}, "\x7F\xC2\x80"},
      {{0x07FF, 0x0800}, "\xDF\xBF\xE0\xA0\x80"},
      {{0xD7FF, 0xE000}, "\xED\x9F\xBF\xEE\x80\x80"},
      // Surrogate pairs are one character of four bytes.
      {{0xD83D, 0xDE00}, "\xF0\x9F\x98\x80"},  // U+1F600
      {{0xD800, 0xDC00}, "\xF0\x90\x80\x80"},  // U+10000
      {{0xDBFF, 0xDFFF}, "\xF4\x8F\xBF\xBF"},  // U+10FFFF
      // Any other surrogate keeps the three-byte form of its unit.
      {{0xD83D}, "\xED\xA0\xBD"},
      {{0xDE00}, "\xED\xB8\x80"},
      {{'x', 0xD800}, "x\xED\xA0\x80"},
      {{0xDFFF, 'x'}, "\xED\xBF\xBFx"},
      {{0xDE00, 0xD83D}, "\xED\xB8\x80\xED\xA0\xBD"},  // low before high
      {{0xD800, 0xD800, 0xDC00}, "\xED\xA0\x80\xF0\x90\x80\x80"},
      {{0xD800, 0xDC00, 0xDC00}, "\xF0\x90\x80\x80\xED\xB0\x80"},
      {{0xD800, 0x0000, 0xDC00}, "\xED\xA0\x80\0\xED\xB0\x80"s},
  };
  for (const Case& c : cases) {
    for (TextEncoding order : kOrders) {
      SCOPED_TRACE(::testing::PrintToString(c.utf8) + " " + OrderName(order));
      const std::string bytes = UnitBytes(c.units, order);
      EXPECT_EQ(DecodeUtf16(bytes, order), c.utf8);
      EXPECT_EQ(EncodeUtf16(c.utf8, order), bytes);
    }
  }
}

TEST(Utf16Test, KeepsTwoSurrogateHalvesWrittenOneByOne) {
  // Each half in its own three-byte form, as another program might have
  // written a pair: both units come back, and read again they are the pair.
  const std::string halves = "\xED\xA0\xBD\xED\xB8\x80";
  for (TextEncoding order : kOrders) {
    SCOPED_TRACE(OrderName(order));
    const std::string bytes = UnitBytes({0xD83D, 0xDE00}, order);
    EXPECT_EQ(EncodeUtf16(halves, order), bytes);
    EXPECT_EQ(DecodeUtf16(bytes, order), "\xF0\x9F\x98\x80");
  }
}

TEST(Utf16Test, GivesBackEveryUnitSequenceExactly) {
  // Units chosen to meet every case of the decoder often: NUL, line ends,
  // ASCII, the rest of the BMP, and surrogates alone, paired and misordered.
  std::mt19937 random(20240611);
  const auto unit_in = [&](char16_t first, char16_t last) {
    return static_cast<char16_t>(
        std::uniform_int_distribution<int>(first, last)(random));
  };
  const auto random_unit = [&]() -> char16_t {
    switch (std::uniform_int_distribution<int>(0, 7)(random)) {
      case 0:
        return u"\0\r\n=["[std::uniform_int_distribution<int>(0, 4)(random)];
      case 1:
        return unit_in(0x20, 0x7E);
      case 2:
        return unit_in(0x80, 0xD7FF);
      case 3:
        return unit_in(0xE000, 0xFFFF);
      case 4:
      case 5:
        return unit_in(0xD800, 0xDBFF);  // high surrogate
      default:
        return unit_in(0xDC00, 0xDFFF);  // low surrogate
    }
  };
  for (int n = 0; n < 4000; ++n) {
    std::vector<char16_t> units(
        std::uniform_int_distribution<int>(0, 24)(random));
    for (char16_t& unit : units) unit = random_unit();
    for (TextEncoding order : kOrders) {
      const std::string bytes = UnitBytes(units, order);
      const std::optional<std::string> utf8 = DecodeUtf16(bytes, order);
      ASSERT_TRUE(utf8.has_value());
      ASSERT_EQ(EncodeUtf16(*utf8, order), bytes)
          << "sequence " << n << " " << OrderName(order);
    }
  }
}

TEST(Utf16Test, GivesBackUtf8TextExactly) {
  // UTF-8 made of whole characters of every length and lone surrogates, but
  // never a high surrogate's form directly before a low one's: that pair of
  // units reads back as one four-byte character.
  const std::vector<std::string> pieces = {
      "\0"s,
      "\r\n",
      "Key=Value",
      "\xC3\xA9",
      "\xDF\xBF",
      "\xE2\x82\xAC",
      "\xEF\xBF\xBF",
      "\xEF\xBB\xBF",
      "\xED\x9F\xBF",  // just below the surrogates
      "\xEE\x80\x80",  // just above
      "\xF0\x9F\x98\x80",
      "\xF4\x8F\xBF\xBF",
  };
  const std::vector<std::string> high_halves = {"\xED\xA0\x80", "\xED\xAF\xBF"};
  const std::vector<std::string> low_halves = {"\xED\xB0\x80", "\xED\xBF\xBF"};
  std::mt19937 random(7);
  const auto pick = [&](const std::vector<std::string>& from) {
    return from[std::uniform_int_distribution<std::size_t>(
        0, from.size() - 1)(random)];
  };
  for (int n = 0; n < 2000; ++n) {
    std::string text;
    bool after_high_half = false;
    const int piece_count = std::uniform_int_distribution<int>(0, 16)(random);
    for (int i = 0; i < piece_count; ++i) {
      const int kind = std::uniform_int_distribution<int>(0, 3)(random);
      if (kind == 0) {
        text += pick(high_halves);
        after_high_half = true;
        continue;
      }
      if (kind == 1 && !after_high_half) {
        text += pick(low_halves);
      } else {
        text += pick(pieces);
      }
      after_high_half = false;
    }
    for (TextEncoding order : kOrders) {
      const std::optional<std::string> bytes = EncodeUtf16(text, order);
      ASSERT_TRUE(bytes.has_value()) << ::testing::PrintToString(text);
      ASSERT_EQ(DecodeUtf16(*bytes, order), text) << OrderName(order);
    }
  }
}

TEST(Utf16Test, RefusesAnOddByteCount) {
  const std::string cases[] = {
      "A",              // one unit and a half
      "A\0B"s,          // NUL inside
      "\x3D\xD8\x00"s,  // a high surrogate, then half a unit
      "\xFF",           // a file of three bytes, mark and one
  };
  for (const std::string& bytes : cases) {
    for (TextEncoding order : kOrders) {
      SCOPED_TRACE(::testing::PrintToString(bytes) + " " + OrderName(order));
      EXPECT_EQ(DecodeUtf16(bytes, order), std::nullopt);
    }
  }
}

TEST(Utf16Test, RefusesBytesThatAreNotUtf8) {
  const std::string cases[] = {
      "\x80",  // a continuation byte with no lead
      "Key=\xBF",
      "\xE2\x82\xAC\x80",  // one too many continuation bytes
      "\xC0\xAF",          // overlong "/"
      "\xC1\xBF",          // overlong U+007F
      "\xE0\x9F\xBF",      // overlong U+07FF
      "\xE0\x80\x80",      // overlong NUL
      "\xF0\x8F\xBF\xBF",  // overlong U+FFFF
      "\xF4\x90\x80\x80",  // U+110000
      "\xF5\x80\x80\x80",
      "\xF8\x88\x80\x80\x80",  // an old five-byte form
      "\xFE",
      "\xFF",
      "\xC3",  // cut short at the end of the text
      "\xE2\x82",
      "\xF0\x9F\x98",
      "\xED\xA0",
      "\xC3=1",  // cut short by the next character
      "\xE2\x82=",
      "\xF0\x9F\x98\xC3\xA9",
      "\xED\xA0\xBD\xED\xB8",  // the second half of a pair cut short
  };
  for (const std::string& text : cases) {
    // A heap block of exactly the text, so that a sanitized build catches
    // a read past the end of a sequence cut short.
    const std::vector<char> exact(text.begin(), text.end());
    const std::string_view view(exact.data(), exact.size());
    for (TextEncoding order : kOrders) {
      SCOPED_TRACE(::testing::PrintToString(text) + " " + OrderName(order));
      EXPECT_EQ(EncodeUtf16(view, order), std::nullopt);
    }
  }
}

TEST(Utf16Test, ReadsAndWritesAWholeFileAfterItsMark) {
  const std::string text = "[Video]\r\nFullscreen=1\r\n[Language]\r\n0\r\n";
  std::vector<char16_t> units(text.begin(), text.end());
  for (TextEncoding order : kOrders) {
    SCOPED_TRACE(OrderName(order));
    const std::string_view bom =
        order == TextEncoding::kUtf16Le ? kUtf16LeBom : kUtf16BeBom;
    const std::string file = std::string(bom) + UnitBytes(units, order);
    ASSERT_EQ(DetectEncoding(file), order);
    const std::optional<std::string> read =
        DecodeUtf16(std::string_view(file).substr(bom.size()), order);
    EXPECT_EQ(read, text);
    EXPECT_EQ(std::string(bom) + EncodeUtf16(text, order).value(), file);
  }
}

TEST(Utf16Test, NeedsAByteOrder) {
  EXPECT_THROW(DecodeUtf16("A\0"s, TextEncoding::kBytes),
               std::invalid_argument);
  EXPECT_THROW(EncodeUtf16("A", TextEncoding::kBytes), std::invalid_argument);
}

}  // namespace
}  // namespace qlm
