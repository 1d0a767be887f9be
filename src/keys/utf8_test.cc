#include "keys/utf8.h"

#include <gtest/gtest.h>

#include <ios>
#include <string>
#include <string_view>

namespace qlm {
namespace {

TEST(AppendUtf8Test, EachLengthAtItsBoundsAndSurrogatesAsWtf8) {
  struct Case {
    char32_t code_point;
    std::string_view utf8;
  };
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
  std::string out = "a";
  AppendUtf8(0xF6, out);
  AppendUtf8(0x20AC, out);
  EXPECT_EQ(out, "a\xC3\xB6\xE2\x82\xAC");
}

}  // namespace
}  // namespace qlm
