#include "launcher/window_values.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <utility>

#include "settings/portable_test_support.h"

namespace qlm {
namespace {

// What the window shows before anything is loaded.
WindowValues DesignValues() {
  WindowValues values;
  values.settings.video_mode = "800x600 @ 60Hz";
  values.settings.language = "English";
  for (int slot = 0; slot < kSlotCount; ++slot) {
    values.settings.keycodes[slot] =
        std::string(kBindingSlots[slot].design_keycode);
    values.settings.buttons[slot] = "...";
    values.key_names[slot] = "...";
  }
  return values;
}

TEST(ApplyStoredSettingsTest, EmptyFileKeepsEveryValueAndNamesDesignKeys) {
  WindowValues values = DesignValues();
  ApplyStoredSettings(ParseSettings(""), values);
  EXPECT_EQ(values.settings.video_mode, "800x600 @ 60Hz");
  EXPECT_FALSE(values.settings.fullscreen);
  EXPECT_EQ(values.settings.language, "English");
  EXPECT_EQ(values.settings.buttons[0], "...");
  EXPECT_EQ(values.settings.keycodes[5], "8");
  EXPECT_EQ(values.key_names[5], "Backpace");
  EXPECT_EQ(values.key_names[0], "Left");
}

TEST(ApplyStoredSettingsTest, StoredValuesReplaceShownOnes) {
  WindowValues values = DesignValues();
  ApplyStoredSettings(ParseSettings("[Video]\r\nWindowWidth=1600\r\n"
                                    "WindowHeight = 1200\r\nFullscreen=0x1\r\n"
                                    "PauseInBG=\r\n[Keyboard]\r\n"
                                    "Left=97\r\nRight=abc\r\nUp=\r\n"
                                    "[Joystick]\r\nMap=weird\r\n[Language]\r\n"
                                    "5\r\n2\r\n"),
                      values);
  EXPECT_EQ(values.settings.video_mode, "1600x1200 @ 60Hz");
  EXPECT_TRUE(values.settings.fullscreen);
  EXPECT_FALSE(values.settings.pause_in_bg);  // empty: stays as it was
  EXPECT_EQ(values.settings.language, "Portugues");
  EXPECT_EQ(values.settings.keycodes[0], "97");
  EXPECT_EQ(values.key_names[0], "A");
  EXPECT_EQ(values.settings.keycodes[1], "abc");  // kept unchanged
  EXPECT_EQ(values.key_names[1], "");
  EXPECT_EQ(values.settings.keycodes[2], "");  // present and empty
  EXPECT_EQ(values.key_names[2], "");
  EXPECT_EQ(values.settings.keycodes[3], "1073741905");  // absent: design
  EXPECT_EQ(values.key_names[3], "Down");
  EXPECT_EQ(values.settings.buttons[9], "weird");
  EXPECT_EQ(values.settings.buttons[8], "...");
}

// Half a size shows as stored, so that it matches no mode and a save leaves
// the stored lines alone; with neither half the list keeps its text.
TEST(ApplyStoredSettingsTest, HalfAVideoModeShowsAsStored) {
  const std::pair<const char*, const char*> cases[] = {
      {"[Video]\r\nWindowWidth=1920\r\n", "1920x @ 60Hz"},
      {"[Video]\r\nWindowHeight=768\r\n", "x768 @ 60Hz"},
      {"[Video]\r\nWindowWidth=\"1280\"\r\nWindowHeight='720'\r\n",
       "1280x720 @ 60Hz"},
      {"[Video]\r\nFullscreen=1\r\n", "800x600 @ 60Hz"},
  };
  for (const auto& [text, shown] : cases) {
    WindowValues values = DesignValues();
    ApplyStoredSettings(ParseSettings(text), values);
    EXPECT_EQ(values.settings.video_mode, shown) << text;
  }
}

std::string CorpusFile(std::string_view name) {
  const std::string path =
      std::string(QLM_PROFILE_CORPUS_DIR) + "/" + std::string(name) + ".ini";
  return settings_test::ReadWholeFile(path);
}

// What the window shows for files that the game reads otherwise than a plain
// reading would: the expected values are those the game reads.
TEST(ApplyStoredSettingsTest, ShowsWhatTheGameReads) {
  struct Row {
    const char* file;
    const char* video_mode;
    bool fullscreen;
    bool pause_in_bg;
    const char* language;
    int slot = -1;  // a binding slot to look at, or -1
    const char* keycode = "";
    const char* key_name = "";
    const char* button = "";
  };
  const Row rows[] = {
      {"switch-quoted", "800x600 @ 60Hz", true, false, "English", -1},
      {"switch-trailing-comment", "800x600 @ 60Hz", true, false, "English", -1},
      {"switch-decimal-point", "800x600 @ 60Hz", false, true, "English", -1},
      {"switch-form-feed", "800x600 @ 60Hz", true, false, "English", -1},
      {"switch-dollar-hex", "800x600 @ 60Hz", false, false, "English", -1},
      {"switch-2-and-0x1", "800x600 @ 60Hz", true, true, "English", -1},
      {"switch-01-and-minus-1", "800x600 @ 60Hz", true, true, "English", -1},
      {"switch-empty-and-wrapping", "800x600 @ 60Hz", false, false, "English",
       -1},
      {"switch-29-characters", "800x600 @ 60Hz", false, false, "English", -1},
      {"size-quoted", "1280x720 @ 60Hz", false, false, "English", -1},
      {"size-width-only", "1920x @ 60Hz", true, false, "English", -1},
      {"keycode-quoted", "800x600 @ 60Hz", false, false, "English", 0, "97",
       "A", "..."},
      {"keycode-quotes-within-quotes", "800x600 @ 60Hz", false, false,
       "English", 0, "\"97\"", "", "..."},
      {"language-leading-blank", "800x600 @ 60Hz", false, false, "Deutsch", -1},
      {"language-trailing-blank", "800x600 @ 60Hz", false, false, "Deutsch",
       -1},
      {"language-trailing-tab", "800x600 @ 60Hz", false, false, "Deutsch", -1},
      {"language-digit-in-other-section", "800x600 @ 60Hz", false, false,
       "Portugues", -1},
      // The game sees no [Keyboard]: the design keycode stays.
      {"section-bracket-in-comment", "800x600 @ 60Hz", false, false, "English",
       0, "1073741904", "Left", "4"},
      // A key line without "=" hides the later one.
      {"key-bare-line", "800x600 @ 60Hz", false, false, "English", 4, "13",
       "Enter", "..."},
      {"nul-in-value", "800x600 @ 60Hz", false, false, "English", 0, "97", "A",
       "..."},
      {"blank-characters",
       "1024x\xA0"
       "768 @ 60Hz",
       false, false, "English", -1},
      {"utf16le-mark", "1680x1050 @ 60Hz", true, false, "Italiano", 0, "97",
       "A", "..."},
      {"utf16be-mark", "1680x1050 @ 60Hz", true, false, "Italiano", 0, "97",
       "A", "..."},
      {"utf8-mark", "1280x960 @ 60Hz", false, false, "Russian", -1},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.file);
    WindowValues values = DesignValues();
    ApplyStoredSettings(ParseSettings(CorpusFile(row.file)), values);
    EXPECT_EQ(values.settings.video_mode, row.video_mode);
    EXPECT_EQ(values.settings.fullscreen, row.fullscreen);
    EXPECT_EQ(values.settings.pause_in_bg, row.pause_in_bg);
    EXPECT_EQ(values.settings.language, row.language);
    if (row.slot < 0) continue;
    EXPECT_EQ(values.settings.keycodes[row.slot], row.keycode);
    EXPECT_EQ(values.key_names[row.slot], row.key_name);
    EXPECT_EQ(values.settings.buttons[row.slot], row.button);
  }
}

}  // namespace
}  // namespace qlm
