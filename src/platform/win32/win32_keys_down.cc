/*
 * Runs one shared loop over the codes 1 to 254, skips the mouse buttons and collects the codes
 * whose key state reads as down; the two public readings differ only in where that state comes
 * from.
 */
#include "platform/win32/win32_keys_down.h"

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

#include <algorithm>
#include <functional>

namespace qlm {
namespace {

constexpr int kMouseButtonCodes[] = {VK_LBUTTON, VK_RBUTTON, VK_MBUTTON,
                                     VK_XBUTTON1, VK_XBUTTON2};

// The keys among the codes 1 to 254 that `is_down` says are down.
KeySet KeysWhere(const std::function<bool(int code)>& is_down) {
  KeySet down;
  for (int code = 1; code <= 254; ++code) {
    if (!IsMouseButton(code) && is_down(code)) down.set(code);
  }
  return down;
}

}  // namespace

bool IsMouseButton(int code) {
  return std::ranges::find(kMouseButtonCodes, code) !=
         std::ranges::end(kMouseButtonCodes);
}

KeySet KeysDownNow() {
  return KeysWhere(
      [](int code) { return (GetAsyncKeyState(code) & 0x8000) != 0; });
}

KeySet KeysDownAtMessage() {
  BYTE state[256] = {};
  // A failed query gives the empty set, the same answer as no key held.
  if (!GetKeyboardState(state)) return {};
  return KeysWhere([&state](int code) { return (state[code] & 0x80) != 0; });
}

}  // namespace qlm
