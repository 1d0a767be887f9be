// The real window on an X server: its layout, start-up with and without a
// settings file, and its buttons, driven as a user would.
#include "app/launcher_window.h"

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
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/plain_label.h"
#include "app/window_test_support.h"
#include "settings/fake_home_test_support.h"
#include "settings/settings_reader.h"

namespace qlm {
namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;
using LauncherWindowTest = LauncherFixture;

constexpr char kFirstSave[] =
    "[Video]\r\nWindowWidth = 800\r\nWindowHeight = 600\r\nFullscreen = 0\r\n"
    "PauseInBG = 0\r\n[Keyboard]\r\nLeft = 1073741904\r\nRight = 1073741903\r\n"
    "Up = 1073741906\r\nDown = 1073741905\r\nSelect = 13\r\nCancel = 32\r\n"
    "Menu = 9\r\nChat = 99\r\nZoom = 122\r\nMap = 109\r\nPause = 27\r\n"
    "[Joystick]\r\nLeft = 13\r\nRight = 14\r\nUp = 11\r\nDown = 12\r\n"
    "Select = 0\r\nCancel = 1\r\nMenu = 3\r\nChat = 2\r\nZoom = 9\r\n"
    "Map = 10\r\nPause = 6\r\n[Language]\r\n0\r\n";

TEST_F(LauncherWindowTest, ControlsStandWhereTheyBelongWithTheirTexts) {
  WriteFile(StorageFile(), "[Video]\r\n");
  StartLauncher();
  const LauncherWindow& w = *launcher_;
  EXPECT_STREQ(w.window()->label(), "Quillmoor launcher");
  EXPECT_EQ(w.window()->w(), 768);
  EXPECT_EQ(w.window()->h(), 480);

  struct Expected {
    const char* what;
    const Fl_Widget* widget;
    int x, y, w, h;
    const char* text;
  };
  const Expected fixed[] = {
      {"save", w.save_button(), 296, 440, 177, 25, "Save options"},
      {"reset keyboard", w.reset_keyboard_button(), 8, 440, 137, 25,
       "Reset keyboard to default"},
      {"open", w.open_button(), 152, 440, 137, 25, "Open INI in notepad"},
      {"about", w.about_button(), 480, 440, 137, 25, "Help / About"},
      {"reset controller", w.reset_controller_button(), 624, 440, 137, 25,
       "Reset controller to default"},
      {"video list", w.video_mode_list(), 8, 32, 185, 21, nullptr},
      {"fullscreen", w.fullscreen_box(), 208, 32, 169, 21, "Fullscreen"},
      {"pause", w.pause_box(), 392, 32, 169, 21, "Pause game in background"},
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
  }
}

TEST_F(LauncherWindowTest, OnlyTheEightActionButtonsWithAHintShowOne) {
  WriteFile(StorageFile(), "[Video]\r\n");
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
  WriteFile(StorageFile(), "[Video]\r\n");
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
  WriteFile(StorageFile(), "[Video]\r\n");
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

TEST_F(LauncherWindowTest, StartWithAFileShowsItsValues) {
  WriteFile(StorageFile(),
            "[Video]\nWindowWidth=\"1600\"\nWindowHeight = '1200'\n"
            "Fullscreen=1 ; on\nPauseInBG=$1\n[Keyboard]\nLeft=\"97\"\n"
            "Select=abc\nPause=43\n[Joystick]\nLeft=7\nMap=\n[Other]\n5\n"
            "[Language]\n 2\n1\n");
  WriteFile(LocalFile(), "[Video]\nFullscreen=0\n");  // never looked at
  StartLauncher();
  const LauncherWindow& w = *launcher_;
  EXPECT_EQ(w.location().path, StorageFile().string());
  EXPECT_STREQ(w.video_mode_list()->value(), "1600x1200 @ 60Hz");
  EXPECT_EQ(w.fullscreen_box()->value(), 1);
  EXPECT_EQ(w.pause_box()->value(), 0);
  // The topmost digit line of [Language], blanks around it not counting.
  EXPECT_STREQ(w.language_list()->value(), "Italiano");
  EXPECT_EQ(Text(w.slot(0).key_name), "A");
  EXPECT_EQ(Text(w.slot(0).keycode), "97");
  EXPECT_EQ(Text(w.slot(4).key_name), "");
  EXPECT_EQ(Text(w.slot(4).keycode), "abc");
  EXPECT_EQ(Text(w.slot(10).key_name), "=");
  EXPECT_EQ(Text(w.slot(10).keycode), "43");        // as stored, not rewritten
  EXPECT_EQ(Text(w.slot(5).key_name), "Backpace");  // absent: design key
  EXPECT_EQ(Text(w.slot(5).keycode), "8");
  EXPECT_EQ(Text(w.slot(0).button_number), "7");
  EXPECT_EQ(Text(w.slot(9).button_number), "");
  EXPECT_EQ(Text(w.slot(1).button_number), "...");
}

// Half a stored size is shown as it is, matches no mode, and a save leaves
// the stored line alone rather than writing the first mode's size.
TEST_F(LauncherWindowTest, HalfAStoredSizeIsShownAndKeptBySaving) {
  WriteFile(StorageFile(), "[Video]\r\nWindowWidth=1920\r\n");
  StartLauncher();
  EXPECT_STREQ(launcher_->video_mode_list()->value(), "1920x @ 60Hz");
  ClickAndCloseBox(launcher_->save_button());
  const std::string saved = ReadFile(StorageFile());
  EXPECT_TRUE(
      saved.starts_with("[Video]\r\nWindowWidth=1920\r\n"
                        "Fullscreen = 0\r\n"))
      << saved;
  EXPECT_EQ(saved.find("WindowHeight"), std::string::npos) << saved;
}

TEST_F(LauncherWindowTest, StartWithoutAFileWarnsFirstThenShowsDefaults) {
  const SeenBox warning = StartLauncherWithoutFile();
  EXPECT_EQ(warning.caption, "Quillmoor launcher");
  EXPECT_EQ(warning.text,
            "Attention! File \"QLM.ini\" not found!\n\n"
            "Adjust the options and click \"Save options\".");
  EXPECT_FALSE(warning.error_icon);
  EXPECT_FALSE(warning.main_window_shown);
  EXPECT_TRUE(launcher_->location().missing);

  const char* names[] = {"Left", "Right", "Up", "Down", "Enter", "Space",
                         "Tab",  "C",     "Z",  "M",    "Esc"};
  const char* buttons[] = {"13", "14", "11", "12", "0", "1",
                           "3",  "2",  "9",  "10", "6"};
  for (int slot = 0; slot < 11; ++slot) {
    EXPECT_EQ(Text(launcher_->slot(slot).key_name), names[slot]);
    EXPECT_EQ(Text(launcher_->slot(slot).button_number), buttons[slot]);
  }
  EXPECT_EQ(Text(launcher_->slot(5).keycode), "32");
}

TEST_F(LauncherWindowTest, FirstSaveWritesTheGamesFileAndReportsSuccess) {
  fs::create_directories(LocalFile().parent_path());
  StartLauncherWithoutFile();
  const SeenBox box = ClickAndCloseBox(launcher_->save_button());
  EXPECT_EQ(box.caption, "quillmoor-launcher");
  EXPECT_EQ(box.text, "Save options successfully!");
  EXPECT_FALSE(box.error_icon);
  EXPECT_EQ(ReadFile(LocalFile()), kFirstSave);
  EXPECT_EQ(launcher_->location().path, LocalFile().string());
}

TEST_F(LauncherWindowTest, SaveFailureShowsTheErrorBoxAndNoSuccess) {
  WriteFile(StorageFile(), "[Video]\r\nFullscreen=1\r\n");
  ::chmod(StorageFile().c_str(), 0444);
  StartLauncher();
  const SeenBox box = ClickAndCloseBox(launcher_->save_button());
  EXPECT_EQ(box.caption, "quillmoor-launcher");
  EXPECT_EQ(box.text, "Unable to write to " + StorageFile().string() + ".");
  EXPECT_TRUE(box.error_icon);
  EXPECT_EQ(ReadFile(StorageFile()), "[Video]\r\nFullscreen=1\r\n");
}

// Root reads and writes any file, so while the launcher meets the file the
// process runs with the effective ids of the user nobody, for whom
// permissions count as they do for a player. The display is opened before,
// while its authority file can still be read.
class AsPlayer {
 public:
  static constexpr uid_t kPlayer = 65534;
  AsPlayer() {
    if (geteuid() != 0) return;
    fl_open_display();
    active_ = setegid(kPlayer) == 0 && seteuid(kPlayer) == 0;
    EXPECT_TRUE(active_) << "cannot act as nobody";
  }
  ~AsPlayer() {
    if (active_ && (seteuid(0) != 0 || setegid(0) != 0)) std::abort();
  }

 private:
  bool active_ = false;
};

TEST_F(LauncherWindowTest, UnreadableFileShowsAnErrorBoxAndASaveIsRefused) {
  const bool root = geteuid() == 0;
  const std::string path = StorageFile().string();
  const std::string old_text =
      "[Video]\r\nFullscreen=1\r\n[Mods]\r\nkeep=1\r\n";
  // A save in a run that could not read the file would put the window's
  // design values over it, even once the file can be read again.
  const std::string refusal =
      "Cannot save: " + path +
      " could not be read when the launcher started, so the window does not "
      "show what it holds and saving would replace it. Start the launcher "
      "again once the file can be read.";
  struct Case {
    const char* what;
    bool players;  // the player's own file, else another user's
    mode_t mode;
    mode_t mode_at_save;  // 0: unchanged
  };
  const Case cases[] = {
      {"the player's file that the player may write but not read", true, 0200,
       0},
      {"the player's file that becomes readable before the save", true, 0200,
       0600},
      {"another user's file in the player's folder", false, 0600, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    if (!c.players && !root) continue;  // only root makes another's file
    fs::remove(StorageFile());
    WriteFile(StorageFile(), old_text);
    ASSERT_EQ(::chmod(path.c_str(), c.mode), 0);
    if (root) {
      const uid_t owner = c.players ? AsPlayer::kPlayer : 0;
      ASSERT_EQ(::chown(path.c_str(), owner, owner), 0);
      ASSERT_EQ(::chown(StorageFile().parent_path().c_str(), AsPlayer::kPlayer,
                        AsPlayer::kPlayer),
                0);
    }
    struct stat before;
    ASSERT_EQ(::stat(path.c_str(), &before), 0);

    std::optional<SeenBox> at_start;
    SeenBox at_save;
    {
      AsPlayer player;
      LauncherOptions options;
      options.application_title = "quillmoor-launcher";
      launcher_ = std::make_unique<LauncherWindow>(std::move(options));
      {
        BoxCloser closer(launcher_->window());
        launcher_->Start();
        at_start = closer.seen();
      }
      ASSERT_TRUE(PumpUntil([&] { return launcher_->window()->visible(); }));
      EXPECT_FALSE(launcher_->location().missing);
      if (c.mode_at_save != 0) {
        ASSERT_EQ(::chmod(path.c_str(), c.mode_at_save), 0);
      }
      at_save = ClickAndCloseBox(launcher_->save_button());
      launcher_.reset();
    }

    ASSERT_TRUE(at_start.has_value());
    EXPECT_EQ(at_start->text, "Cannot open file " + path + ".");
    EXPECT_TRUE(at_start->error_icon);
    EXPECT_EQ(at_save.text, refusal);
    EXPECT_TRUE(at_save.error_icon);
    struct stat after;
    ASSERT_EQ(::stat(path.c_str(), &after), 0);
    EXPECT_EQ(after.st_ino, before.st_ino);
    if (c.mode_at_save == 0) {
      EXPECT_EQ(after.st_mode, before.st_mode);
    }
    EXPECT_EQ(after.st_uid, before.st_uid);
    // Only root reads a file without read permission; now that its mode has
    // been checked, its owner may grant that again to compare the content.
    ASSERT_EQ(::chmod(path.c_str(), 0600), 0);
    EXPECT_EQ(ReadFile(StorageFile()), old_text);
    std::vector<std::string> names;
    for (const auto& entry :
         fs::directory_iterator(StorageFile().parent_path())) {
      names.push_back(entry.path().filename());
    }
    EXPECT_EQ(names, std::vector<std::string>{"QLM.ini"});
  }
}

TEST_F(LauncherWindowTest, ResetsPutTheirColumnBackAndLeaveTheOther) {
  WriteFile(StorageFile(), "[Keyboard]\nLeft=97\n[Joystick]\nLeft=7\n");
  StartLauncher();
  launcher_->reset_keyboard_button()->do_callback();
  EXPECT_EQ(Text(launcher_->slot(0).key_name), "Left");
  EXPECT_EQ(Text(launcher_->slot(0).keycode), "1073741904");
  EXPECT_EQ(Text(launcher_->slot(0).button_number), "7");
  launcher_->reset_controller_button()->do_callback();
  EXPECT_EQ(Text(launcher_->slot(0).button_number), "13");
  EXPECT_EQ(Text(launcher_->slot(5).keycode), "32");
}

TEST_F(LauncherWindowTest, AboutShowsTheFixedTextWithoutBlockingTheWindow) {
  WriteFile(StorageFile(), "[Video]\r\n");
  StartLauncher();
  launcher_->about_button()->do_callback();  // returns at once
  BoxCloser closer(launcher_->window());
  ASSERT_TRUE(PumpUntil([&] { return closer.seen().has_value(); }));
  EXPECT_EQ(closer.seen()->caption, "Quillmoor launcher");
  EXPECT_THAT(closer.seen()->text,
              ::testing::StartsWith(
                  "QLVR launcher ver.1.0\n\nHold down the \"Alt/Shirf/Ctrl\" "
                  "key to\nselect Left or Rigth keyboard button!\nIf you have "
                  "just installed two versions\nof the game, you need to "
                  "remove one\nof them!\n\n"));
  EXPECT_FALSE(closer.seen()->error_icon);
}

TEST_F(LauncherWindowTest, EscapeKeepsTheWindowAndClosingItEndsEverything) {
  WriteFile(StorageFile(), "[Video]\r\n");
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
  WriteFile(StorageFile(), "[Video]\r\n");
  const fs::path log = root_ / "opened.log";
  const fs::path opener = root_ / "opener";
  WriteFile(opener, "#!/bin/sh\nprintf '%s|' \"$#\" \"$@\" > '" + log.string() +
                        ".tmp'\nmv '" + log.string() + ".tmp' '" +
                        log.string() + "'\n");
  fs::permissions(opener, fs::perms::owner_all);
  StartLauncher({0.3, 0.3}, opener.string());
  launcher_->open_button()->do_callback();
  ASSERT_TRUE(PumpUntil([&] { return fs::exists(log); }));
  EXPECT_EQ(ReadFile(log), "1|" + StorageFile().string() + "|");
}

TEST_F(LauncherWindowTest, OpenWithoutAFileSaysThereIsNoneYet) {
  StartLauncherWithoutFile();
  const SeenBox box = ClickAndCloseBox(launcher_->open_button());
  EXPECT_THAT(box.text, HasSubstr("no settings file yet"));
  EXPECT_THAT(box.text, HasSubstr("\"Save options\""));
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
    std::string stored_line;  // the line of kFirstSave that takes the value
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
      std::string file = kFirstSave;
      const size_t at = file.find(c.stored_line);
      ASSERT_NE(at, std::string::npos);
      file.replace(at, c.stored_line.size(), "Left = " + *value);
      WriteFile(StorageFile(), file);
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
                "Save options successfully!");
      EXPECT_TRUE(ReadFile(StorageFile()) == file)
          << "the saved file differs from the one written";
    }
  }
}

