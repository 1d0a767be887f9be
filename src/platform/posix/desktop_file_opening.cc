#include "platform/posix/desktop_file_opening.h"

#include <utility>

#include "platform/posix/file_opener.h"

namespace qlm {

DesktopFileOpening::DesktopFileOpening(std::string opener,
                                       RunOnWindowThread run_on_window)
    : opener_(std::move(opener)), run_on_window_(std::move(run_on_window)) {}

void DesktopFileOpening::Open(const std::string& path, Done done) {
  FileOpener(opener_).Open(path, [run = run_on_window_,
                                  done = std::move(done)](OpenOutcome outcome) {
    // Called on the opener's thread, or on this one before Open returns;
    // either way the answer comes from the window's loop.
    run([done, opened = outcome == OpenOutcome::kOpened] { done(opened); });
  });
}

}  // namespace qlm
