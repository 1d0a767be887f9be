// The keys held down on an X display, whichever window has the focus, as the
// Windows virtual-key codes that the same keys have under the same layout.
#ifndef QLM_PLATFORM_X11_KEYBOARD_STATE_H_
#define QLM_PLATFORM_X11_KEYBOARD_STATE_H_

#include <cstdint>
#include <optional>
#include <string_view>

#include "capture/held_keys.h"

// Xlib's own declaration of its connection type, repeated so that files
// including this header do not receive Xlib's macros (None, Bool, Status).
typedef struct _XDisplay Display;

namespace qlm {

// A key as Windows codes it: its virtual-key code and, for code 13, whether
// it is the keypad's Enter.
struct WindowsKey {
  std::uint8_t code = 0;
  bool keypad_enter = false;

  bool operator==(const WindowsKey&) const = default;
};

// The Windows key for an X key whose keysym (an Xlib KeySym) in the first
// group without any modifier is `unshifted` and whose XKB key name (its place
// on the keyboard, such as "AC01") is `position`. The keysym decides when it is
// one the launcher knows; otherwise the key's place gives the code that the US
// key there has. No value for a key with neither.
std::optional<WindowsKey> WindowsKeyForX11Key(unsigned long unshifted,
                                              std::string_view position);

// The keys held on `display` now, read with XQueryKeymap, each turned into
// its Windows key as above. Keys without a Windows code are left out. The
// display's keyboard layout is only read, never changed.
HeldKeys QueryHeldKeys(Display* display);

}  // namespace qlm

#endif  // QLM_PLATFORM_X11_KEYBOARD_STATE_H_