TEST_F(LauncherWindowTest, OpenSaysPlainlyWhenNoProgramOpenedTheFile) {
  WriteFile(StorageFile(), "[Video]\r\n");
  const fs::path failing = root_ / "failing-opener";
  WriteFile(failing, "#!/bin/sh\nexit 1\n");
  fs::permissions(failing, fs::perms::owner_all);
  const std::string expected = "No program could open the settings file:\n" +
                               StorageFile().string() +
                               "\n\nOpen it with a text editor of your "
                               "choice.";
  for (const fs::path& opener : {root_ / "no-such-opener", failing}) {
    SCOPED_TRACE(opener.filename());
    StartLauncher({0.3, 0.3}, opener.string());
    const SeenBox box = ClickAndCloseBox(launcher_->open_button());
    EXPECT_EQ(box.caption, "Quillmoor launcher");
    EXPECT_EQ(box.text, expected);
    EXPECT_FALSE(box.error_icon);
    EXPECT_TRUE(box.main_window_shown);
  }
}

TEST_F(LauncherWindowTest, OpenWithoutAFileSpeaksWithTheLaunchersCaption) {
  StartLauncherWithoutFile();
  EXPECT_EQ(ClickAndCloseBox(launcher_->open_button()).caption,
            "Quillmoor launcher");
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
            "Save options successfully!");
  const std::string saved = ReadFile(file);
  const StoredSettings stored = ParseSettings(saved);
  EXPECT_EQ(stored.fullscreen, true);
  EXPECT_EQ(stored.pause_in_bg, true);
  EXPECT_THAT(saved, HasSubstr("[Mods]\r\nKept=yes\r\n"));
  EXPECT_FALSE(fs::exists(
      settings_test::FakeHome::LocalAppDataFile(home.Home(".wine"), "player")));
}

}  // namespace
}  // namespace qlm
