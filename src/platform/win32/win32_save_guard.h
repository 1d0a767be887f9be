// What keeps the removal of stale temporary files away from a file that a
// save made and still needs. The file itself cannot be held open for that
// until it is renamed: ReplaceFileW opens the new file without sharing, and
// fails while any other handle to it is open. So the save holds, from the
// moment it made the file until it is done with it, a named event whose
// name is made of the file's identity (which a rename keeps). Events of
// that namespace are seen by every process of the system (under Wine: of
// the Wine server), and go with the process that holds them, so a killed
// save leaves none.
#ifndef QLM_PLATFORM_WIN32_WIN32_SAVE_GUARD_H_
#define QLM_PLATFORM_WIN32_WIN32_SAVE_GUARD_H_

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

namespace qlm::files {

// Takes the guard of the open file `file`: the event's handle, which the
// caller closes when done, or nothing when the file has no identity to name
// it by or another process holds it (`held` then says so).
HANDLE TakeGuard(HANDLE file, bool& held);

// Whether some process holds the guard of the open file `file`; true also
// when that cannot be told.
bool GuardHeld(HANDLE file);

}  // namespace qlm::files

#endif  // QLM_PLATFORM_WIN32_WIN32_SAVE_GUARD_H_
