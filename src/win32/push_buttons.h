// The push buttons of the launcher's windows: telling them from the other
// controls of the system's button class, and the frame of the default
// button, which follows the player's last click.
#ifndef QLM_WIN32_PUSH_BUTTONS_H_
#define QLM_WIN32_PUSH_BUTTONS_H_

#include <windows.h>

namespace qlm {

// Whether `window` is a push button (the default one included), not a
// check box or another control.
bool IsPushButton(HWND window);

// Gives the default button's frame to `focus`, when it is a push button of
// `parent`, and takes it from every other push button of `parent`: one that
// Tab had reached would keep it otherwise.
void MarkDefaultButton(HWND parent, HWND focus);

}  // namespace qlm

#endif  // QLM_WIN32_PUSH_BUTTONS_H_
