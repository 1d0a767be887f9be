// The key sets read from the system: the thread's key state as a keyboard
// message leaves it, which the test sets itself, and the keys down now,
// which with no key held on the machine are none.
#include "platform/win32/win32_keys_down.h"

#include <gtest/gtest.h>
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

#include <initializer_list>
#include <string>

namespace qlm {
namespace {

KeySet Codes(std::initializer_list<int> codes) {
  KeySet set;
  for (const int code : codes) set.set(code);
  return set;
}

TEST(KeysDownAtMessageTest, GivesTheThreadsKeysDownWithoutTheMouseButtons) {
  struct Case {
    std::string name;
    std::initializer_list<int> down;
    KeySet expected;
  };
  const Case cases[] = {
      {"nothing", {}, {}},
      {"a letter and the right Shift", {'A', VK_RSHIFT}, Codes({'A', 161})},
      {"mouse buttons only",
       {VK_LBUTTON, VK_RBUTTON, VK_MBUTTON, VK_XBUTTON1, VK_XBUTTON2},
       {}},
      {"Backspace, the lowest key, beside a mouse button",
       {VK_BACK, VK_LBUTTON},
       Codes({VK_BACK})},
      {"the highest code", {254}, Codes({254})},
  };
  BYTE saved[256] = {};
  ASSERT_TRUE(GetKeyboardState(saved));
  for (const Case& c : cases) {
    BYTE state[256] = {};
    // Toggled keys (Caps Lock's light) are not down.
    state[VK_CAPITAL] = 0x01;
    for (const int code : c.down) state[code] = 0x80;
    ASSERT_TRUE(SetKeyboardState(state)) << c.name;
    EXPECT_EQ(KeysDownAtMessage(), c.expected) << c.name;
  }
  SetKeyboardState(saved);
}

TEST(KeysDownNowTest, NoneWithNoKeyHeld) { EXPECT_TRUE(KeysDownNow().none()); }

}  // namespace
}  // namespace qlm
