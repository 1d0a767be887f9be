#include <gtest/gtest.h>

#include "keys/key_names.h"
#include "settings/binding_slots.h"
#include "settings/languages.h"
#include "settings/reset_defaults.h"
#include "settings/video_modes.h"

namespace qlm {
namespace {

TEST(VideoModesTest, MatchesTextsExactlyAndJoinsStoredSizes) {
  for (const VideoMode& mode : kVideoModes) {
    SCOPED_TRACE(mode.text);
    EXPECT_EQ(VideoModeText(mode.width, mode.height), mode.text);
    EXPECT_EQ(FindVideoMode(mode.text), &mode);
  }
  EXPECT_EQ(FindVideoMode("1024x614 @ 60Hz")->height, "614");
  EXPECT_EQ(VideoModeText("1600", "1200"), "1600x1200 @ 60Hz");
  EXPECT_EQ(FindVideoMode("1600x1200 @ 60Hz"), nullptr);
  EXPECT_EQ(FindVideoMode("800X600 @ 60Hz"), nullptr);
  EXPECT_EQ(FindVideoMode("800x600 @ 60Hz "), nullptr);
}

TEST(LanguagesTest, NamesAndIndexesMatchExactly) {
  for (const Language& language : kLanguages) {
    SCOPED_TRACE(language.name);
    EXPECT_EQ(LanguageIndexOf(language.name), language.index);
    EXPECT_EQ(LanguageName(language.index), language.name);
  }
  EXPECT_EQ(LanguageIndexOf("Deutsch"), '3');
  EXPECT_EQ(LanguageIndexOf("deutsch"), std::nullopt);
  EXPECT_EQ(LanguageName('7'), std::nullopt);
}

TEST(ResetDefaultsTest, KeyboardDefaultsAreNamedKeysThatNameBack) {
  const std::string_view names[kSlotCount] = {"Left",  "Right", "Up",  "Down",
                                              "Enter", "Space", "Tab", "C",
                                              "Z",     "M",     "Esc"};
  for (int slot = 0; slot < kSlotCount; ++slot) {
    SCOPED_TRACE(kBindingSlots[slot].settings_key);
    const KeyboardBinding binding = DefaultKeyboardBinding(slot);
    EXPECT_EQ(binding.name, names[slot]);
    EXPECT_EQ(binding.keycode, kBindingSlots[slot].default_keycode);
    // The start-up pass turns the name back into a code; a default binding
    // must survive it unchanged.
    EXPECT_EQ(KeyNameToCode(binding.name), binding.keycode);
  }
  EXPECT_EQ(DefaultKeyboardBinding(5).keycode, "32");  // Cancel: Space
  EXPECT_EQ(kBindingSlots[5].design_keycode, "8");
}

TEST(ResetDefaultsTest, ControllerDefaultsFollowTheSlots) {
  const std::string_view buttons[kSlotCount] = {
      "13", "14", "11", "12", "0", "1", "3", "2", "9", "10", "6"};
  for (int slot = 0; slot < kSlotCount; ++slot) {
    EXPECT_EQ(DefaultControllerButton(slot), buttons[slot])
        << "slot " << slot + 1;
  }
}

}  // namespace
}  // namespace qlm
