// Hands a file to the desktop's opener (xdg-open), which starts the program
// associated with the file's type. The opener runs detached from the launcher.
#ifndef QLM_PLATFORM_FILE_OPENER_H_
#define QLM_PLATFORM_FILE_OPENER_H_

#include <string>

namespace qlm {

class FileOpener {
 public:
  // `opener` is the program started with the path as its one argument; it is
  // looked up in PATH when it has no slash.
  explicit FileOpener(std::string opener = "xdg-open");

  // Starts the opener on `path` without a shell and without waiting for it;
  // its exit is collected in the background so that no zombie is left.
  // Throws std::runtime_error when the opener cannot be started.
  void Open(const std::string& path) const;

 private:
  std::string opener_;
};

}  // namespace qlm

#endif  // QLM_PLATFORM_FILE_OPENER_H_
