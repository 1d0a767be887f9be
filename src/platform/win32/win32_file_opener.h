// Opens a file in Notepad on Windows: the settings file is a plain-text
// file, and Notepad is on every Windows system, whatever program the user
// associated with ".ini" files.
#ifndef QLM_PLATFORM_WIN32_WIN32_FILE_OPENER_H_
#define QLM_PLATFORM_WIN32_WIN32_FILE_OPENER_H_

#include <string>
#include <string_view>

#include "launcher/launcher_services.h"

namespace qlm {

// `argument` as one argument of a Windows command line, in the form that
// CommandLineToArgvW and the C run time's startup code turn back into
// exactly `argument`: wrapped in quotes, each quote preceded by a
// backslash, and the backslashes before a quote, the closing one included,
// doubled.
std::wstring QuoteCommandLineArgument(std::wstring_view argument);

class NotepadFileOpening : public FileOpening {
 public:
  // `program` is the full path of the program started with the file's path
  // as its one argument; empty for notepad.exe of the system folder (of the
  // Windows folder where the system folder has none). No search of the
  // working folder or of PATH takes place.
  explicit NotepadFileOpening(std::wstring program = {});

  // Starts the program on `path` (UTF-8) with CreateProcessW, without a
  // shell, so that no character of the path has a meaning of its own, and
  // returns without waiting for it. `done` is called before Open returns,
  // on the calling thread: true when the program started (whether it then
  // manages to open the file is for its own window to say), false when it
  // could not start or `path` is not UTF-8.
  void Open(const std::string& path, Done done) override;

 private:
  std::wstring program_;
};

}  // namespace qlm

#endif  // QLM_PLATFORM_WIN32_WIN32_FILE_OPENER_H_
