// Keyboard capture against a real X server of the test's own: keys pressed
// with XTest on one connection and followed by the capture on its own.
#include "platform/x11/x11_key_capture.h"

#include <gtest/gtest.h>

#include <memory>

#include "capture/held_keys.h"
#include "platform/testing/private_x_server.h"

// Xlib last: its macros (None, Bool) clash with names in GoogleTest.
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

namespace qlm {
namespace {

constexpr std::uint8_t kA = 'A';
constexpr std::uint8_t kB = 'B';
constexpr std::uint8_t kLeftShift = 160;

class X11KeyCaptureTest : public ::testing::Test {
 protected:
  void SetUp() override {
    server_ = std::make_unique<PrivateXServer>();
    presser_ = server_->Connect();
    ASSERT_NE(presser_, nullptr);
    capture_ = std::make_unique<X11KeyCapture>(server_->display_name());
    ASSERT_TRUE(capture_->connected());
    ASSERT_TRUE(capture_->raw_events());
  }
  void TearDown() override {
    capture_.reset();
    if (presser_ != nullptr) {
      for (int keycode = 8; keycode < 256; ++keycode) {
        XTestFakeKeyEvent(presser_, keycode, False, CurrentTime);
      }
      XCloseDisplay(presser_);
    }
    server_.reset();
  }

  void Send(KeySym keysym, bool down) {
    const KeyCode keycode = XKeysymToKeycode(presser_, keysym);
    ASSERT_NE(keycode, 0);
    XTestFakeKeyEvent(presser_, keycode, down ? True : False, CurrentTime);
    XSync(presser_, False);
  }
  void Tap(KeySym keysym) {
    Send(keysym, true);
    Send(keysym, false);
  }

  std::unique_ptr<PrivateXServer> server_;
  Display* presser_ = nullptr;
  std::unique_ptr<X11KeyCapture> capture_;
};

TEST_F(X11KeyCaptureTest, TapsCountKeysDownAtTheArmingDoNot) {
  // A tap after the arming, released before the tick.
  capture_->Arm(0);
  Tap(XK_a);
  HeldKeys keys = capture_->Take(0);
  EXPECT_TRUE(keys.IsHeld(kA));
  EXPECT_EQ(keys.CharacterOf(kA), U'a');

  // Held from before the arming: not through the tick, nor released.
  Send(XK_b, true);
  capture_->Arm(1);
  capture_->Arm(2);
  EXPECT_TRUE(capture_->Take(1).IsEmpty());
  Send(XK_b, false);
  EXPECT_TRUE(capture_->Take(2).IsEmpty());

  // Released and pressed again, it counts.
  Send(XK_b, true);
  capture_->Arm(3);
  Send(XK_b, false);
  Tap(XK_b);
  EXPECT_TRUE(capture_->Take(3).IsHeld(kB));

  // A tap and a held left Shift, each capture from its own arming.
  capture_->Arm(4);
  Tap(XK_a);
  capture_->Arm(5);
  Send(XK_Shift_L, true);
  keys = capture_->Take(4);
  EXPECT_TRUE(keys.IsHeld(kA));
  EXPECT_TRUE(keys.IsHeld(kLeftShift));
  keys = capture_->Take(5);
  EXPECT_FALSE(keys.IsHeld(kA));
  EXPECT_TRUE(keys.IsHeld(kLeftShift));
}

TEST_F(X11KeyCaptureTest, ReadsItsEventsAsTheyComeAndIgnoresTheWindowsOwn) {
  capture_->Arm(0);
  Tap(XK_a);
  // What the toolkit's loop does when the connection has something to read.
  capture_->ReadEvents();
  // With raw events followed, the window's own events add nothing.
  const KeyCode b = XKeysymToKeycode(presser_, XK_b);
  capture_->KeyEvent(b, true);
  capture_->KeyEvent(b, false);
  const HeldKeys keys = capture_->Take(0);
  EXPECT_TRUE(keys.IsHeld(kA));
  EXPECT_FALSE(keys.IsHeld(kB));
  // Nothing armed: nothing is followed, and a disarmed capture is gone.
  capture_->Arm(1);
  capture_->Disarm(1);
  Tap(XK_a);
  EXPECT_TRUE(capture_->Take(1).IsEmpty());
}

// The keys down now by X keycode, whether or not a capture is armed: what a
// window holds back after a capture's tick.
TEST_F(X11KeyCaptureTest, TellsTheKeycodesDownNow) {
  const KeyCode a = XKeysymToKeycode(presser_, XK_a);
  const KeyCode shift = XKeysymToKeycode(presser_, XK_Shift_L);
  EXPECT_TRUE(capture_->HeldKeyCodes().none());
  Send(XK_a, true);
  Send(XK_Shift_L, true);
  KeySet down;
  down.set(a);
  down.set(shift);
  EXPECT_EQ(capture_->HeldKeyCodes(), down);
  Send(XK_a, false);
  down.reset(a);
  EXPECT_EQ(capture_->HeldKeyCodes(), down);
  Send(XK_Shift_L, false);
  EXPECT_TRUE(capture_->HeldKeyCodes().none());
}

// Without raw key events, the presses the front end's window hands over
// count, and so does a key held at the tick.
TEST_F(X11KeyCaptureTest, WithoutRawEventsTheWindowsOwnEventsCount) {
  X11KeyCapture capture(server_->display_name(), /*raw_events=*/false);
  ASSERT_TRUE(capture.connected());
  EXPECT_FALSE(capture.raw_events());
  const KeyCode a = XKeysymToKeycode(presser_, XK_a);
  const KeyCode b = XKeysymToKeycode(presser_, XK_b);

  capture.Arm(0);
  capture.KeyEvent(a, true);
  capture.KeyEvent(a, false);
  HeldKeys keys = capture.Take(0);
  EXPECT_TRUE(keys.IsHeld(kA));

  // A tap the window does not see is not known; a key held at the tick is.
  capture.Arm(1);
  Tap(XK_a);
  Send(XK_b, true);
  keys = capture.Take(1);
  EXPECT_FALSE(keys.IsHeld(kA));
  EXPECT_TRUE(keys.IsHeld(kB));

  // Held since before the arming: only a new press makes it count.
  capture.Arm(2);
  EXPECT_TRUE(capture.Take(2).IsEmpty());
  capture.Arm(3);
  capture.KeyEvent(b, false);
  capture.KeyEvent(b, true);
  EXPECT_TRUE(capture.Take(3).IsHeld(kB));
}

}  // namespace
}  // namespace qlm
