// Opening the settings file in the program the desktop associates with it,
// through the desktop's opener (platform/posix/file_opener.h), with the
// answer handed back on the window's thread.
#ifndef QLM_PLATFORM_POSIX_DESKTOP_FILE_OPENING_H_
#define QLM_PLATFORM_POSIX_DESKTOP_FILE_OPENING_H_

#include <functional>
#include <string>

#include "launcher/launcher_services.h"

namespace qlm {

class DesktopFileOpening : public FileOpening {
 public:
  // Has a function run on the window's thread, from its event loop, soon;
  // callable from any thread. The front end's toolkit provides it.
  using RunOnWindowThread = std::function<void(std::function<void()>)>;

  // `opener` is the program started with the path as its one argument
  // (FileOpener: looked up in PATH when it has no slash).
  DesktopFileOpening(std::string opener, RunOnWindowThread run_on_window);

  // Hands `path` to the opener and returns at once. `done` is called once,
  // through `run_on_window`, whenever the opener ends or could not start:
  // true when it ended with status 0.
  void Open(const std::string& path, Done done) override;

 private:
  std::string opener_;
  RunOnWindowThread run_on_window_;
};

}  // namespace qlm

#endif  // QLM_PLATFORM_POSIX_DESKTOP_FILE_OPENING_H_
