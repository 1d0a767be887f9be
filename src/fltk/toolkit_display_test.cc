// The X key events behind the toolkit's key events, on the display: keys
// pressed through the X server are told with their keycodes, once each; key
// events a program dispatches itself are no key of the server.

// GoogleTest before the toolkit's and X11's headers, whose macros (None,
// Bool) would break it.
// clang-format off
#include <gtest/gtest.h>
// clang-format on

#include "fltk/toolkit_display.h"

#include <FL/Fl.H>
#include <FL/Fl_Window.H>
#include <X11/Xlib.h>
#include <X11/keysym.h>

#include <optional>
#include <vector>

#include "fltk/fake_keyboard.h"
#include "fltk/window_test_support.h"

namespace qlm {
namespace {

struct Seen {
  int event;
  std::optional<XKeyEventSeen> key;
};

std::vector<Seen>* seen = nullptr;

// Asks twice for every event: the second answer must be none.
int Record(int event, Fl_Window* window) {
  if (event == FL_KEYDOWN || event == FL_KEYUP) {
    seen->push_back({event, CurrentXKeyEvent(event)});
    EXPECT_FALSE(CurrentXKeyEvent(event).has_value()) << "told twice";
  }
  return Fl::handle_(event, window);
}

TEST(ToolkitDisplayTest, TellsTheServersKeyEventsOnceAndNoneOfAProgramsOwn) {
  ToolkitDisplay();
  FakeKeyboard keys;
  ASSERT_TRUE(keys.connected());
  Fl_Window window(100, 100, "keys");
  window.show();
  ASSERT_TRUE(PumpUntil([&] { return window.visible(); }));
  std::vector<Seen> events;
  seen = &events;
  Fl::event_dispatch(Record);

  // Dispatched by the program itself: no key of the server.
  Fl::e_keysym = 'a';
  Fl::handle(FL_KEYDOWN, &window);
  ASSERT_EQ(events.size(), 1u);
  EXPECT_FALSE(events[0].key.has_value());

  keys.FocusWindowOf(&window);
  PumpFor(0.2);
  events.clear();
  ASSERT_TRUE(keys.Tap(XK_a));
  const unsigned a = XKeysymToKeycode(keys.display(), XK_a);
  EXPECT_TRUE(PumpUntil([&] { return events.size() >= 2; }));
  Fl::event_dispatch(nullptr);
  seen = nullptr;
  ASSERT_EQ(events.size(), 2u);
  EXPECT_EQ(events[0].event, FL_KEYDOWN);
  ASSERT_TRUE(events[0].key.has_value());
  EXPECT_EQ(events[0].key->keycode, a);
  EXPECT_TRUE(events[0].key->down);
  EXPECT_EQ(events[1].event, FL_KEYUP);
  ASSERT_TRUE(events[1].key.has_value());
  EXPECT_EQ(events[1].key->keycode, a);
  EXPECT_FALSE(events[1].key->down);
}

}  // namespace
}  // namespace qlm
