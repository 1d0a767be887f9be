// Binding capture in the real window, end to end: keys pressed on an X
// server of the tests' own, on several keyboard layouts and while another
// program has the focus, and buttons held on a virtual controller, taken
// through the real timers. What a capture binds from the keys and buttons
// held is tested in launcher_test.cc, on a window kept in memory.
// GoogleTest before the toolkit's and X11's headers, whose macros (None,
// Bool) would break it.
// clang-format off
#include <gmock/gmock.h>
#include <gtest/gtest.h>
// clang-format on

#include <FL/Fl.H>
#include <FL/Fl_Box.H>
#include <FL/Fl_Button.H>
#include <FL/Fl_Double_Window.H>
#include <SDL.h>
#include <X11/XKBlib.h>
#include <X11/Xlib.h>
#include <X11/keysym.h>

#include <cstdlib>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>

#include "fltk/fake_keyboard.h"
#include "fltk/window_test_support.h"
#include "launcher/player_texts_test_support.h"
#include "platform/testing/private_x_server.h"
#include "settings/binding_slots.h"
#include "settings/portable_test_support.h"

namespace qlm {
namespace {

using settings_test::ReadWholeFile;
using settings_test::WriteWholeFile;

// The server the tests run on while they run.
PrivateXServer* private_server = nullptr;

// The tests press keys and switch keyboard layouts, which on the session's
// display would reach whatever window has the focus and change the keyboard
// of whoever runs them; so the window opens on a server of their own.
class PrivateDisplay : public ::testing::Environment {
 public:
  void SetUp() override {
    server_ = std::make_unique<PrivateXServer>();
    private_server = server_.get();
    ::setenv("DISPLAY", server_->display_name().c_str(), 1);
  }
  void TearDown() override {
    private_server = nullptr;
    server_.reset();
  }

 private:
  std::unique_ptr<PrivateXServer> server_;
};

::testing::Environment* const kPrivateDisplay =
    ::testing::AddGlobalTestEnvironment(new PrivateDisplay);

// The launcher plus a second X connection that presses keys the way another
// keyboard user would, releasing all of them at the end.
class LauncherCaptureTest : public LauncherFixture {
 protected:
  void SetUp() override {
    LauncherFixture::SetUp();
    ASSERT_TRUE(keys_.connected());
  }
  void TearDown() override {
    if (keys_.connected()) {
      keys_.ReleaseAll();
      if (other_window_) XDestroyWindow(keys_.display(), other_window_);
    }
    LauncherFixture::TearDown();
  }

  void Press(KeySym key) {
    ASSERT_TRUE(keys_.Press(key)) << XKeysymToString(key);
  }
  // Presses the key at the place named `position` ("AC01"), whatever the
  // layout.
  void PressAt(std::string_view position) {
    ASSERT_TRUE(keys_.PressKeycode(KeycodeAt(keys_.display(), position)))
        << position;
  }

  // A window of another program that takes the keyboard focus.
  void FocusAnotherWindow() {
    Display* display = keys_.display();
    other_window_ = XCreateSimpleWindow(display, DefaultRootWindow(display), 0,
                                        0, 100, 100, 0, 0, 0);
    XMapRaised(display, other_window_);
    XSync(display, False);
    PumpFor(0.1);
    XSetInputFocus(display, other_window_, RevertToParent, CurrentTime);
    XSync(display, False);
  }

  // Waits until the slot's keyboard capture has ticked.
  bool WaitForKeyboardTick(int slot, double seconds = 5) {
    return PumpUntil(
        [&] {
          return Text(launcher_->slot(slot).keyboard_button) !=
                 player_texts::kPressAnyButton;
        },
        seconds);
  }
  bool WaitForControllerTick(int slot, double seconds = 5) {
    return PumpUntil(
        [&] {
          return Text(launcher_->slot(slot).controller_button) !=
                 player_texts::kHoldAnyButton;
        },
        seconds);
  }

