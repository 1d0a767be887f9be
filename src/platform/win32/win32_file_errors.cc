#include "platform/win32/win32_file_errors.h"

#include <cerrno>
#include <string>

#include "platform/win32/win32_wide_text.h"

namespace qlm::files {
namespace {

// The portable condition (an errno value) that a Windows error stands for,
// which the settings logic tests for.
int GenericCode(DWORD error) {
  int code;
  switch (error) {
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
    case ERROR_INVALID_NAME:
    case ERROR_BAD_NETPATH:
    case ERROR_BAD_PATHNAME:
      code = ENOENT;
      break;
    case ERROR_ACCESS_DENIED:
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION:
      code = EACCES;
      break;
    case ERROR_FILE_EXISTS:
    case ERROR_ALREADY_EXISTS:
      code = EEXIST;
      break;
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL:
      code = ENOSPC;
      break;
    case ERROR_WRITE_PROTECT:
      code = EROFS;
      break;
    case ERROR_NOT_ENOUGH_MEMORY:
    case ERROR_OUTOFMEMORY:
      code = ENOMEM;
      break;
    case ERROR_DIRECTORY:
      code = ENOTDIR;
      break;
    case ERROR_FILENAME_EXCED_RANGE:
      code = ENAMETOOLONG;
      break;
    case ERROR_NOT_SAME_DEVICE:
      code = EXDEV;
      break;
    default:
      code = EIO;
      break;
  }
  return code;
}

// Windows' own error codes, worded as the system words them for the
// player (FormatMessage, in the user's language), and equal to the
// portable conditions (std::errc) they stand for.
class SystemErrorCategory final : public std::error_category {
 public:
  const char* name() const noexcept override { return "windows"; }

  std::string message(int code) const override {
    wchar_t* text = nullptr;
    const DWORD length = FormatMessageW(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM |
            FORMAT_MESSAGE_IGNORE_INSERTS,
        nullptr, static_cast<DWORD>(code), 0, reinterpret_cast<wchar_t*>(&text),
        0, nullptr);
    std::wstring wide = length > 0 && text != nullptr
                            ? std::wstring(text, length)
                            : std::wstring();
    if (text != nullptr) LocalFree(text);
    // Without the line break and full stop the system ends it with: the
    // message goes into a sentence, and the error box adds its own stop.
    while (!wide.empty() && (wide.back() == L'\r' || wide.back() == L'\n' ||
                             wide.back() == L' ' || wide.back() == L'.')) {
      wide.pop_back();
    }
    if (wide.empty()) return "Windows error " + std::to_string(code);
    return Narrow(wide);
  }

  std::error_condition default_error_condition(
      int code) const noexcept override {
    return {GenericCode(static_cast<DWORD>(code)), std::generic_category()};
  }
};

}  // namespace

std::error_code ErrorOf(DWORD error) {
  static const SystemErrorCategory category;
  return {static_cast<int>(error), category};
}

std::error_code LastError() { return ErrorOf(GetLastError()); }

}  // namespace qlm::files
