// The text a save makes of a file: the launcher's lines in their exact form,
// every other line kept, the language line alone and in its place.
#include "settings/settings_saver.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "settings/file_error.h"
#include "settings/ini_text.h"
#include "settings/settings_format.h"
#include "settings/settings_reader.h"
#include "settings/settings_test_support.h"

namespace qlm {
namespace {

using namespace std::string_literals;
using settings_test::kFirstSaveText;
using settings_test::StartUpValues;

// The sections of the first-save text, each with its lines.
std::string Part(std::string_view from, std::string_view to) {
  // A `from` that is not in the text gives npos here, and substr then throws std::out_of_range.
  // Nothing catches that while the constants below are set up, so a renamed section stops the
  // whole test program rather than one test.
  const std::size_t begin = kFirstSaveText.find(from);
  // An empty `to` asks for the rest of the text. It needs its own branch because find("") gives 0,
  // not the end.
  const std::size_t end =
      to.empty() ? kFirstSaveText.size() : kFirstSaveText.find(to);
  return std::string(kFirstSaveText.substr(begin, end - begin));
}
// Each part ends where the next one's header begins, so the four joined in this order are the
// first-save text again. The tests join them in other orders to describe files in which some
// sections already stand.
const std::string kVideo = Part("[Video]", "[Keyboard]");
const std::string kKeyboard = Part("[Keyboard]", "[Joystick]");
const std::string kJoystick = Part("[Joystick]", "[Language]");
const std::string kEnglish = Part("[Language]", "");
// The [Video] section without its header line: the 2 steps over the header's CR LF. It fits where
// the old text brings its own "[Video]". It must be defined after kVideo, since constants of one
// source file are set up in order.
const std::string kVideoKeys = kVideo.substr(kVideo.find("\r\n") + 2);

// A name LanguageIndexOf does not know, such as "english", "none" or "", leaves the save without a
// [Language] write, though old language lines are still removed.
SettingsValues WithLanguage(std::string language) {
  SettingsValues values = StartUpValues();
  values.language = std::move(language);
  return values;
}

// A text FindVideoMode does not find yields no WindowWidth and no WindowHeight write; Fullscreen
// and PauseInBG are written all the same.
SettingsValues WithVideoMode(std::string mode) {
  SettingsValues values = StartUpValues();
  values.video_mode = std::move(mode);
  return values;
}

// Counts lines as the settings code's own LineReader splits them, so the result does not rest on
// one kind of line end.
int LineCount(std::string_view text) {
  int count = 0;
  LineReader reader(text);
  TextLine line;
  while (reader.Next(line)) ++count;
  return count;
}

TEST(ApplySaveTest, FirstSaveGivesTheThirtyOneLines) {
  // 31 is one header and four keys for [Video], one header and eleven slots each for [Keyboard]
  // and [Joystick], and a header and the bare digit for [Language]: 5 + 12 + 12 + 2.
  EXPECT_EQ(LineCount(kFirstSaveText), 31);
  EXPECT_EQ(ApplySave("", StartUpValues()), kFirstSaveText);
  // The file a first save creates holds "[Video]" before the writes.
  EXPECT_EQ(ApplySave("[Video]\r\n", StartUpValues()), kFirstSaveText);
}

TEST(ApplySaveTest, ChangingTheLanguageReplacesTheLanguageLine) {
  std::string expected(kFirstSaveText);
  // The text ends in "0", CR, LF, so the language digit is the third byte from the end. Deutsch
  // has the digit 3, and no other byte may differ.
  expected.replace(expected.size() - 3, 1, "3");
  EXPECT_EQ(ApplySave(kFirstSaveText, WithLanguage("Deutsch")), expected);
}

// A value that UTF-16 cannot carry so that it reads back the same is
// refused for a UTF-16 file, which then stays as it was.
TEST(ApplySaveTest, RefusesAValueAUtf16FileCannotKeep) {
  // A little-endian UTF-16 mark followed by "[Video]" at two bytes a character. The `s` suffix is
  // needed: without it the string would end at the first NUL, right after the bracket.
  const std::string utf16_file = "\xFF\xFE[\0V\0i\0d\0e\0o\0]\0"s;
  // The two values fail for different reasons. 0xFF is not UTF-8 at all. The other is a high and a
  // low surrogate of three bytes each; side by side in UTF-16 they form one character, which
  // decodes to four bytes instead of the six written, so the comparison in WriteSaved refuses it.
  for (const std::string& value :
       {"\xFF"s, "\xED\xA0\x80"s + "\xED\xB0\x80"s /* two halves */}) {
    SCOPED_TRACE(::testing::PrintToString(value));
    SettingsValues values = StartUpValues();
    values.buttons[0] = value;
    EXPECT_THROW(ApplySave(utf16_file, values), FileError);
  }
  // A lone half is kept and reads back as it was.
  SettingsValues values = StartUpValues();
  // With no low half after it, the high half stays a unit of its own and decodes to the same three
  // bytes, so the comparison in WriteSaved passes.
  values.buttons[0] = "\xED\xA0\x80";
  EXPECT_EQ(ParseSettings(ApplySave(utf16_file, values)).joystick[0],
            values.buttons[0]);
}

TEST(ApplySaveTest, KeepsForeignLinesByteForByte) {
  // These lines stand before any section header, and the first has trailing blanks, which a save
  // must not trim.
  const std::string foreign_top =
      "; Quillmoor settings = keep me  \r\n"
      "\r\n";
  // Several lines here only resemble the launcher's own: "test = 1" inside a comment, "latest" and
  // "atest", which merely end in "test", and "5 = five", which begins with a digit but is no bare
  // language line. None of them may be replaced or removed.
  const std::string text = foreign_top +
                           "[Video]\r\n"
                           "  ; note: test = 1\r\n"
                           "WindowWidth=1024\r\n"
                           "Gamma = 1.5 \r\n"
                           "\r\n"
                           "[Mods]\r\n"
                           "  path = C:\\Program Files\\x\t\r\n"
                           "latest = 5\r\n"
                           "5 = five\r\n"
                           "[Language]\r\n"
                           "atest = 5\r\n";
  // WindowWidth changes where it stands. The three missing keys go after Gamma, the last line of
  // [Video] that is not blank, and so before the empty line. [Language] has no "test" key, so the
  // 0 follows "atest = 5", and the two absent sections come last.
  const std::string expected = foreign_top +
                               "[Video]\r\n"
                               "  ; note: test = 1\r\n"
                               "WindowWidth = 800\r\n"
                               "Gamma = 1.5 \r\n"
                               "WindowHeight = 600\r\n"
                               "Fullscreen = 0\r\n"
                               "PauseInBG = 0\r\n"
                               "\r\n"
                               "[Mods]\r\n"
                               "  path = C:\\Program Files\\x\t\r\n"
                               "latest = 5\r\n"
                               "5 = five\r\n"
                               "[Language]\r\n"
                               "atest = 5\r\n"
                               "0\r\n" +
                               kKeyboard + kJoystick;
  EXPECT_EQ(ApplySave(text, StartUpValues()), expected);
}

// Where the launcher's lines go in a file that has some of them already.
TEST(ApplySaveTest, PlacesLinesWhereTheWritesPutThem) {
  struct Case {
    const char* what;
    std::string text;
    SettingsValues values;
    std::string expected;
  };
  // Sections already in the file keep their place, and missing ones follow in the order of
  // SaveWrites: Video, Keyboard, Joystick, Language. In the case with stray language lines, 2, 4,
  // "3 " and 1 go, and the 0 takes the place of the 5, the first one inside [Language]. The last
  // three cases remove a first line, which brings mark bytes to the front: an extra UTF-8 mark or
  // an empty line keeps those bytes part of the text instead of letting them set the file's
  // encoding.
  const Case cases[] = {
      {"missing keys follow the section's last line that is not blank",
       "[Video]\nFullscreen=1\n\n \t\n[Other]\nx=1\n", StartUpValues(),
       "[Video]\r\nFullscreen = 0\r\nWindowWidth = 800\r\n"
       "WindowHeight = 600\r\nPauseInBG = 0\r\n\r\n \t\r\n[Other]\r\nx=1\r\n" +
           kKeyboard + kJoystick + kEnglish},
      {"missing sections are added at the end in order",
       "[Joystick]\r\nLeft=5\r\n", StartUpValues(),
       kJoystick + kVideo + kKeyboard + kEnglish},
      {"key names match in any case and keep their spelling",
       "[VIDEO]\r\n  fullscreen\t=  1  \r\n", StartUpValues(),
       "[VIDEO]\r\nfullscreen = 0\r\nWindowWidth = 800\r\n"
       "WindowHeight = 600\r\nPauseInBG = 0\r\n" +
           kKeyboard + kJoystick + kEnglish},
      {"only the first section of a name is written",
       "[Video]\r\nFullscreen=1\r\n[video]\r\nFullscreen=1\r\n",
       StartUpValues(),
       "[Video]\r\nFullscreen = 0\r\nWindowWidth = 800\r\n"
       "WindowHeight = 600\r\nPauseInBG = 0\r\n[video]\r\nFullscreen=1\r\n" +
           kKeyboard + kJoystick + kEnglish},
      {"the language line takes the place of the key test",
       "[Language]\r\nfoo=1\r\nTEST = 4\r\nbar=2\r\n", WithLanguage("Deutsch"),
       "[Language]\r\nfoo=1\r\n3\r\nbar=2\r\n" + kVideo + kKeyboard +
           kJoystick},
      {"the language line stays where the old one stood",
       "[Language]\r\n1\r\nbar=2\r\n", WithLanguage("Deutsch"),
       "[Language]\r\n3\r\nbar=2\r\n" + kVideo + kKeyboard + kJoystick},
      {"the language line follows the last line that is not blank",
       "[Language]\r\nbar=2\r\n\r\n[Other]\r\n", WithLanguage("Russian"),
       "[Language]\r\nbar=2\r\n6\r\n\r\n[Other]\r\n" + kVideo + kKeyboard +
           kJoystick},
      {"every other language line goes, wherever it stands",
       "2\r\n[Video]\r\n4\r\n3 \r\n[Language]\r\n5\r\n1\r\n", StartUpValues(),
       "[Video]\r\n" + kVideoKeys + "[Language]\r\n0\r\n" + kKeyboard +
           kJoystick},
      {"a language line with blanks around it is replaced like a bare one",
       "[Language]\r\n\t3 \r\nbar=2\r\n", WithLanguage("Russian"),
       "[Language]\r\n6\r\nbar=2\r\n" + kVideo + kKeyboard + kJoystick},
      {"a key line without a value is the one written",
       "[Joystick]\r\nSelect\r\nSelect = 7\r\n", StartUpValues(),
       "[Joystick]\r\nSelect = 0\r\nSelect = 7\r\nLeft = 13\r\n"
       "Right = 14\r\nUp = 11\r\nDown = 12\r\nCancel = 1\r\nMenu = 3\r\n"
       "Chat = 2\r\nZoom = 9\r\nMap = 10\r\nPause = 6\r\n" +
           kVideo + kKeyboard + kEnglish},
      {"a section line whose name runs to its last bracket is another section",
       "[Keyboard] ; see [notes]\r\nLeft=97\r\n", StartUpValues(),
       "[Keyboard] ; see [notes]\r\nLeft=97\r\n" + std::string(kFirstSaveText)},
      {"no language name, no language line, the section stays",
       "[Language]\r\n2\r\n", WithLanguage("english"),
       "[Language]\r\n" + kVideo + kKeyboard + kJoystick},
      {"no language name, no section added", "", WithLanguage(""),
       kVideo + kKeyboard + kJoystick},
      {"a video mode that is no row leaves the stored size alone",
       "[Video]\r\nWindowWidth=1600\r\nWindowHeight=1200\r\n",
       WithVideoMode("1600x1200 @ 60Hz"),
       "[Video]\r\nWindowWidth=1600\r\nWindowHeight=1200\r\n"
       "Fullscreen = 0\r\nPauseInBG = 0\r\n" +
           kKeyboard + kJoystick + kEnglish},
      {"a video mode that is no row writes no size into a new file", "",
       WithVideoMode("800x600 @ 60hz"),
       "[Video]\r\nFullscreen = 0\r\nPauseInBG = 0\r\n" + kKeyboard +
           kJoystick + kEnglish},
      {"every line end becomes CR LF", "[Other]\nx=1\ry=2\r\r\nz",
       StartUpValues(),
       "[Other]\r\nx=1\r\ny=2\r\n\r\nz\r\n" + std::string(kFirstSaveText)},
      {"a byte-order mark is kept", "\xEF\xBB\xBF[Video]\r\n", StartUpValues(),
       "\xEF\xBB\xBF" + std::string(kFirstSaveText)},
      {"a line that comes to stand first with a mark's bytes gets a mark",
       "1\r\n\xEF\xBB\xBF[Video]\r\n", StartUpValues(),
       "\xEF\xBB\xBF\xEF\xBB\xBF[Video]\r\n" + std::string(kFirstSaveText)},
      {"a line that comes to stand first with UTF-16 mark bytes stays apart",
       "3\r\n\xFF\xFE"
       "abc\r\n",
       StartUpValues(),
       "\r\n\xFF\xFE"
       "abc\r\n" +
           std::string(kFirstSaveText)},
      {"the same for the other byte order", "3\r\n\xFE\xFFx\r\n",
       StartUpValues(), "\r\n\xFE\xFFx\r\n" + std::string(kFirstSaveText)},
  };
  for (const Case& c : cases) {
    // EXPECT_EQ does not stop the loop, so the trace is what tells which row failed.
    SCOPED_TRACE(c.what);
    EXPECT_EQ(ApplySave(c.text, c.values), c.expected);
  }
}

// A value is written so that reading it gives it back: as it is, or quoted
// when the reader would take blanks or quotes off it.
TEST(ApplySaveTest, WritesValuesSoTheyReadBackExactly) {
  // Slots 0 to 4 are Left, Right, Up, Down and Select, as the expected lines below show.
  SettingsValues values = StartUpValues();
  values.fullscreen = true;
  values.keycodes[0] = "";
  // Matching quotes around a value would be taken off on reading, so it is written inside double
  // quotes. The lone opening quote of the next value has no partner and needs none.
  values.keycodes[1] = "'7'";
  values.keycodes[2] = "\"a";
  // Four dots are not kNoButtonText, so this value is written like any other.
  values.buttons[0] = "....";
  values.buttons[1] = "a=b";
  values.buttons[2] = " 1 2 ";
  // A line break inside a value would split it into two lines of the file, so it is dropped and
  // "xy" is written. This is the one value here that does not come back as it was given.
  values.buttons[3] = "x\r\ny";
  values.buttons[4] = "0 ; A";
  const std::string saved = ApplySave("", values);
  // Each fragment begins with the line end before it, so it can match only at the start of a line,
  // and the section header in it ties the keys to the right section.
  for (const std::string_view line :
       {"\r\nFullscreen = 1\r\n",
        "\r\n[Keyboard]\r\nLeft = \r\nRight = \"'7'\"\r\nUp = \"a\r\n",
        "\r\n[Joystick]\r\nLeft = ....\r\nRight = a=b\r\nUp = \" 1 2 \"\r\n"
        "Down = xy\r\nSelect = 0 ; A\r\n"}) {
    EXPECT_NE(saved.find(line), std::string::npos) << line;
  }
}

// A button-number label showing "..." has no button behind it, and the game
// would read those dots as button 0: its key keeps what the file holds.
TEST(ApplySaveTest, ControllerSlotShowingDotsKeepsWhatTheFileHolds) {
  SettingsValues dots = StartUpValues();
  dots.buttons.fill("...");
  // One slot with a real button among the dots shows that slots are decided one by one: only Right
  // is written.
  dots.buttons[1] = "5";
  struct Case {
    std::string_view what;
    std::string old_text;
    SettingsValues values;
    std::string want;
  };
  // Where Left is on dots, its line keeps even its spacing, "Left=2" or "Left  =  ...", because no
  // write touches it. Right holds a button, so "Right=..." becomes "Right = 5", and a missing
  // Right is added after the section's last line.
  const Case cases[] = {
      {"no [Joystick] section: none is added", "[Video]\r\n", dots,
       kVideo + kKeyboard + "[Joystick]\r\nRight = 5\r\n" + kEnglish},
      {"half of the keys: the others stay absent",
       "[Joystick]\r\nLeft=2\r\nPause = 7\r\n", dots,
       "[Joystick]\r\nLeft=2\r\nPause = 7\r\nRight = 5\r\n" + kVideo +
           kKeyboard + kEnglish},
      {"a literal dots line stays as it is",
       "[Joystick]\r\nLeft  =  ...\r\nRight=...\r\n", dots,
       "[Joystick]\r\nLeft  =  ...\r\nRight = 5\r\n" + kVideo + kKeyboard +
           kEnglish},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(ApplySave(c.old_text, c.values), c.want);
  }
  // Every label on dots: the section is not made at all.
  SettingsValues all_dots = StartUpValues();
  all_dots.buttons.fill("...");
  // SaveWrites still passes on a [Joystick] entry here, but one without writes, and such an entry
  // must not bring a header into the file.
  EXPECT_EQ(ApplySave("", all_dots), kVideo + kKeyboard + kEnglish);
  // Only the exact design text is left out; other dotted values are written.
  all_dots.buttons[0] = ".. .";
  EXPECT_NE(ApplySave("", all_dots).find("[Joystick]\r\nLeft = .. .\r\n"),
            std::string::npos);
}

// Files a save must bring into a form that a second save keeps as it is,
// with the values readable and one language line at most.
const std::string kAwkwardFiles[] = {
    "",
    std::string(kFirstSaveText),
    "\xEF\xBB\xBF",
    "[Language]\r\ntest=3\r\nfoo=1\r\ntest=4\r\n",
    "[Language]\r\nfoo=1\r\n",
    "0\n1\n2\n[Language]\n\n\n[Language]\n3\n",
    "[Video]\rFullscreen=yes\r\r[Keyboard]\nLeft\n Left = 1\n",
    "[Joystick]\r\nLeft=1\r\n[Video\r\nWindowWidth=5\r\n]x[\r\n",
    "[Keyboard]\r\nLeft=\0\r\n\0\0[Video]\r\n"s,
    "\r\r\r\n\n\n",
    "0\r\xEF\xBB\xBF[video]\r\nFullscreen=1\r\n",
    "[Video]\r\nWindowWidth=1600\r\nWindowHeight=1200\r\n\r\n",
};

// Values picked to upset a second pass: an empty one, one that looks like the "test" key, one that
// needs quotes for its blanks and one that is just "=". No button may be "..." here, since that
// slot would not be written and the read-back check would fail.
SettingsValues UnusualValues() {
  SettingsValues values = StartUpValues();
  values.video_mode = "1024x614 @ 60Hz";
  values.fullscreen = true;
  values.pause_in_bg = true;
  values.keycodes[4] = "";
  values.keycodes[6] = "test=1";
  values.buttons[0] = " 7 ";
  values.buttons[9] = "=";
  values.language = "Deutsch";
  return values;
}

TEST(ApplySaveTest, SecondSaveKeepsTheTextAndValuesReadBack) {
  // The last set names no known language, so the loop also covers saves that must leave no
  // language line behind. Twelve files with three sets make 36 combinations.
  const SettingsValues value_sets[] = {StartUpValues(), UnusualValues(),
                                       WithLanguage("none")};
  for (const std::string& text : kAwkwardFiles) {
    for (const SettingsValues& values : value_sets) {
      SCOPED_TRACE(::testing::PrintToString(text) + " " + values.language);
      const std::string once = ApplySave(text, values);
      // The second save finds all its lines present and must put each where it already is. A line
      // that moved, or a blank or mark added again, would make the file change with every save.
      EXPECT_EQ(ApplySave(once, values), once);

      const StoredSettings stored = ParseSettings(once);
      for (int slot = 0; slot < kSlotCount; ++slot) {
        EXPECT_EQ(stored.keyboard[slot], values.keycodes[slot]);
        EXPECT_EQ(stored.joystick[slot], values.buttons[slot]);
      }
      EXPECT_EQ(stored.fullscreen, values.fullscreen);
      EXPECT_EQ(stored.pause_in_bg, values.pause_in_bg);
      // Only the unusual set has this mode. Its height of 614 differs from the 600 of the start-up
      // values and from the sizes in the awkward files, so a stale height cannot pass.
      if (values.video_mode == "1024x614 @ 60Hz") {
        EXPECT_EQ(stored.window_height, "614");
      }
      // Counted over the whole text, not just [Language], because a save also removes language
      // lines from other sections and from before the first header.
      int language_lines = 0;
      LineReader reader(once);
      TextLine line;
      while (reader.Next(line)) language_lines += IsLanguageLine(line.text);
      const bool named = values.language != "none";
      EXPECT_EQ(language_lines, named ? 1 : 0);
      EXPECT_EQ(stored.language_index.has_value(), named);
    }
  }
}

TEST(ApplySaveTest, CopesWithHostileFiles) {
  // 1048576 characters without a line end, in a section that gets new keys, so the keys must be
  // placed after the long line and not inside it.
  const std::string long_line(1 << 20, 'q');
  std::string many_sections;
  // None of these names is one the launcher writes, so all of them must be passed over and the
  // four sections added after the last.
  for (int i = 0; i < 100000; ++i) {
    many_sections += "[S" + std::to_string(i) + "]\r\nk=v\r\n";
  }
  // Each line grows by one byte when LF becomes CR LF, 200000 bytes in all. The text has 2288890
  // bytes, so the room ApplySave reserves beyond it, an eighth plus 1024, is about 287000 and
  // holds the growth.
  std::string lf_lines;
  std::string lf_lines_crlf;
  for (int i = 0; i < 200000; ++i) {
    lf_lines += "line " + std::to_string(i) + "\n";
    lf_lines_crlf += "line " + std::to_string(i) + "\r\n";
  }
  struct Case {
    const char* what;
    std::string text;
    std::string expected;
  };
  // The `s` suffix keeps the NUL bytes in the literals. A line holding just a NUL does not count
  // as blank: the new [Video] keys come after it.
  const Case cases[] = {
      {"a 1 MB line", "[Video]\r\n" + long_line + "\r\n",
       "[Video]\r\n" + long_line + "\r\n" + kVideoKeys + kKeyboard + kJoystick +
           kEnglish},
      {"NUL bytes", "[Video]\r\nx=\0\r\n\0\r\n"s,
       "[Video]\r\nx=\0\r\n\0\r\n"s + kVideoKeys + kKeyboard + kJoystick +
           kEnglish},
      {"100000 sections", many_sections,
       many_sections + std::string(kFirstSaveText)},
      {"many LF lines", lf_lines, lf_lines_crlf + std::string(kFirstSaveText)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string saved = ApplySave(c.text, StartUpValues());
    EXPECT_TRUE(saved == c.expected);  // no dump of megabytes on failure
    // The sizes are printed on failure, which shows how far apart the two texts are.
    EXPECT_EQ(saved.size(), c.expected.size());
  }
}

}  // namespace
}  // namespace qlm
