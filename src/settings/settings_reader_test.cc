/*
 * Checks the reader on whole texts passed to ParseSettings(), without a file on disk. One test
 * reads back the text of a first save; the others cover how a key is found, how slots map to keys,
 * how switches become on or off and which line gives the language. The expected values are
 * optionals, so a key that is absent is told apart from one that is empty or off.
 */
#include "settings/settings_reader.h"

#include <gtest/gtest.h>

#include <string>

#include "settings/settings_test_support.h"

namespace qlm {
namespace {

using namespace std::string_literals;
using settings_test::kFirstSaveText;

TEST(ParseSettingsTest, ReadsEveryValueOfASavedFile) {
  const StoredSettings stored = ParseSettings(kFirstSaveText);
  EXPECT_EQ(stored.window_width, "800");
  EXPECT_EQ(stored.window_height, "600");
  // Comparing with false passes only for a stored false. A key that was not found would be nullopt
  // and fail.
  EXPECT_EQ(stored.fullscreen, false);
  EXPECT_EQ(stored.pause_in_bg, false);
  for (int slot = 0; slot < kSlotCount; ++slot) {
    SCOPED_TRACE(kBindingSlots[slot].settings_key);
    EXPECT_EQ(stored.keyboard[slot], kBindingSlots[slot].default_keycode);
    EXPECT_EQ(stored.joystick[slot], kBindingSlots[slot].default_button);
  }
  EXPECT_EQ(stored.language_index, '0');
}

// How a key is found: names in any case, blanks around names and values not
// counting, the first key of the first section of a name winning, an empty
// value kept apart from a missing key.
TEST(ParseSettingsTest, FindsKeysByPrivateProfileRules) {
  struct Case {
    std::string text;
    std::optional<std::string> width;
  };
  // Two rules meet in the repeated sections: the second [Video] is ignored even if the first lacks
  // the key, so "x=1" followed by a second section with WindowWidth=2 gives nothing. The text with
  // zero bytes needs the s suffix, as a plain literal would end at the first of them. The last
  // case puts a line of 2 << 20, or 2097152, characters before the key, which must neither be cut
  // in two nor stop the reading.
  const Case cases[] = {
      {"[Video]\r\nWindowWidth=1600\r\n", "1600"},
      {"[video]\nwindowwidth=1600", "1600"},
      {"[VIDEO]\r\n  WINDOWWIDTH   =   1600  \r\n", "1600"},
      {" [\tVideo ] \n\tWindowWidth\t=\t1600\t\n", "1600"},
      {"[Video]\r\nWindowWidth = 1600 x 2\r\n", "1600 x 2"},
      {"[Video]\r\nWindowWidth=a=b\r\n", "a=b"},
      {"[Video]\r\nWindowWidth =\r\n", ""},
      {"[Video]\r\nWindowWidth=   \r\n", ""},
      {"[Video]\r\n", std::nullopt},
      {"[Video]\r\nWindowWidth\r\n", std::nullopt},
      {"[Video]\r\nWindow Width=1\r\n", std::nullopt},
      {"[Other]\r\nWindowWidth=1\r\n", std::nullopt},
      {"WindowWidth=1\r\n[Video]\r\n", std::nullopt},
      {"[Video]\r\nWindowWidth=1\r\nWindowWidth=2\r\n", "1"},
      {"[Video]\r\nWindowWidth=1\r\n[Video]\r\nWindowWidth=2\r\n", "1"},
      {"[Video]\r\nx=1\r\n[Video]\r\nWindowWidth=2\r\n", std::nullopt},
      {"[Video]\r\n[Keyboard]\r\nWindowWidth=2\r\n", std::nullopt},
      {"\xEF\xBB\xBF[Video]\r\nWindowWidth=1024\r\n", "1024"},
      {"[Video]\rWindowWidth=1280\r", "1280"},
      {"[Video]\r\nx=\0\0\r\nWindowWidth=1\0x\r\n"s, "1"},  // a C string
      {"[Video]\r\nWindowWidth=\"1280\"\r\n", "1280"},
      {"[Video]\r\nWindowWidth=' 1280 '\r\n", " 1280 "},
      {"[Video]\r\nWindowWidth\r\nWindowWidth=1\r\n", std::nullopt},
      {"[Video] ; see [notes]\r\nWindowWidth=1\r\n", std::nullopt},
      {"[Video]\r\n\fWindowWidth\x1A=\v1\x1A\r\n", "1"},
      {"[Video]\r\n" + std::string(2 << 20, 'a') + "\r\nWindowWidth=1\r\n",
       "1"},
  };
  for (const Case& c : cases) {
    // Cut to 60 characters because one text is over two million long, and printed with escapes so
    // that control characters can be read in a failure.
    SCOPED_TRACE(::testing::PrintToString(c.text.substr(0, 60)));
    EXPECT_EQ(ParseSettings(c.text).window_width, c.width);
  }
}

TEST(ParseSettingsTest, ReadsSlotsUnderTheirSettingsKeys) {
  // The names are the keys of the file, not the labels of the window: "chat" fills index 7, which
  // the window calls "Change". Zoom is present but empty and gives "", while a slot without a line
  // gives nullopt.
  const StoredSettings stored = ParseSettings(
      "[Keyboard]\r\nchat=abc\r\nZoom=\r\n"
      "[Joystick]\r\nLeft=...\r\nPause = 20\r\n");
  EXPECT_EQ(stored.keyboard[7], "abc");  // slot 8, "Change"
  EXPECT_EQ(stored.keyboard[8], "");     // slot 9, "Prev page"
  EXPECT_EQ(stored.keyboard[5], std::nullopt);
  EXPECT_EQ(stored.joystick[0], "...");
  EXPECT_EQ(stored.joystick[10], "20");
  EXPECT_EQ(stored.joystick[7], std::nullopt);
  EXPECT_EQ(ParseSettings("[Video]\r\n").joystick[0], std::nullopt);
}

TEST(ParseSettingsTest, ReadsSwitchesAsIntegers) {
  struct Case {
    std::string line;
    std::optional<bool> fullscreen;
  };
  // Reading stops at the first character that does not belong to the number, so "1 ; on" and "1.0"
  // are 1. The value 4294967296 is 2 to the power of 32, which leaves 0 in 32 bits and so reads as
  // off.
  const Case cases[] = {
      {"Fullscreen=1", true},
      {"Fullscreen = 2", true},
      {"Fullscreen=0x1", true},
      {"Fullscreen=-1", true},
      {"Fullscreen = \"1\"", true},
      {"Fullscreen = 1 ; on", true},
      {"Fullscreen = 1.0", true},
      {"Fullscreen = 1\f", true},
      {"fullscreen = 0", false},
      {"Fullscreen=$1", false},  // read as a number, and "$" is none
      {"Fullscreen=yes", false},
      {"Fullscreen=4294967296", false},
      {"Fullscreen=", std::nullopt},
      {"Fullscreen= ", std::nullopt},
      {"Fullscreen=\"\"", std::nullopt},
      {"Fullscreen", std::nullopt},
      {"Other=1", std::nullopt},
      // The first key line decides, even when it holds no integer.
      {"Fullscreen=yes\r\nFullscreen=1", false},
      {"Fullscreen\r\nFullscreen=1", std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    const StoredSettings stored = ParseSettings("[Video]\r\n" + c.line);
    EXPECT_EQ(stored.fullscreen, c.fullscreen);
    // Setting one switch must not give the other a value.
    EXPECT_EQ(stored.pause_in_bg, std::nullopt);
  }
  EXPECT_EQ(ParseSettings("[Video]\r\nPauseInBG=3").pause_in_bg, true);
}

// The language is the topmost line of the first [Language] that the reader
// lists as one digit: blanks around it do not count, other sections do not.
TEST(ParseSettingsTest, TakesTheTopmostDigitLineOfLanguage) {
  std::string far_apart = "[Language]\r\n";
  for (int line = 1; line <= 20; ++line) {
    far_apart += line == 10   ? "5"
                 : line == 20 ? "2"
                              : "x=" + std::to_string(line);
    far_apart += "\r\n";
  }
  struct Case {
    std::string text;
    std::optional<char> index;
  };
  // A digit counts only when it is the whole line: "3=" and "Language=3" are keys with values,
  // "33" has two digits and "7" is out of range. A second [Language] is not read even when the
  // first is empty.
  const Case cases[] = {
      {"[Language]\r\n3\r\n", '3'},
      {far_apart, '5'},
      {"[Video]\r\n6\r\n[Language]\r\n1\r\n", '1'},
      {"[language]\r\n;4\r\nx=1\r\n4\r\n", '4'},
      {"[Language]\r\n3 \r\n", '3'},
      {"[Language]\r\n 3\r\n", '3'},
      {"[Language]\r\n\t3\r\n", '3'},
      {"[Language]\r\n3\0x\r\n"s, '3'},
      {"[Language]\r\n[Language]\r\n2\r\n", std::nullopt},
      {"[Language]\r\nx=1\r\n[Language]\r\n2\r\n", std::nullopt},
      {"[Language] ; ui [text]\r\n2\r\n", std::nullopt},
      {"4", std::nullopt},
      {"[Language]\r\nLanguage=3\r\n", std::nullopt},
      {"[Language]\r\ntest = 3\r\n", std::nullopt},
      {"[Language]\r\n3=\r\n", std::nullopt},
      {"[Language]\r\n7\r\n", std::nullopt},
      {"[Language]\r\n33\r\n", std::nullopt},
      {"[Language]\r\n", std::nullopt},
      {"", std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.text));
    EXPECT_EQ(ParseSettings(c.text).language_index, c.index);
  }
}

}  // namespace
}  // namespace qlm