  FakeKeyboard keys_;
  Window other_window_ = 0;
};

TEST_F(LauncherCaptureTest, KeyIsCapturedWhileAnotherProgramHasTheFocus) {
  WriteWholeFile(StorageFile(), "[Video]\r\n");
  StartLauncher();
  launcher_->slot(9).keyboard_button->do_callback();
  FocusAnotherWindow();
  Press(XK_x);
  ASSERT_TRUE(WaitForKeyboardTick(9));
  EXPECT_EQ(Text(launcher_->slot(9).key_name), "X");
  EXPECT_EQ(Text(launcher_->slot(9).keycode), "120");
}

// Players tap the key after the click. Through the server, while another
// program has the focus: a tap released long before the tick counts, a key
// held since before the click does not, and a held left Shift still wins
// over a tapped letter.
TEST_F(LauncherCaptureTest, TappedKeyCountsAndAKeyDownAtTheClickDoesNot) {
  WriteWholeFile(StorageFile(), "[Keyboard]\r\nLeft=109\r\n");
  StartLauncher(CaptureDelays{1.5, 0.3});
  FocusAnotherWindow();
  const auto& row = launcher_->slot(0);

  // A tap of A right after the click, released more than a second before
  // the tick.
  row.keyboard_button->do_callback();
  ASSERT_TRUE(keys_.Tap(XK_a));
  ASSERT_TRUE(WaitForKeyboardTick(0));
  EXPECT_EQ(Text(row.key_name), "A");
  EXPECT_EQ(Text(row.keycode), "97");

  // Return held from before the click, released before the tick.
  Press(XK_Return);
  row.keyboard_button->do_callback();
  PumpFor(0.2);
  keys_.ReleaseAll();
  ASSERT_TRUE(WaitForKeyboardTick(0));
  EXPECT_EQ(Text(row.key_name), "A");
  EXPECT_EQ(Text(row.keycode), "97");

  // A tap of B and a hold of left Shift.
  row.keyboard_button->do_callback();
  ASSERT_TRUE(keys_.Tap(XK_b));
  Press(XK_Shift_L);
  ASSERT_TRUE(WaitForKeyboardTick(0));
  keys_.ReleaseAll();
  EXPECT_EQ(Text(row.key_name), "LShift");
  EXPECT_EQ(Text(row.keycode), "1073742049");
}

// The Windows key, which the layout names "Left Windows", binds the game's
// keycode under the key name table's name, so that it survives a restart.
TEST_F(LauncherCaptureTest, WindowsKeyBindsItsKeycode) {
  WriteWholeFile(StorageFile(), "[Video]\r\n");
  StartLauncher();
  FocusAnotherWindow();
  launcher_->slot(3).keyboard_button->do_callback();
  Press(XK_Super_L);
  ASSERT_TRUE(WaitForKeyboardTick(3));
  keys_.ReleaseAll();
  EXPECT_EQ(Text(launcher_->slot(3).key_name), "LGui");
  EXPECT_EQ(Text(launcher_->slot(3).keycode), "1073742051");
}

// Captures on keyboard layouts other than the US one. The server gets its US
// layout back at the end, for the tests after it in the same run.
class LauncherLayoutTest : public LauncherCaptureTest {
 protected:
  void TearDown() override {
    if (keys_.connected()) XkbLockGroup(keys_.display(), XkbUseCoreKbd, 0);
    LauncherCaptureTest::TearDown();
    private_server->SetKeyboard("us");
  }

