// Opening a file in the player's own program from the window: the desktop's
// opener is started and, when nothing opened the file, a plain box says so
// and names the file, on the GUI thread whenever the opener gives up. The
// window never waits for the opener.
#ifndef QLM_APP_FILE_OPEN_REPORT_H_
#define QLM_APP_FILE_OPEN_REPORT_H_

#include <functional>
#include <string>
#include <string_view>

namespace qlm {

// The text of the box shown when no program opened `path`.
std::string NothingOpenedText(std::string_view path);

// Hands `path` to `opener` (see FileOpener) and returns at once. When the
// opener cannot be started or ends in failure, a box that blocks no window,
// captioned `caption`, shows NothingOpenedText(path). `settled`, when set,
// runs on the GUI thread once the outcome has been dealt with, a box shown
// or not. Called on the GUI thread.
void OpenAndReport(const std::string& opener, const std::string& path,
                   const std::string& caption,
                   std::function<void()> settled = nullptr);

}  // namespace qlm

#endif  // QLM_APP_FILE_OPEN_REPORT_H_
