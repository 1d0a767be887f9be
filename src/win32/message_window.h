// The launcher's boxes that block nothing (About, the missing-file warning,
// the file nobody opened): a top-level window of their own, with no owner,
// showing a text and an OK button. MessageBoxW would disable its owner, or,
// without one, still run a loop of its own until it is closed.
#ifndef QLM_WIN32_MESSAGE_WINDOW_H_
#define QLM_WIN32_MESSAGE_WINDOW_H_

#include <windows.h>

#include <string_view>

namespace qlm {

// Opens a box and returns at once; the box destroys itself when closed
// (OK, Enter, Escape or the close box). `icon` may be null.
HWND OpenMessageWindow(std::string_view caption, std::string_view text,
                       HICON icon);

// Whether `window` is one of those boxes.
bool IsMessageWindow(HWND window);

// Closes every box still open.
void CloseMessageWindows();

}  // namespace qlm

#endif  // QLM_WIN32_MESSAGE_WINDOW_H_
