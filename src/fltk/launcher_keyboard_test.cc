// The launcher window used from the keyboard, with real key events through
// the X server: Enter on push buttons, keys held for a capture, drop-down
// lists; and bindings that two actions share drawn in a warning colour.

// GoogleTest before the toolkit's and X11's headers, whose macros (None,
// Bool) would break it.
// clang-format off
#include <gtest/gtest.h>
// clang-format on

#include <FL/Fl.H>
#include <FL/Fl_Box.H>
#include <FL/Fl_Button.H>
#include <FL/Fl_Check_Button.H>
#include <FL/Fl_Double_Window.H>
#include <FL/Fl_Input.H>
#include <FL/Fl_Menu_Button.H>
#include <FL/Fl_Menu_Window.H>
#include <FL/fl_draw.H>
#include <X11/keysym.h>

#include <optional>
#include <string>
#include <vector>

#include "fltk/drop_down_list.h"
#include "fltk/fake_keyboard.h"
#include "fltk/plain_label.h"
#include "fltk/window_test_support.h"
#include "launcher/player_texts_test_support.h"
#include "settings/portable_test_support.h"

namespace qlm {
namespace {

using settings_test::WriteWholeFile;

class LauncherKeyboardTest : public LauncherFixture {
 protected:
  void SetUp() override {
    LauncherFixture::SetUp();
    ASSERT_TRUE(keys_.connected());
  }

  // Everything a player sees in the window's controls.
  std::vector<std::string> Shown() const {
    const LauncherWindow& w = *launcher_;
    std::vector<std::string> shown = {
        w.video_mode_list()->value(), w.language_list()->value(),
        std::to_string(w.fullscreen_box()->value()),
        std::to_string(w.pause_box()->value())};
    for (int slot = 0; slot < kSlotCount; ++slot) {
      const LauncherWindow::SlotControls& row = w.slot(slot);
      for (const Fl_Widget* widget :
           {static_cast<const Fl_Widget*>(row.keyboard_button),
            static_cast<const Fl_Widget*>(row.key_name),
            static_cast<const Fl_Widget*>(row.keycode),
            static_cast<const Fl_Widget*>(row.controller_button),
            static_cast<const Fl_Widget*>(row.button_number)}) {
        shown.push_back(Text(widget));
      }
    }
    return shown;
  }

