#include "platform/win32/win32_save_guard.h"

#include <cstdint>
#include <string>

namespace qlm::files {
namespace {

std::wstring GuardNameOf(HANDLE file) {
  BY_HANDLE_FILE_INFORMATION info;
  if (!GetFileInformationByHandle(file, &info)) return L"";
  std::wstring name = L"Global\\QuillmoorSaveFile-";
  const auto hex = [&name](std::uint64_t value, int digits) {
    for (int shift = (digits - 1) * 4; shift >= 0; shift -= 4) {
      name += L"0123456789abcdef"[(value >> shift) & 0xF];
    }
  };
  hex(info.dwVolumeSerialNumber, 8);
  name += L'-';
  hex((static_cast<std::uint64_t>(info.nFileIndexHigh) << 32) |
          info.nFileIndexLow,
      16);
  return name;
}

}  // namespace

// Takes the guard of the open file `file`: the event's handle, or nothing
// when the file has no identity to name it by or another process holds it
// (`held` then says so).
HANDLE TakeGuard(HANDLE file, bool& held) {
  held = false;
  const std::wstring name = GuardNameOf(file);
  if (name.empty()) return nullptr;
  const HANDLE guard = CreateEventW(nullptr, TRUE, FALSE, name.c_str());
  if (guard == nullptr) {
    // An event of that name that we may not open is another user's.
    held = GetLastError() == ERROR_ACCESS_DENIED;
    return nullptr;
  }
  if (GetLastError() == ERROR_ALREADY_EXISTS) {
    CloseHandle(guard);
    held = true;
    return nullptr;
  }
  return guard;
}

bool GuardHeld(HANDLE file) {
  const std::wstring name = GuardNameOf(file);
  if (name.empty()) return true;
  const HANDLE guard = OpenEventW(SYNCHRONIZE, FALSE, name.c_str());
  if (guard != nullptr) {
    CloseHandle(guard);
    return true;
  }
  const DWORD error = GetLastError();
  return error != ERROR_FILE_NOT_FOUND && error != ERROR_PATH_NOT_FOUND;
}

}  // namespace qlm::files
