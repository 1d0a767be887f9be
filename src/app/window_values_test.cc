#include "app/window_values.h"

#include <gtest/gtest.h>

#include <utility>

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

}  // namespace
}  // namespace qlm
