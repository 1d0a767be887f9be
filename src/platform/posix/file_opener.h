// Hands a file to the desktop's opener (xdg-open), which starts the program
// associated with the file's type, and tells whether that worked. The opener
// runs detached from the launcher and is never waited for.
#ifndef QLM_PLATFORM_POSIX_FILE_OPENER_H_
#define QLM_PLATFORM_POSIX_FILE_OPENER_H_

#include <functional>
#include <string>

namespace qlm {

enum class OpenOutcome {
  kOpened,      // the opener exited with status 0
  kNotStarted,  // the opener could not be started (for instance not installed)
  kFailed,      // the opener exited with another status or was killed
};

class FileOpener {
 public:
  // Receives how an Open call ended.
  using Done = std::function<void(OpenOutcome)>;

  // `opener` is the program started with the path as its one argument; it is
  // looked up in PATH when it has no slash.
  explicit FileOpener(std::string opener = "xdg-open");

  // Starts the opener on `path` without a shell and returns at once. `done`
  // is called exactly once: before Open returns, on the calling thread, when
  // the opener cannot be started; otherwise on a background thread when the
  // opener ends, which may be long after (xdg-open can wait for the editor
  // it starts to close).
  void Open(const std::string& path, Done done) const;

 private:
  std::string opener_;
};

}  // namespace qlm

#endif  // QLM_PLATFORM_POSIX_FILE_OPENER_H_