  void UseLayout(std::string_view layouts, std::string_view options,
                 unsigned group) {
    private_server->SetKeyboard(layouts, options);
    ASSERT_TRUE(XkbLockGroup(keys_.display(), XkbUseCoreKbd, group));
    XSync(keys_.display(), False);
  }
};

// Each slot captures a key held on a layout of its own (click, hold, wait),
// and the save writes the keycodes the game receives from those keys.
TEST_F(LauncherLayoutTest, KeysBindWhatTheGameReceivesOnEachLayout) {
  WriteWholeFile(StorageFile(), "[Keyboard]\r\n");
  StartLauncher();
  FocusAnotherWindow();
  struct Case {
    std::string_view layouts;
    std::string_view options;
    unsigned group;        // the active group
    std::string_view key;  // the XKB name of the key held
    std::string_view name;
    std::string_view keycode;
  };
  const Case cases[kSlotCount] = {
      {"fr", "", 0, "AE04", "4", "52"},  // types an apostrophe
      {"fr", "", 0, "AE06", "6", "54"},  // types a minus
      {"cz", "", 0, "AE01", "1", "49"},  // types a plus
      {"us,de", "", 1, "AD06", "Z", "122"},
      {"ru,us", "", 1, "AB10", "/", "47"},
      {"us", "compose:ralt", 0, "RALT", "RAlt", "1073742054"},
      {"us", "", 0, "FK13", "F13", "1073741928"},
      {"de", "", 0, "AC10", "\xC3\xB6", "246"},
      {"de", "", 0, "AE12", "\xC2\xB4", "180"},  // dead acute
      {"fr", "", 0, "TLDE", "\xC2\xB2", "178"},
      {"fr", "", 0, "AE11", ")", "41"},
  };
  for (int slot = 0; slot < kSlotCount; ++slot) {
    const Case& c = cases[slot];
    SCOPED_TRACE(std::string(c.layouts) + " " + std::string(c.options) + " " +
                 std::string(c.key));
    UseLayout(c.layouts, c.options, c.group);
    const auto& row = launcher_->slot(slot);
    row.keyboard_button->do_callback();
    PressAt(c.key);
    ASSERT_TRUE(WaitForKeyboardTick(slot));
    keys_.ReleaseAll();
    EXPECT_EQ(Text(row.key_name), c.name);
    EXPECT_EQ(Text(row.keycode), c.keycode);
  }
  ClickAndCloseBox(launcher_->save_button());
  const std::string saved = ReadWholeFile(StorageFile());
  for (int slot = 0; slot < kSlotCount; ++slot) {
    EXPECT_THAT(saved,
                ::testing::HasSubstr(
                    "\r\n" + std::string(kBindingSlots[slot].settings_key) +
                    " = " + std::string(cases[slot].keycode) + "\r\n"));
  }
}

// Controllers through SDL's virtual devices: no hardware needed.
class LauncherControllerTest : public LauncherCaptureTest {
 protected:
  void SetUp() override {
    LauncherCaptureTest::SetUp();
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_JOYSTICK), 0) << SDL_GetError();
  }
  void TearDown() override {
    LauncherCaptureTest::TearDown();
    if (device_) SDL_JoystickClose(device_);
    while (SDL_NumJoysticks() > 0) SDL_JoystickDetachVirtual(0);
    SDL_QuitSubSystem(SDL_INIT_JOYSTICK);
  }

  void Attach(bool game_controller, int buttons) {
    SDL_VirtualJoystickDesc desc{};
    desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
    desc.type = game_controller ? SDL_JOYSTICK_TYPE_GAMECONTROLLER
                                : SDL_JOYSTICK_TYPE_FLIGHT_STICK;
    desc.naxes = 2;
    desc.nbuttons = static_cast<Uint16>(buttons);
    desc.name = game_controller ? "Test pad" : "Test stick";
    const int index = SDL_JoystickAttachVirtualEx(&desc);
    ASSERT_GE(index, 0) << SDL_GetError();
    device_ = SDL_JoystickOpen(index);
    ASSERT_NE(device_, nullptr) << SDL_GetError();
  }
  void Hold(std::initializer_list<int> buttons, Uint8 state = SDL_PRESSED) {
    for (int button : buttons) {
      ASSERT_EQ(SDL_JoystickSetVirtualButton(device_, button, state), 0);
    }
  }

  // Clicks the slot's controller button and waits for its tick.
  std::string Capture(int slot) {
    launcher_->slot(slot).controller_button->do_callback();
    EXPECT_EQ(Text(launcher_->slot(slot).controller_button),
              player_texts::kHoldAnyButton);
    EXPECT_TRUE(WaitForControllerTick(slot));
    return Text(launcher_->slot(slot).button_number);
  }

  SDL_Joystick* device_ = nullptr;
};

TEST_F(LauncherControllerTest, HighestHeldButtonIsBound) {
  WriteWholeFile(StorageFile(), "[Joystick]\r\nLeft=13\r\n");
  StartLauncher();
  EXPECT_EQ(Capture(0), "13");           // no controller yet: left as it was
  Attach(/*game_controller=*/true, 15);  // plugged in after start-up
  Hold({2, 5});
  EXPECT_EQ(Capture(0), "5");
  Hold({2, 5}, SDL_RELEASED);
  Hold({0});
  EXPECT_EQ(Capture(0), "0");
  Hold({0}, SDL_RELEASED);
  EXPECT_EQ(Capture(0), "0");  // nothing held: unchanged
  EXPECT_EQ(Text(launcher_->slot(0).key_name), "Left");
}

}  // namespace
}  // namespace qlm
