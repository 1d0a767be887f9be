// The settings library's open file (files::OpenFile of
// settings/file_system.h) on Windows.
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <system_error>

#include "platform/win32/win32_file_errors.h"
#include "platform/win32/win32_save_guard.h"
#include "platform/win32/win32_wide_text.h"
#include "settings/file_system.h"

namespace qlm::files {
namespace {

HANDLE HandleOf(std::intptr_t handle) {
  return reinterpret_cast<HANDLE>(handle);
}

}  // namespace

OpenFile::~OpenFile() {
  if (is_open()) CloseHandle(HandleOf(handle_));
  if (guard_ != kNoHandle) CloseHandle(HandleOf(guard_));
}

std::error_code OpenFile::OpenToRead(const std::string& path) {
  const HANDLE handle = CreateFileW(
      Widen(path).c_str(), GENERIC_READ,
      FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
      OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_SEQUENTIAL_SCAN,
      nullptr);
  if (handle == INVALID_HANDLE_VALUE) return LastError();
  BY_HANDLE_FILE_INFORMATION info{};
  if (!GetFileInformationByHandle(handle, &info) ||
      GetFileType(handle) != FILE_TYPE_DISK ||
      (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
    const bool folder = (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
    CloseHandle(handle);
    return {folder ? EISDIR : EINVAL, std::generic_category()};
  }
  handle_ = reinterpret_cast<std::intptr_t>(handle);
  return {};
}

std::error_code OpenFile::OpenToWrite(const std::string& path) {
  const HANDLE handle =
      CreateFileW(Widen(path).c_str(), GENERIC_WRITE,
                  FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                  nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (handle == INVALID_HANDLE_VALUE) return LastError();
  if (GetFileType(handle) != FILE_TYPE_DISK) {
    CloseHandle(handle);
    return {EINVAL, std::generic_category()};
  }
  handle_ = reinterpret_cast<std::intptr_t>(handle);
  return {};
}

std::error_code OpenFile::Truncate(std::uint64_t size) {
  LARGE_INTEGER end;
  end.QuadPart = static_cast<LONGLONG>(size);
  if (!SetFilePointerEx(HandleOf(handle_), end, nullptr, FILE_BEGIN) ||
      !SetEndOfFile(HandleOf(handle_))) {
    return LastError();
  }
  return {};
}

// The lock is the guard that CreateNew takes (see RemoveUnlessHeld).
bool OpenFile::TryLock() {
  if (guard_ != kNoHandle) return true;
  bool held = false;
  const HANDLE guard = TakeGuard(HandleOf(handle_), held);
  if (guard == nullptr) return !held;
  guard_ = reinterpret_cast<std::intptr_t>(guard);
  return true;
}

// Made without sharing, so that nobody opens the file while it is written,
// and guarded until this object goes.
std::error_code OpenFile::CreateNew(const std::string& path) {
  const std::wstring wide = Widen(path);
  const HANDLE handle =
      CreateFileW(wide.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr,
                  CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (handle == INVALID_HANDLE_VALUE) return LastError();
  bool held = false;
  const HANDLE guard = TakeGuard(handle, held);
  if (guard == nullptr && !held) {
    // Without its guard the file could be taken from a save: it is not
    // made.
    const std::error_code error = LastError();
    CloseHandle(handle);
    DeleteFileW(wide.c_str());
    return error ? error : ErrorOf(ERROR_INVALID_HANDLE);
  }
  // A guard another process holds for this identity (one that a file just
  // removed had) keeps removers away as well while it lasts.
  handle_ = reinterpret_cast<std::intptr_t>(handle);
  if (guard != nullptr) guard_ = reinterpret_cast<std::intptr_t>(guard);
  return {};
}

std::error_code OpenFile::Read(char* buffer, std::size_t size,
                               std::size_t& got) {
  DWORD read = 0;
  const DWORD asked = static_cast<DWORD>(std::min<std::size_t>(size, 1u << 30));
  if (!ReadFile(HandleOf(handle_), buffer, asked, &read, nullptr)) {
    return LastError();
  }
  got = read;
  return {};
}

std::error_code OpenFile::ReadAt(char* buffer, std::size_t size,
                                 std::uint64_t offset, std::size_t& got) {
  // A read at an offset moves the file's position on Windows: it is put
  // back after.
  LARGE_INTEGER zero{};
  LARGE_INTEGER position;
  if (!SetFilePointerEx(HandleOf(handle_), zero, &position, FILE_CURRENT)) {
    return LastError();
  }
  OVERLAPPED at{};
  at.Offset = static_cast<DWORD>(offset);
  at.OffsetHigh = static_cast<DWORD>(offset >> 32);
  DWORD read = 0;
  const DWORD asked = static_cast<DWORD>(std::min<std::size_t>(size, 1u << 30));
  const bool done = ReadFile(HandleOf(handle_), buffer, asked, &read, &at);
  const DWORD error = GetLastError();
  SetFilePointerEx(HandleOf(handle_), position, nullptr, FILE_BEGIN);
  if (!done && error != ERROR_HANDLE_EOF) return ErrorOf(error);
  got = done ? read : 0;
  return {};
}

std::error_code OpenFile::WriteAll(std::string_view bytes) {
  while (!bytes.empty()) {
    DWORD written = 0;
    const DWORD asked =
        static_cast<DWORD>(std::min<std::size_t>(bytes.size(), 1u << 30));
    if (!WriteFile(HandleOf(handle_), bytes.data(), asked, &written, nullptr)) {
      return LastError();
    }
    bytes.remove_prefix(written);
  }
  return {};
}

// Windows has no owner bits to hand on: what counts is whether the file is
// read-only.
std::error_code OpenFile::SetAccess(const FileAccess& access) {
  FILE_BASIC_INFO info;
  if (!GetFileInformationByHandleEx(HandleOf(handle_), FileBasicInfo, &info,
                                    sizeof(info))) {
    return LastError();
  }
  const bool read_only = (access.mode & 0222) == 0;
  DWORD attributes = info.FileAttributes & ~FILE_ATTRIBUTE_READONLY;
  if (read_only) attributes |= FILE_ATTRIBUTE_READONLY;
  if (attributes == info.FileAttributes) return {};
  info.FileAttributes = attributes == 0 ? FILE_ATTRIBUTE_NORMAL : attributes;
  // Zero times are left as they are. Handing back the ones just read would
  // set them explicitly, and the system then stops updating the write time
  // for the writes still to come through this handle.
  info.CreationTime.QuadPart = 0;
  info.LastAccessTime.QuadPart = 0;
  info.LastWriteTime.QuadPart = 0;
  info.ChangeTime.QuadPart = 0;
  if (!SetFileInformationByHandle(HandleOf(handle_), FileBasicInfo, &info,
                                  sizeof(info))) {
    return LastError();
  }
  return {};
}

// The replacement takes the old file's security and streams in
// RenameFile (ReplaceFileW), not here.
std::error_code OpenFile::CopyAttributesFrom(const std::string&) { return {}; }

std::error_code OpenFile::Flush() {
  if (!FlushFileBuffers(HandleOf(handle_))) return LastError();
  return {};
}

std::error_code OpenFile::Close() {
  const bool closed = CloseHandle(HandleOf(handle_)) != 0;
  handle_ = kNoHandle;
  if (!closed) return LastError();
  return {};
}

}  // namespace qlm::files