  FakeKeyboard keys_;
};

TEST_F(LauncherKeyboardTest, EnterPressesTheFocusedPushButton) {
  WriteWholeFile(StorageFile(),
                 "[Keyboard]\r\nLeft=97\r\n[Joystick]\r\nLeft=7\r\n");
  StartLauncher();
  keys_.FocusWindowOf(launcher_->window());
  struct Case {
    const char* what;
    Fl_Button* button;
    KeySym key;
    std::function<bool()> pressed;
  };
  const Case cases[] = {
      {"Enter on the keyboard reset", launcher_->reset_keyboard_button(),
       XK_Return, [&] { return Text(launcher_->slot(0).key_name) == "Left"; }},
      {"keypad Enter on the controller reset",
       launcher_->reset_controller_button(), XK_KP_Enter,
       [&] { return Text(launcher_->slot(0).button_number) == "13"; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    c.button->take_focus();
    ASSERT_TRUE(keys_.Tap(c.key));
    EXPECT_TRUE(PumpUntil(c.pressed, 2));
    EXPECT_EQ(Fl::focus(), c.button);
  }

  // A button that opens a box: once the box is closed and the window has
  // the focus again, the focus is back on that button.
  struct BoxCase {
    Fl_Button* button;
    const char* text_start;
  };
  const BoxCase box_cases[] = {
      {launcher_->about_button(), player_texts::kAbout},
      {launcher_->save_button(), player_texts::kSaved},
  };
  for (const BoxCase& c : box_cases) {
    SCOPED_TRACE(c.text_start);
    c.button->take_focus();
    PumpFor(0.05);
    std::optional<SeenBox> seen;
    {
      BoxCloser closer(launcher_->window());
      ASSERT_TRUE(keys_.Tap(XK_Return));
      PumpUntil([&] { return closer.seen().has_value(); }, 3);
      seen = closer.seen();
    }
    ASSERT_TRUE(seen.has_value());
    EXPECT_TRUE(seen->text.starts_with(c.text_start)) << seen->text;
    PumpFor(0.1);
    keys_.FocusWindowOf(launcher_->window());  // as a window manager does
    EXPECT_TRUE(PumpUntil([&] { return Fl::focus() == c.button; }, 1));
  }

  // Space still presses a button, and does not toggle anything else.
  launcher_->fullscreen_box()->value(0);
  launcher_->about_button()->take_focus();
  {
    BoxCloser closer(launcher_->window());
    ASSERT_TRUE(keys_.Tap(XK_space));
    PumpUntil([&] { return closer.seen().has_value(); }, 3);
    ASSERT_TRUE(closer.seen().has_value());
    EXPECT_TRUE(closer.seen()->text.starts_with(player_texts::kAbout));
  }
  EXPECT_EQ(launcher_->fullscreen_box()->value(), 0);
}

// A key held from the click to well after the tick binds that key once and
// does nothing else: no second capture, no focus moved, no control changed.
// Which events are held back, for which keys, is decided by KeyHoldBack
// (launcher/key_hold_back_test.cc); this is the window's whole path, from the
// X server's key events to the controls, for Tab, whose repeats while it is
// held past the tick would move the focus on.
TEST_F(LauncherKeyboardTest, KeyHeldForACaptureDoesNothingElse) {
  WriteWholeFile(StorageFile(), "[Keyboard]\r\nLeft=97\r\n");
  StartLauncher(CaptureDelays{0.4, 0.4});
  keys_.FocusWindowOf(launcher_->window());
  const LauncherWindow::SlotControls& row = launcher_->slot(0);
  std::vector<std::string> expected;
  // The key must be down before the tick. On a loaded machine the tick may
  // come first; the capture then binds nothing and is tried again.
  bool held_before_tick = false;
  for (int attempt = 0; attempt < 5 && !held_before_tick; ++attempt) {
    keys_.ClickOn(row.keyboard_button);
    const bool pending = PumpUntil(
        [&] {
          return Text(row.keyboard_button) == player_texts::kPressAnyButton;
        },
        2);
    ASSERT_EQ(Fl::focus(), row.keyboard_button);
    if (!pending) continue;
    expected = Shown();
    ASSERT_TRUE(keys_.Press(XK_Tab));
    // Timers run only while events are handled, so a caption still pending
    // here means the key went down before the tick.
    held_before_tick =
        Text(row.keyboard_button) == player_texts::kPressAnyButton;
    if (!held_before_tick) {
      keys_.ReleaseAll();
      PumpFor(0.6);
    }
  }
  ASSERT_TRUE(held_before_tick) << "every tick came before the key press";
  PumpFor(1.5);  // past the tick, with the key still down
  keys_.ReleaseAll();
  PumpFor(0.6);  // long enough for a second capture to tick, were there one

  EXPECT_EQ(Text(row.keyboard_button), "Left");
  EXPECT_EQ(Text(row.key_name), "Tab");
  EXPECT_EQ(Text(row.keycode), "9");
  EXPECT_EQ(Fl::focus(), row.keyboard_button);
  // Everything else shows what it showed before.
  std::vector<std::string> shown = Shown();
  expected[4] = shown[4] = "";  // slot 0's keyboard button caption
  expected[5] = shown[5] = "";  // its key name
  expected[6] = shown[6] = "";  // its keycode
  EXPECT_EQ(shown, expected);
  EXPECT_EQ(Fl::first_window(), launcher_->window()) << "a box opened";

  // Once the key is released, the keyboard works again.
  launcher_->reset_keyboard_button()->take_focus();
  ASSERT_TRUE(keys_.Tap(XK_Return));
  EXPECT_TRUE(
      PumpUntil([&] { return Text(launcher_->slot(0).key_name) == "Left"; }));
}

// The geometry and the marked entry of an open list, seen while it is open.
struct OpenList {
  int x = 0, y = 0, w = 0, h = 0;
  std::string marked;
};

class LauncherListTest : public LauncherKeyboardTest {
 protected:
  // Opens `list` by `open` and records what the open list shows, closing it
  // with Escape.
  std::optional<OpenList> SeeOpenList(const std::function<void()>& open) {
    seen_.reset();
    polls_ = 0;
    Fl::add_timeout(0.05, Inspect, this);
    open();
    PumpUntil([&] { return seen_.has_value(); }, 3);
    Fl::remove_timeout(Inspect, this);
    keys_.ReleaseAll();
    return seen_;
  }

 private:
  // Polls until the list's window is up, then looks at it and closes it.
  static void Inspect(void* data) {
    auto* self = static_cast<LauncherListTest*>(data);
    for (Fl_Window* w = Fl::first_window(); w; w = Fl::next_window(w)) {
      if (w == self->launcher_->window() || !w->shown()) continue;
      OpenList list{w->x(), w->y(), w->w(), w->h(), ""};
      for (DropDownList* l : {self->launcher_->video_mode_list(),
                              self->launcher_->language_list()}) {
        const Fl_Menu_Item* items = l->menubutton()->menu();
        for (int i = 0; i < l->menubutton()->size() - 1; ++i) {
          if (items[i].value()) list.marked = items[i].label();
        }
      }
      self->seen_ = list;
      // Pressed now, seen by the list once this callback has returned.
      self->keys_.Press(XK_Escape);
      return;
    }
    if (++self->polls_ < 40) Fl::repeat_timeout(0.05, Inspect, data);
  }

  std::optional<OpenList> seen_;
  int polls_ = 0;
};

TEST_F(LauncherListTest, OpenListsStandUnderTheFieldOnScreenMarked) {
  WriteWholeFile(StorageFile(),
                 "[Video]\r\nWindowWidth=1280\r\nWindowHeight=720\r\n"
                 "[Language]\r\n6\r\n");
  StartLauncher();
  keys_.FocusWindowOf(launcher_->window());
  int screen_x, screen_y, screen_w, screen_h;
  Fl::screen_xywh(screen_x, screen_y, screen_w, screen_h);
  const Fl_Window* window = launcher_->window();
  struct Case {
    DropDownList* list;
    const char* marked;
    int entries;
  };
  const Case cases[] = {{launcher_->video_mode_list(), "1280x720 @ 60Hz", 12},
                        {launcher_->language_list(), "Russian", 7}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.marked);
    const auto open = SeeOpenList([&] { keys_.ClickOn(c.list->menubutton()); });
    ASSERT_TRUE(open.has_value());
    EXPECT_EQ(open->x, window->x() + c.list->x());
    EXPECT_GE(open->w, c.list->w());
    EXPECT_GE(open->y, window->y() + c.list->y() + c.list->h() - 1);
    EXPECT_LE(open->x + open->w, window->x() + window->w());
    EXPECT_LE(open->x + open->w, screen_x + screen_w);
    EXPECT_LE(open->y + open->h, screen_y + screen_h);
    EXPECT_EQ(open->marked, c.marked);
    // Rows as high as the font: the frame and the entries, nothing more.
    fl_font(c.list->menubutton()->textfont(), c.list->menubutton()->textsize());
    EXPECT_LE(open->h, c.entries * fl_height() + 12);
  }
}

TEST_F(LauncherListTest, KeysStepThroughAndOpenTheList) {
  WriteWholeFile(StorageFile(), "[Video]\r\n");
  StartLauncher();
  keys_.FocusWindowOf(launcher_->window());
  DropDownList* list = launcher_->video_mode_list();
  list->input()->take_focus();
  struct Step {
    KeySym key;
    const char* shown;
  };
  const Step steps[] = {
      {XK_Down, "1024x614 @ 60Hz"}, {XK_Down, "1024x768 @ 60Hz"},
      {XK_Up, "1024x614 @ 60Hz"},   {XK_Up, "800x600 @ 60Hz"},
      {XK_Up, "800x600 @ 60Hz"},  // the first entry stays
  };
  for (const Step& step : steps) {
    ASSERT_TRUE(keys_.Tap(step.key));
    EXPECT_STREQ(list->value(), step.shown);
  }
  EXPECT_EQ(Fl::focus(), list->input());

  for (const auto& chord :
       {std::pair<KeySym, KeySym>{XK_F4, FakeKeyboard::kNoKey},
        {XK_Down, XK_Alt_L}}) {
    SCOPED_TRACE(XKeysymToString(chord.first));
    const auto open =
        SeeOpenList([&] { keys_.Tap(chord.first, chord.second); });
    ASSERT_TRUE(open.has_value());
    EXPECT_EQ(open->marked, "800x600 @ 60Hz");
    EXPECT_STREQ(list->value(), "800x600 @ 60Hz");  // Escape picks nothing
  }

  // Typing into the field still works.
  list->input()->take_focus();
  list->value("");
  for (KeySym key : {XK_1, XK_2, XK_x}) ASSERT_TRUE(keys_.Tap(key));
  EXPECT_STREQ(list->value(), "12x");
}

// Whether a line in the colour of `label` runs under its text: pixels of
// that colour between the text's baseline and the label's bottom edge.
bool DrawnUnderlined(Fl_Box* label) {
  Fl_Window* window = label->window();
  window->make_current();
  fl_font(label->labelfont(), label->labelsize());
  const int baseline =
      label->y() + (label->h() - fl_height()) / 2 + fl_height() - fl_descent();
  const uchar red = static_cast<uchar>(label->labelcolor() >> 24);
  const uchar green = static_cast<uchar>(label->labelcolor() >> 16);
  for (int y = baseline + 1; y < label->y() + label->h(); ++y) {
    std::vector<uchar> row(static_cast<std::size_t>(label->w()) * 3);
    fl_read_image(row.data(), label->x(), y, label->w(), 1);
    int lit = 0;
    for (std::size_t i = 0; i + 2 < row.size(); i += 3) {
      if (row[i] == red && row[i + 1] == green) ++lit;
    }
    // Most of the row: a line, not the foot of a letter.
    if (lit * 2 > label->w()) return true;
  }
  return false;
}

// Which bindings count as shared, and when that changes, is tested in
// launcher_test.cc; here, that the window draws them so, and by a sign that
// is no colour as well: a line under the text and a hint naming the others.
TEST_F(LauncherKeyboardTest, SharedBindingsAreDrawnInAWarningColourUnderlined) {
  WriteWholeFile(StorageFile(),
                 "[Keyboard]\r\nLeft=97\r\nRight=97\r\nUp=98\r\n"
                 "[Joystick]\r\nLeft=3\r\nRight=4\r\nUp=4\r\nDown=4\r\n");
  StartLauncher();
  const Fl_Color lime = launcher_->slot(2).key_name->labelcolor();
  const auto colours = [&](bool keyboard) {
    std::vector<bool> warned;
    for (int slot = 0; slot < kSlotCount; ++slot) {
      const Fl_Box* label = keyboard ? launcher_->slot(slot).key_name
                                     : launcher_->slot(slot).button_number;
      warned.push_back(label->labelcolor() != lime);
    }
    return warned;
  };
  std::vector<bool> expected(kSlotCount, false);
  expected[0] = expected[1] = true;
  EXPECT_EQ(colours(true), expected);
  // Slots 1 to 3 share 4; Select, Cancel... still show "..." and bind
  // nothing. Menu (3) defaults to nothing either.
  std::vector<bool> expected_buttons(kSlotCount, false);
  expected_buttons[1] = expected_buttons[2] = expected_buttons[3] = true;
  EXPECT_EQ(colours(false), expected_buttons);
  Fl_Box* left = launcher_->slot(0).key_name;
  Fl_Box* up = launcher_->slot(2).key_name;
  EXPECT_EQ(left->labeltype(), UnderlinedPlainLabel());
  EXPECT_STREQ(left->tooltip(), "Also bound to Right");
  EXPECT_EQ(launcher_->slot(2).button_number->labeltype(),
            UnderlinedNarrowPlainLabel());
  EXPECT_STREQ(launcher_->slot(2).button_number->tooltip(),
               "Also bound to Right and Down");
  EXPECT_EQ(up->tooltip(), nullptr);
  PumpUntil([&] { return launcher_->window()->damage() == 0; }, 1);
  EXPECT_TRUE(DrawnUnderlined(left));
  EXPECT_FALSE(DrawnUnderlined(up));

  // The defaults share nothing: the usual colour comes back.
  launcher_->reset_keyboard_button()->do_callback();
  EXPECT_EQ(colours(true), std::vector<bool>(kSlotCount, false));
  EXPECT_EQ(left->labeltype(), PlainLabel());
  EXPECT_EQ(left->tooltip(), nullptr);
  PumpUntil([&] { return launcher_->window()->damage() == 0; }, 1);
  EXPECT_FALSE(DrawnUnderlined(left));
  launcher_->reset_controller_button()->do_callback();
  EXPECT_EQ(colours(false), std::vector<bool>(kSlotCount, false));
}

}  // namespace
}  // namespace qlm
