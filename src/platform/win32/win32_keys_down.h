// The keys down on Windows as sets of virtual-key codes, for holding keys
// back around a keyboard capture (launcher/key_hold_back.h). The mouse
// buttons, which share the codes below VK_BACK, are never in them.
#ifndef QLM_PLATFORM_WIN32_WIN32_KEYS_DOWN_H_
#define QLM_PLATFORM_WIN32_WIN32_KEYS_DOWN_H_

#include "launcher/key_hold_back.h"

namespace qlm {

// The keys down now, whichever window has the focus (GetAsyncKeyState):
// the keys held at a capture's tick.
KeyCodeSet KeysDownNow();

// The keys down as the calling thread's messages tell it, at the keyboard
// message it is processing (GetKeyboardState): a key released since stays
// down until the message of its release is taken, so that a repeat still
// queued behind the release counts as held.
KeyCodeSet KeysDownAtMessage();

}  // namespace qlm

#endif  // QLM_PLATFORM_WIN32_WIN32_KEYS_DOWN_H_
