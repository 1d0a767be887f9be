#include "keys/key_code_display_name.h"

#include <gtest/gtest.h>

#include <string_view>

namespace qlm {
namespace {

TEST(KeyCodeDisplayNameTest, TableNameElseTheCharacter) {
  struct Case {
    std::string_view keycode;
    std::string_view shown;
  };
  const Case cases[] = {
      // Named by the table, which wins even where the character differs.
      {"97", "A"},
      {"8", "Backpace"},
      {"43", "="},
      {"127", "Delete"},
      {"1073741904", "Left"},
      // Characters the table lacks, as UTF-8.
      {"41", ")"},
      {"35", "#"},
      {"94", "^"},
      {"246", "\xC3\xB6"},              // o with diaeresis
      {"223", "\xC3\x9F"},              // sharp s
      {"180", "\xC2\xB4"},              // acute accent
      {"160", "\xC2\xA0"},              // no-break space
      {"1092", "\xD1\x84"},             // Cyrillic ef
      {"8364", "\xE2\x82\xAC"},         // euro sign
      {"128512", "\xF0\x9F\x98\x80"},   // above the 16-bit plane
      {"1114111", "\xF4\x8F\xBF\xBF"},  // the last code point
      // Neither.
      {"", ""},
      {"abc", ""},
      {"0246", ""},
      {"+246", ""},
      {"246 ", ""},
      {"-1", ""},
      {"0", ""},
      {"10", ""},   // line feed
      {"31", ""},   // last C0 control
      {"128", ""},  // C1 controls
      {"159", ""},
      {"55296", ""},  // surrogates
      {"57343", ""},
      {"1114112", ""},     // past the last code point
      {"1073741824", ""},  // non-character keycodes the table lacks
      {"1073742000000", ""},
      {"99999999999999999999", ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(KeyCodeDisplayName(c.keycode), c.shown)
        << '"' << c.keycode << '"';
  }
}

}  // namespace
}  // namespace qlm
