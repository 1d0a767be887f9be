// The real window on an X server: its layout, focus and drawing, and that
// its buttons reach the launcher, driven as a user would. What the launcher
// does with the values, boxes and files is tested in launcher_test.cc, on a
// window kept in memory.
#include "fltk/launcher_window.h"

// GoogleTest before the toolkit's and X11's headers, whose macros (None,
// Bool) would break it.
// clang-format off
#include <gmock/gmock.h>
#include <gtest/gtest.h>
// clang-format on

#include <FL/Fl.H>
#include <FL/Fl_Box.H>
#include <FL/Fl_Button.H>
#include <FL/Fl_Check_Button.H>
#include <FL/Fl_Double_Window.H>
#include <FL/Fl_Input_Choice.H>
#include <FL/Fl_Menu_Button.H>
#include <FL/fl_draw.H>
#include <FL/x.H>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "fltk/plain_label.h"
#include "fltk/window_test_support.h"
#include "launcher/player_texts_test_support.h"
#include "platform/wine_prefixes/fake_home_test_support.h"
#include "settings/portable_test_support.h"
#include "settings/settings_reader.h"
#include "settings/settings_test_support.h"

namespace qlm {
namespace {

using settings_test::ReadWholeFile;
using settings_test::WriteWholeFile;

namespace fs = std::filesystem;
using ::testing::HasSubstr;
using LauncherWindowTest = LauncherFixture;

TEST_F(LauncherWindowTest, ControlsStandWhereTheyBelongWithTheirTexts) {
  WriteWholeFile(StorageFile(), "[Video]\r\n");
  StartLauncher();
  const LauncherWindow& w = *launcher_;
  EXPECT_STREQ(w.window()->label(), player_texts::kCaption);
  EXPECT_EQ(w.window()->w(), 768);
  EXPECT_EQ(w.window()->h(), 480);

  struct Expected {
    const char* what;
    const Fl_Widget* widget;
    int x, y, w, h;
    const char* text;
  };
  const Expected fixed[] = {
      {"save", w.save_button(), 296, 440, 177, 25, player_texts::kSaveOptions},
      {"reset keyboard", w.reset_keyboard_button(), 8, 440, 137, 25,
       player_texts::kResetKeyboard},
      {"open", w.open_button(), 152, 440, 137, 25,
       player_texts::kOpenInNotepad},
      {"about", w.about_button(), 480, 440, 137, 25, player_texts::kHelpAbout},
      {"reset controller", w.reset_controller_button(), 624, 440, 137, 25,
       player_texts::kResetController},
      {"video list", w.video_mode_list(), 8, 32, 185, 21, nullptr},
      {"fullscreen", w.fullscreen_box(), 208, 32, 169, 21,
       player_texts::kFullscreen},
      {"pause", w.pause_box(), 392, 32, 169, 21,
       player_texts::kPauseInBackground},
      {"language list", w.language_list(), 576, 32, 185, 21, nullptr},
  };
  for (const Expected& e : fixed) {
    SCOPED_TRACE(e.what);
    EXPECT_EQ(e.widget->x(), e.x);
    EXPECT_EQ(e.widget->y(), e.y);
    EXPECT_EQ(e.widget->w(), e.w);
    EXPECT_EQ(e.widget->h(), e.h);
    // The window font, smaller only where the caption would not fit.
    if (e.text) {
      fl_font(e.widget->labelfont(), 11);
      const bool fits_at_11 = fl_width(e.text) <= e.w - 6;
      fl_font(e.widget->labelfont(), e.widget->labelsize());
      EXPECT_LE(fl_width(e.text), e.w - 6);
      if (fits_at_11) {
        EXPECT_EQ(e.widget->labelsize(), 11);
      } else {
        EXPECT_LT(e.widget->labelsize(), 11);
      }
    } else {
      EXPECT_EQ(e.widget->labelsize(), 11);
    }
    if (e.text) {
      EXPECT_EQ(Text(e.widget), e.text);
    }
  }
  EXPECT_STREQ(w.video_mode_list()->value(), "800x600 @ 60Hz");
  EXPECT_STREQ(w.language_list()->value(), "English");

  const char* design_keycodes[] = {
      "1073741904", "1073741903", "1073741906", "1073741905", "13", "8",
      "9",          "99",         "122",        "109",        "27"};
  const char* captions[] = {"Left",      "Right",  "Up",   "Down",
                            "Select",    "Cancel", "Menu", "Change",
                            "Prev page", "Map",    "Pause"};
  for (int slot = 0; slot < 11; ++slot) {
    SCOPED_TRACE(captions[slot]);
    const int y = 88 + 32 * slot;
    const auto& row = w.slot(slot);
    EXPECT_EQ(Text(row.keyboard_button), captions[slot]);
    EXPECT_EQ(Text(row.controller_button), captions[slot]);
    struct Placed {
      const Fl_Widget* widget;
      int x, y, w, h;
    };
    for (const Placed& p : {Placed{row.keyboard_button, 8, y, 137, 25},
                            Placed{row.controller_button, 624, y, 137, 25}}) {
      EXPECT_EQ(p.widget->x(), p.x);
      EXPECT_EQ(p.widget->y(), p.y);
      EXPECT_EQ(p.widget->w(), p.w);
      EXPECT_EQ(p.widget->h(), p.h);
    }
    // Labels size themselves to their text: only the left, top and height
    // are fixed.
    for (const Placed& p : {Placed{row.key_name, 176, y + 5, 0, 20},
                            Placed{row.button_prefix, 504, y + 5, 0, 20},
                            Placed{row.button_number, 568, y + 5, 0, 20}}) {
      EXPECT_EQ(p.widget->x(), p.x);
      EXPECT_EQ(p.widget->y(), p.y);
      EXPECT_EQ(p.widget->h(), p.h);
      EXPECT_EQ(p.widget->labelsize(), 16);
      EXPECT_EQ(p.widget->labelfont(), FL_HELVETICA_BOLD);
      EXPECT_EQ(p.widget->labelcolor(), fl_rgb_color(0, 255, 0));
      int tw = 0, th = 0;
      p.widget->measure_label(tw, th);
      EXPECT_EQ(p.widget->w(), tw);
    }
    EXPECT_EQ(Text(row.button_prefix), "Button");
    EXPECT_FALSE(row.keycode->visible());
    // What the controls hold before anything is loaded, which the file
    // leaves: the design keycode and no button.
    EXPECT_EQ(Text(row.keycode), design_keycodes[slot]);
    EXPECT_EQ(Text(row.button_number), "...");
  }
}

TEST_F(LauncherWindowTest, OnlyTheEightActionButtonsWithAHintShowOne) {
  WriteWholeFile(StorageFile(), "[Video]\r\n");
  StartLauncher();
  const char* hints[11] = {};
  hints[6] = "Menu - Skip character (battles)";
  hints[7] = "Change main character - Enable auto battle";
  hints[8] = "Prev page - Change targeted party";
  hints[9] = "Map - Run away - Next page";
  for (int slot = 0; slot < 11; ++slot) {
    for (const Fl_Widget* button : {launcher_->slot(slot).keyboard_button,
                                    launcher_->slot(slot).controller_button}) {
      if (hints[slot]) {
        EXPECT_STREQ(button->tooltip(), hints[slot]) << slot;
      } else {
        EXPECT_EQ(button->tooltip(), nullptr) << slot;
      }
    }
  }
  for (const Fl_Widget* other :
       {static_cast<const Fl_Widget*>(launcher_->save_button()),
        static_cast<const Fl_Widget*>(launcher_->video_mode_list()),
        static_cast<const Fl_Widget*>(launcher_->window())}) {
    EXPECT_EQ(other->tooltip(), nullptr);
  }
}

TEST_F(LauncherWindowTest,
       FocusStartsOnSaveAndTabVisitsVisibleControlsInOrder) {
  WriteWholeFile(StorageFile(), "[Video]\r\n");
  StartLauncher();
  const LauncherWindow& w = *launcher_;
  EXPECT_EQ(Fl::focus(), w.save_button());

  std::vector<const Fl_Widget*> expected = {
      w.save_button(), w.video_mode_list(), w.fullscreen_box(), w.pause_box(),
      w.language_list()};
  for (int slot = 0; slot < 11; ++slot)
    expected.push_back(w.slot(slot).keyboard_button);
  for (int slot = 0; slot < 11; ++slot)
    expected.push_back(w.slot(slot).controller_button);
  expected.push_back(w.reset_keyboard_button());
  expected.push_back(w.reset_controller_button());
  expected.push_back(w.about_button());
  expected.push_back(w.open_button());
  expected.push_back(w.save_button());  // and round again

  for (size_t i = 1; i < expected.size(); ++i) {
    Fl::e_keysym = FL_Tab;
    Fl::e_state = 0;
    Fl::handle(FL_KEYBOARD, w.window());
    const Fl_Widget* focus = Fl::focus();
    // The lists take focus in their text field.
    if (focus && focus->parent() != w.window()) focus = focus->parent();
    EXPECT_EQ(focus, expected[i]) << "after " << i << " presses of Tab";
  }
}

TEST_F(LauncherWindowTest, ListsOfferTheirEntriesAndTakeThemVerbatim) {
  WriteWholeFile(StorageFile(), "[Video]\r\n");
  StartLauncher();
  struct Case {
    Fl_Input_Choice* list;
    std::vector<std::string> entries;
  };
  const Case cases[] = {
      {launcher_->video_mode_list(),
       {"800x600 @ 60Hz", "1024x614 @ 60Hz", "1024x768 @ 60Hz",
        "1280x720 @ 60Hz", "1280x768 @ 60Hz", "1280x960 @ 60Hz",
        "1280x1024 @ 60Hz", "1366x768 @ 60Hz", "1440x900 @ 60Hz",
        "1600x900 @ 60Hz", "1680x1050 @ 60Hz", "1920x1080 @ 60Hz"}},
      {launcher_->language_list(),
       {"English", "Francais", "Italiano", "Deutsch", "Espanol", "Portugues",
        "Russian"}},
  };
  for (const Case& c : cases) {
    Fl_Menu_Button* menu = c.list->menubutton();
    ASSERT_EQ(menu->size() - 1, static_cast<int>(c.entries.size()));
    for (size_t i = 0; i < c.entries.size(); ++i) {
      // Picked as a user picks it: the entry's text goes into the field.
      menu->value(static_cast<int>(i));
      menu->do_callback();
      EXPECT_EQ(c.list->value(), c.entries[i]);
    }
  }
}

// The window's part of a start without a file and a first save: the warning
// is closed before the window shows, and the file written holds what the
// window's controls start with (the lists' first entries, both boxes
// unchecked) beside the defaults the launcher put in.
TEST_F(LauncherWindowTest, WarningComesBeforeTheWindowAndSaveWritesTheFile) {
  fs::create_directories(LocalFile().parent_path());
  const SeenBox warning = StartLauncherWithoutFile();
  EXPECT_TRUE(warning.text.starts_with(player_texts::kMissingFileWarning))
      << warning.text;
  EXPECT_FALSE(warning.main_window_shown);
  EXPECT_TRUE(launcher_->window()->shown());
  const SeenBox box = ClickAndCloseBox(launcher_->save_button());
  EXPECT_EQ(box.caption, "quillmoor-launcher");
  EXPECT_EQ(box.text, player_texts::kSaved);
  EXPECT_FALSE(box.error_icon);
  EXPECT_EQ(ReadWholeFile(LocalFile()), settings_test::kFirstSaveText);
  EXPECT_EQ(launcher_->location().path, LocalFile().string());
}

TEST_F(LauncherWindowTest, EscapeKeepsTheWindowAndClosingItEndsEverything) {
  WriteWholeFile(StorageFile(), "[Video]\r\n");
  StartLauncher();
  // Escape, which players bind, pressed in the window.
  Fl::e_keysym = FL_Escape;
  Fl::e_state = 0;
  Fl::handle(FL_KEYBOARD, launcher_->window());
  EXPECT_TRUE(launcher_->window()->shown());

  launcher_->about_button()->do_callback();
  ASSERT_TRUE(PumpUntil([&] {
    return Fl::first_window() != launcher_->window() ||
           Fl::next_window(launcher_->window());
  }));
  Fl::e_number = FL_CLOSE;
  launcher_->window()->do_callback();      // as the window manager's close does
  EXPECT_EQ(Fl::first_window(), nullptr);  // the event loop ends
}

TEST_F(LauncherWindowTest, OpenHandsThePathToTheOpenerAsOneArgument) {
  WriteWholeFile(StorageFile(), "[Video]\r\n");
  const fs::path log = root_ / "opened.log";
  const fs::path opener = root_ / "opener";
  WriteWholeFile(opener, "#!/bin/sh\nprintf '%s|' \"$#\" \"$@\" > '" +
                             log.string() + ".tmp'\nmv '" + log.string() +
                             ".tmp' '" + log.string() + "'\n");
  fs::permissions(opener, fs::perms::owner_all);
  StartLauncher({0.3, 0.3}, opener.string());
  launcher_->open_button()->do_callback();
  ASSERT_TRUE(PumpUntil([&] { return fs::exists(log); }));
  EXPECT_EQ(ReadWholeFile(log), "1|" + StorageFile().string() + "|");
}

// Draws whatever is pending and waits for the X server to have done it, so
// that a request it refuses shows up now.
void DrawNow() {
  Fl::flush();
  XSync(fl_display, False);
  Fl::wait(0);
}

// A value of any length in the file: the window starts and draws its label
// shortened, while the label keeps the value, so that a save writes it back
// byte for byte. The key names come from the key table, never the file.
TEST_F(LauncherWindowTest, HugeValuesAreShownShortAndSavedBackWhole) {
  std::string mebibyte;
  while (mebibyte.size() < (1 << 20)) mebibyte += "0123456789 @=;[x] ";
  mebibyte.resize(1 << 20);
  mebibyte.back() = 'z';
  std::string digits(300000, '0');
  for (size_t i = 0; i < digits.size(); ++i) digits[i] += (i * 7 + 1) % 10;
  struct Case {
    const char* what;
    std::string stored_line;  // the line of a first save that takes the value
    Fl_Box* LauncherWindow::SlotControls::*label;
    std::size_t shown_characters;
    // What the label must keep to the left of, or nullptr.
    Fl_Button* LauncherWindow::SlotControls::*next_column;
  };
  const Case cases[] = {
      // The narrow column ends where the controller buttons begin.
      {"controller button", "Left = 13",
       &LauncherWindow::SlotControls::button_number, kNarrowLabelMaxCharacters,
       &LauncherWindow::SlotControls::controller_button},
      {"keyboard key", "Left = 1073741904",
       &LauncherWindow::SlotControls::keycode, kPlainLabelMaxCharacters,
       nullptr},
  };
  for (const Case& c : cases) {
    for (const std::string* value : {&digits, &mebibyte}) {
      SCOPED_TRACE(std::string(c.what) + ", " + std::to_string(value->size()) +
                   " characters");
      std::string file(settings_test::kFirstSaveText);
      const size_t at = file.find(c.stored_line);
      ASSERT_NE(at, std::string::npos);
      file.replace(at, c.stored_line.size(), "Left = " + *value);
      WriteWholeFile(StorageFile(), file);
      StartLauncher();
      DrawNow();

      const Fl_Box* label = launcher_->slot(0).*c.label;
      EXPECT_EQ(Text(label), *value);
      const std::string shown =
          value->substr(0, c.shown_characters) + "\xE2\x80\xA6";
      int w = 0, h = 0;
      fl_font(label->labelfont(), label->labelsize());
      fl_measure(shown.c_str(), w, h, 0);
      EXPECT_EQ(label->w(), w);  // sized to the shortened text
      EXPECT_LT(label->w(), launcher_->window()->w());
      if (c.next_column != nullptr) {
        EXPECT_LE(label->x() + label->w(),
                  (launcher_->slot(0).*c.next_column)->x());
      }

      EXPECT_EQ(ClickAndCloseBox(launcher_->save_button()).text,
                player_texts::kSaved);
      EXPECT_TRUE(ReadWholeFile(StorageFile()) == file)
          << "the saved file differs from the one written";
    }
  }
}

// A player who runs the game through Steam: nothing in the environment says
// where, and only the game's Proton prefix holds the file.
TEST_F(LauncherWindowTest, StartFindsTheFileInAProtonPrefixAndSavesIntoIt) {
  settings_test::FakeHome home;
  const std::string prefix =
      home.MakeProtonPrefix(home.Home(".local/share/Steam"), "604829");
  home.MakePrefix(home.Home(".wine"), {settings_test::FakeHome::kUser});
  const std::string file =
      settings_test::FakeHome::LocalAppDataFile(prefix, "steamuser");
  home.PutSettingsFile(file, 1700000000,
                       "[Video]\r\nFullscreen=1\r\n[Mods]\r\nKept=yes\r\n");
  StartLauncher();
  EXPECT_EQ(launcher_->location().path, file);
  EXPECT_FALSE(launcher_->location().missing);
  EXPECT_TRUE(launcher_->fullscreen_box()->value());
  launcher_->pause_box()->value(1);
  EXPECT_EQ(ClickAndCloseBox(launcher_->save_button()).text,
            player_texts::kSaved);
  const std::string saved = ReadWholeFile(file);
  const StoredSettings stored = ParseSettings(saved);
  EXPECT_EQ(stored.fullscreen, true);
  EXPECT_EQ(stored.pause_in_bg, true);
  EXPECT_THAT(saved, HasSubstr("[Mods]\r\nKept=yes\r\n"));
  EXPECT_FALSE(fs::exists(
      settings_test::FakeHome::LocalAppDataFile(home.Home(".wine"), "player")));
}

}  // namespace
}  // namespace qlm
