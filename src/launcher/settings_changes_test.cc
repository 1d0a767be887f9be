/*
 * Checks the two pure steps of a save, comparing and merging, without touching a file. Both tests
 * are tables whose cases edit a fresh object through small functions, so each case spells out only
 * what departs from Shown(). The merge test parses its file from a string and passes Shown() as
 * the fallback.
 */
#include "launcher/settings_changes.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace qlm {
namespace {

// The values a window shows after loading a file of the game's defaults.
SettingsValues Shown() {
  SettingsValues values;
  values.video_mode = "800x600 @ 60Hz";
  values.language = "English";
  // Taken from the slot table, so the expected values follow the defaults if they change. The two
  // switches are not set here and keep the defaults of SettingsValues.
  for (int slot = 0; slot < kSlotCount; ++slot) {
    values.keycodes[slot] = std::string(kBindingSlots[slot].default_keycode);
    values.buttons[slot] = std::string(kBindingSlots[slot].default_button);
  }
  return values;
}

TEST(ChangesBetweenTest, NamesExactlyTheValuesThatDiffer) {
  struct Case {
    const char* what;
    std::function<void(SettingsValues&)> change;
    std::function<void(SettingsChanges&)> expected;
  };
  const Case cases[] = {
      {"nothing", [](SettingsValues&) {}, [](SettingsChanges&) {}},
      {"the video mode",
       [](SettingsValues& v) { v.video_mode = "1920x1080 @ 60Hz"; },
       [](SettingsChanges& c) { c.video_mode = "1920x1080 @ 60Hz"; }},
      {"a switch turned on", [](SettingsValues& v) { v.pause_in_bg = true; },
       [](SettingsChanges& c) { c.pause_in_bg = true; }},
      {"a key and a button of different slots",
       [](SettingsValues& v) {
         // Different slots in different columns, so that a mixed-up index or a swap of keycodes
         // and buttons shows.
         v.keycodes[3] = "97";
         v.buttons[10] = "20";
       },
       [](SettingsChanges& c) {
         c.keycodes[3] = "97";
         c.buttons[10] = "20";
       }},
      {"a key emptied", [](SettingsValues& v) { v.keycodes[0] = ""; },
       [](SettingsChanges& c) { c.keycodes[0] = ""; }},
      {"the language", [](SettingsValues& v) { v.language = "Russian"; },
       [](SettingsChanges& c) { c.language = "Russian"; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SettingsValues now = Shown();
    c.change(now);
    // Starts with no change at all, so the comparison also fails when ChangesBetween reports a
    // value that the case did not touch.
    SettingsChanges expected;
    c.expected(expected);
    EXPECT_EQ(ChangesBetween(Shown(), now), expected);
  }
}

// What a save writes when the file on disk was changed by another program
// since the window loaded it.
TEST(MergeChangesTest, ChangedValuesFromTheWindowEveryOtherFromTheFile) {
  struct Case {
    const char* what;
    const char* on_disk;
    std::function<void(SettingsChanges&)> changes;
    std::function<void(SettingsValues&)> expected;  // applied to Shown()
  };
  const Case cases[] = {
      {"no change: the file's values, also those the game changed",
       "[Video]\nWindowWidth=1920\nWindowHeight=1080\nFullscreen=1\n"
       "[Language]\n3\n",
       [](SettingsChanges&) {},
       [](SettingsValues& v) {
         // The file holds only a width and a height; loading joins them into the text of the list,
         // with the rate added.
         v.video_mode = "1920x1080 @ 60Hz";
         v.fullscreen = true;
         // Loading turns the stored index 3 into the language's name.
         v.language = "Deutsch";
       }},
      {"the player's key next to the game's switch",
       "[Video]\nFullscreen=1\n[Keyboard]\nLeft=97\nRight=100\n",
       [](SettingsChanges& c) { c.keycodes[0] = "115"; },
       [](SettingsValues& v) {
         v.fullscreen = true;
         // Slot 0 is Left: the file says 97 and the player 115, so 115 stays. Slot 1, Right, was
         // not changed and takes the file's 100.
         v.keycodes[0] = "115";
         v.keycodes[1] = "100";
       }},
      {"the player's change wins over the file's for the same value",
       "[Video]\nFullscreen=1\n[Language]\n5\n",
       [](SettingsChanges& c) {
         // A change to false must beat the file's 1. The expected values need no line for it,
         // because fullscreen is already false in Shown().
         c.fullscreen = false;
         c.language = "Italiano";
       },
       [](SettingsValues& v) { v.language = "Italiano"; }},
      {"a value the file lacks comes from the window", "[Joystick]\nLeft=7\n",
       [](SettingsChanges& c) { c.buttons[1] = "4"; },
       [](SettingsValues& v) {
         // All three sources meet here: slot 0 has the file's 7, slot 1 the player's 4, and the
         // other slots the defaults from the fallback.
         v.buttons[0] = "7";
         v.buttons[1] = "4";
       }},
      {"a file emptied by another program: the window's values", "",
       [](SettingsChanges&) {}, [](SettingsValues&) {}},
      {"half a size on disk is kept as the file holds it",
       "[Video]\nWindowWidth=1600\n", [](SettingsChanges&) {},
       [](SettingsValues& v) { v.video_mode = "1600x @ 60Hz"; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SettingsChanges changes;
    c.changes(changes);
    SettingsValues expected = Shown();
    c.expected(expected);
    EXPECT_EQ(MergeChanges(changes, ParseSettings(c.on_disk), Shown()),
              expected);
  }
}

}  // namespace
}  // namespace qlm
