// Windows errors as std::error_code, for the settings library's file
// operations: each compares equal to the errno condition (std::errc) the
// POSIX version gives for the same cause, so that the settings logic tests
// one set of conditions and the player reads the same messages on both
// systems, while the message itself is the system's own text.
#ifndef QLM_PLATFORM_WIN32_WIN32_FILE_ERRORS_H_
#define QLM_PLATFORM_WIN32_WIN32_FILE_ERRORS_H_

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

#include <system_error>

namespace qlm::files {

// The error `error` (a GetLastError value).
std::error_code ErrorOf(DWORD error);
// The calling thread's last error.
std::error_code LastError();

}  // namespace qlm::files

#endif  // QLM_PLATFORM_WIN32_WIN32_FILE_ERRORS_H_
