// The keys down on Windows as sets of virtual-key codes: for a capture
// (which keys count) and for holding keys back around it
// (launcher/key_hold_back.h). The mouse buttons answer the key-state
// queries like keys; they are never in these sets, so that a click on the
// launcher's own capture button never reads as a key.
#ifndef QLM_PLATFORM_WIN32_WIN32_KEYS_DOWN_H_
#define QLM_PLATFORM_WIN32_WIN32_KEYS_DOWN_H_

#include "capture/key_press_log.h"

namespace qlm {

// Whether virtual-key code `code` is a mouse button's.
bool IsMouseButton(int code);

// The keys down now, whichever window has the focus (GetAsyncKeyState).
KeySet KeysDownNow();

// The keys down as the calling thread's messages tell it, at the keyboard
// message it is processing (GetKeyboardState): a key released since stays
// down until the message of its release is taken, so that a repeat still
// queued behind the release counts as held.
KeySet KeysDownAtMessage();

}  // namespace qlm

#endif  // QLM_PLATFORM_WIN32_WIN32_KEYS_DOWN_H_
