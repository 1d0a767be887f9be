#include "launcher/accessible_names.h"

#include <gtest/gtest.h>

#include <vector>

#include "launcher/player_texts_test_support.h"

namespace qlm {
namespace {

constexpr CaptureSlot Keyboard(int slot) {
  return {BindingColumn::kKeyboard, slot};
}
constexpr CaptureSlot Controller(int slot) {
  return {BindingColumn::kController, slot};
}

TEST(AccessibleNamesTest, CaptureButtonsNameColumnActionAndBinding) {
  struct Case {
    CaptureSlot capture;
    const char* caption;
    const char* binding;
    std::vector<int> shared_with;
    const char* name;
  };
  const Case cases[] = {
      // Both columns' "Left" told apart, with the bound key or button.
      {Keyboard(0), "Left", "A", {}, "Keyboard, Left: A"},
      {Controller(0), "Left", "13", {}, "Controller, Left: button 13"},
      // The slots whose settings key differs from their caption read as
      // their caption, as the player sees them.
      {Keyboard(7), "Change", "C", {}, "Keyboard, Change: C"},
      {Controller(8), "Prev page", "4", {}, "Controller, Prev page: button 4"},
      {Keyboard(5), "Cancel", "Backpace", {}, "Keyboard, Cancel: Backpace"},
      // Nothing bound: an unknown keycode shows no name; a file without
      // the key leaves the design text.
      {Keyboard(1), "Right", "", {}, "Keyboard, Right: none"},
      {Controller(1), "Right", "...", {}, "Controller, Right: none"},
      // A file's text is read as it stands.
      {Controller(2), "Up", "abc", {}, "Controller, Up: button abc"},
      // While a capture waits, what the button says instead.
      {Keyboard(0),
       "Press any button",
       "A",
       {},
       "Keyboard, Left: Press any button"},
      {Controller(10),
       "Hold any button",
       "7",
       {},
       "Controller, Pause: Hold any button"},
      // Shared bindings name the other actions.
      {Keyboard(0),
       "Left",
       "A",
       {4},
       "Keyboard, Left: A, also bound to Select"},
      {Controller(4),
       "Select",
       "2",
       {0, 6},
       "Controller, Select: button 2, also bound to Left and Menu"},
      {Keyboard(10),
       "Pause",
       "Esc",
       {0, 1, 9},
       "Keyboard, Pause: Esc, also bound to Left, Right and Map"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(CaptureButtonName(c.capture, c.caption, c.binding, c.shared_with),
              c.name);
  }
}

TEST(AccessibleNamesTest, SharedNoteAndHintAreEmptyForABindingOfItsOwn) {
  EXPECT_EQ(SharedNote({}), "");
  const std::vector<int> one{4};
  EXPECT_EQ(SharedNote(one), "also bound to Select");
  const std::vector<int> two{7, 8};
  EXPECT_EQ(SharedNote(two), "also bound to Change and Prev page");
  EXPECT_EQ(SharedHint({}), "");
  EXPECT_EQ(SharedHint(two), "Also bound to Change and Prev page");
}

TEST(AccessibleNamesTest, WindowControlsReadWithoutTheirRules) {
  struct Case {
    Control control;
    const char* name;
  };
  const Case cases[] = {
      {Control::kVideoModeList, player_texts::kVideoModeName},
      {Control::kLanguageList, player_texts::kLanguageName},
      {Control::kVideoHeading, player_texts::kVideoName},
      {Control::kLanguageHeading, player_texts::kLanguageName},
      {Control::kKeyboardHeading, player_texts::kKeyboardName},
      {Control::kControllerHeading, player_texts::kControllerName},
      {Control::kSave, player_texts::kSaveOptions},
      {Control::kFullscreenBox, player_texts::kFullscreen},
      {Control::kPauseBox, player_texts::kPauseInBackground},
      {Control::kResetKeyboard, player_texts::kResetKeyboard},
      {Control::kResetController, player_texts::kResetController},
      {Control::kAbout, player_texts::kHelpAbout},
      {Control::kOpen, player_texts::kOpenInNotepad},
  };
  // Every window-wide control has its row.
  ASSERT_EQ(std::size(cases), kWindowControls.size());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(AccessibleNameOf(c.control), c.name);
  }
}

}  // namespace
}  // namespace qlm
