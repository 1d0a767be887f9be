/*
 * Runs WidenForDisplay over a table of valid, broken and empty byte strings, working out the
 * expected ANSI characters at run time because the code page differs between systems.
 */
#include "platform/win32/win32_wide_text.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <string>
#include <string_view>

namespace qlm {
namespace {

// Each byte as the system's ANSI code page reads it alone.
std::wstring Ansi(std::string_view bytes) {
  std::wstring wide;
  for (const char byte : bytes) {
    // Expected where the code page has no character for the byte.
    wchar_t unit = 0xFFFD;
    MultiByteToWideChar(CP_ACP, MB_ERR_INVALID_CHARS, &byte, 1, &unit, 1);
    wide.push_back(unit);
  }
  return wide;
}

TEST(WidenForDisplayTest, ShowsEveryByteAsTheCharacterItStandsFor) {
  struct Case {
    std::string_view what;
    std::string_view bytes;
    std::wstring want;
  };
  // The overlong form yields two characters, not one slash: each of its bytes is read alone.
  const Case cases[] = {
      {"ASCII", "116 ; T", L"116 ; T"},
      {"UTF-8", "f\xC3\xBCr \xE2\x82\xAC", L"f\u00FCr \u20AC"},
      {"beyond the first plane", "\xF0\x9F\x8E\xAE", L"\xD83C\xDFAE"},
      {"a lone surrogate", "a\xED\xA0\x80z",
       std::wstring(L"a") + wchar_t{0xD800} + L"z"},
      {"an ANSI byte", "Chat \xF6", L"Chat " + Ansi("\xF6")},
      {"a sequence cut short", "x\xC3", L"x" + Ansi("\xC3")},
      {"an overlong form", "\xC0\xAF", Ansi("\xC0\xAF")},
      {"empty", "", L""},
  };
  for (const Case& c : cases) {
    // Names the row in a failure's output.
    SCOPED_TRACE(c.what);
    EXPECT_EQ(WidenForDisplay(c.bytes), c.want);
  }
}

}  // namespace
}  // namespace qlm
