// The keys held down on an X display, whichever window has the focus, as the
// game would see them: Windows virtual-key codes, each with the character it
// types in the keyboard layout active at that moment.
#ifndef QLM_PLATFORM_X11_X11_KEYBOARD_STATE_H_
#define QLM_PLATFORM_X11_X11_KEYBOARD_STATE_H_

#include "capture/held_keys.h"
#include "capture/key_press_log.h"

// Xlib's own declaration of its connection type, repeated so that files
// including this header do not receive Xlib's macros (None, Bool, Status).
typedef struct _XDisplay Display;

namespace qlm {

// The keys held on `display` now, read with XQueryKeymap, each turned into
// its Windows key by WindowsKeyForX11Key (platform/x11_windows_key.h) from
// its keysym in the group (layout) active now and its place on the keyboard.
// The keyboard's description is read afresh at each call, so a layout
// switched a moment ago counts. When the X library cannot use the keyboard
// extension (XKB_DISABLE set, or a server without it), keysyms come from the
// core keyboard mapping, first group, and places are unknown. Keys without a
// Windows code are left out. The display's keyboard layout is only read,
// never changed.
HeldKeys QueryHeldKeys(Display* display);

// The X keycodes of the keys down on `display` now (XQueryKeymap).
KeySet KeysDownNow(Display* display);

// The keys with X keycodes `keys`, turned into Windows keys as QueryHeldKeys
// turns the keys held.
HeldKeys WindowsKeysOf(Display* display, const KeySet& keys);

}  // namespace qlm

#endif  // QLM_PLATFORM_X11_X11_KEYBOARD_STATE_H_
