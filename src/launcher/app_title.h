// How the program names itself in error boxes and on the taskbar, and how an
// error message is finished for display.
#ifndef QLM_LAUNCHER_APP_TITLE_H_
#define QLM_LAUNCHER_APP_TITLE_H_

#include <string>
#include <string_view>

namespace qlm {

// The application title made from the program file's path: the file name
// without its folder, cut at its first full stop, every character after the
// first in lower case ("Setup.Tool.exe" gives "Setup", "ABC.exe" "Abc").
std::string ApplicationTitle(std::string_view program_path);

// `message` with a full stop appended when its last character comes after
// "." in character order, as error boxes show it.
std::string WithFullStop(std::string_view message);

}  // namespace qlm

#endif  // QLM_LAUNCHER_APP_TITLE_H_
