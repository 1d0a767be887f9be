#include "platform/win32/win32_keys_down.h"

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

namespace qlm {

KeyCodeSet KeysDownNow() {
  KeyCodeSet down;
  for (int code = VK_BACK; code < 256; ++code) {
    if (GetAsyncKeyState(code) & 0x8000) down.set(code);
  }
  return down;
}

KeyCodeSet KeysDownAtMessage() {
  KeyCodeSet down;
  BYTE state[256] = {};
  if (!GetKeyboardState(state)) return down;
  for (int code = VK_BACK; code < 256; ++code) {
    if (state[code] & 0x80) down.set(code);
  }
  return down;
}

}  // namespace qlm
