// Loading, at run time, of a DLL that comes with Windows: from the system's
// folder only, so that no copy of the same name in the program's or the
// working folder is ever run in its place.
#ifndef QLM_PLATFORM_WIN32_WIN32_SYSTEM_LIBRARY_H_
#define QLM_PLATFORM_WIN32_WIN32_SYSTEM_LIBRARY_H_

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

namespace qlm {

// The system's DLL `name` (a bare file name such as L"winmm.dll"), loaded
// from the system's folder, or null where it cannot be had there. A system
// that does not know LOAD_LIBRARY_SEARCH_SYSTEM32 is given the full path
// instead. The caller frees it, or keeps it loaded.
HMODULE LoadSystemLibrary(const wchar_t* name);

}  // namespace qlm

#endif  // QLM_PLATFORM_WIN32_WIN32_SYSTEM_LIBRARY_H_
