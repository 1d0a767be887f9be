// The settings library's file operations (settings/file_system.h) on
// Windows. Paths are UTF-8 on the library's side and UTF-16 on the system's,
// so that any user name works. Failures are told with the errno values the
// POSIX version gives for the same cause, so that the player reads the same
// messages on both systems.
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>
// After windows.h.
#include <sddl.h>

#include <algorithm>
#include <cerrno>
#include <string>
#include <system_error>
#include <vector>

#include "platform/win32_wide_text.h"
#include "settings/file_system.h"
#include "settings/path_text.h"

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

std::error_code ErrorOf(DWORD error) {
  static const SystemErrorCategory category;
  return {static_cast<int>(error), category};
}

std::error_code LastError() { return ErrorOf(GetLastError()); }

HANDLE HandleOf(std::intptr_t handle) {
  return reinterpret_cast<HANDLE>(handle);
}

// Seconds since 1970 from the system's 100-nanosecond steps since 1601.
FileTime TimeFrom(const FILETIME& time) {
  constexpr std::int64_t kStepsPerSecond = 10'000'000;
  constexpr std::int64_t kSecondsFrom1601To1970 = 11'644'473'600;
  const std::int64_t steps = static_cast<std::int64_t>(
      (static_cast<std::uint64_t>(time.dwHighDateTime) << 32) |
      time.dwLowDateTime);
  return {steps / kStepsPerSecond - kSecondsFrom1601To1970,
          (steps % kStepsPerSecond) * 100};
}

// What POSIX would call the mode: read-only files have no write bits.
FileAccess AccessFrom(DWORD attributes) {
  return {0, 0, (attributes & FILE_ATTRIBUTE_READONLY) != 0 ? 0444u : 0666u};
}

FileStatus StatusFrom(DWORD attributes, const FILETIME& modified,
                      bool follows_links) {
  FileStatus status;
  if (!follows_links && (attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0) {
    status.kind = FileKind::kLink;
  } else if ((attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
    status.kind = FileKind::kFolder;
  } else if ((attributes & FILE_ATTRIBUTE_DEVICE) != 0) {
    status.kind = FileKind::kOther;
  } else {
    status.kind = FileKind::kRegular;
  }
  status.modified = TimeFrom(modified);
  status.access = AccessFrom(attributes);
  return status;
}

// Opens what `path` leads to, links followed, for looking at only (folders
// too).
HANDLE OpenToLookAt(const std::string& path) {
  return CreateFileW(Widen(path).c_str(), FILE_READ_ATTRIBUTES,
                     FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                     nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS,
                     nullptr);
}

}  // namespace

FileStatus StatusOf(const std::string& path) {
  FileStatus status;
  const HANDLE handle = OpenToLookAt(path);
  if (handle == INVALID_HANDLE_VALUE) {
    status.error = LastError();
    return status;
  }
  BY_HANDLE_FILE_INFORMATION info;
  const bool known = GetFileInformationByHandle(handle, &info) != 0;
  const DWORD type = GetFileType(handle);
  if (!known) status.error = LastError();
  CloseHandle(handle);
  if (!known) return status;
  status = StatusFrom(info.dwFileAttributes, info.ftLastWriteTime, true);
  if (type != FILE_TYPE_DISK) status.kind = FileKind::kOther;
  status.size = (static_cast<std::uint64_t>(info.nFileSizeHigh) << 32) |
                info.nFileSizeLow;
  status.identity = {info.dwVolumeSerialNumber,
                     (static_cast<std::uint64_t>(info.nFileIndexHigh) << 32) |
                         info.nFileIndexLow};
  status.links = info.nNumberOfLinks;
  return status;
}

FileStatus LinkStatusOf(const std::string& path) {
  WIN32_FILE_ATTRIBUTE_DATA data;
  if (!GetFileAttributesExW(Widen(path).c_str(), GetFileExInfoStandard,
                            &data)) {
    FileStatus status;
    status.error = LastError();
    return status;
  }
  FileStatus status =
      StatusFrom(data.dwFileAttributes, data.ftLastWriteTime, false);
  status.size = (static_cast<std::uint64_t>(data.nFileSizeHigh) << 32) |
                data.nFileSizeLow;
  return status;
}

// The system resolves a chain of links whole: the target given is the final
// path, which is no link, so a caller following links one by one is done
// after one step.
std::optional<std::string> LinkTarget(const std::string& path) {
  if (LinkStatusOf(path).kind != FileKind::kLink) return std::nullopt;
  const HANDLE handle = OpenToLookAt(path);
  if (handle == INVALID_HANDLE_VALUE) return std::nullopt;
  std::wstring target(MAX_PATH, L'\0');
  DWORD length;
  while ((length = GetFinalPathNameByHandleW(
              handle, target.data(), static_cast<DWORD>(target.size()),
              FILE_NAME_NORMALIZED)) >= target.size()) {
    target.resize(length + 1);
  }
  CloseHandle(handle);
  if (length == 0) return std::nullopt;
  target.resize(length);
  // "\\?\C:\..." names the same file as "C:\...", which every call takes.
  constexpr std::wstring_view kLongPrefix = L"\\\\?\\";
  if (std::wstring_view(target).starts_with(kLongPrefix) &&
      target.size() > kLongPrefix.size() + 1 &&
      target[kLongPrefix.size() + 1] == L':') {
    target.erase(0, kLongPrefix.size());
  }
  return Narrow(target);
}

bool IsReadOnly(const std::string& path, const FileStatus& status) {
  if ((status.access.mode & 0222) == 0) return true;
  // The attribute is not all: the file's permissions may deny this user.
  const HANDLE handle =
      CreateFileW(Widen(path).c_str(), GENERIC_WRITE,
                  FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                  nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (handle == INVALID_HANDLE_VALUE) {
    return GetLastError() == ERROR_ACCESS_DENIED;
  }
  CloseHandle(handle);
  return false;
}

bool OnReadOnlyFileSystem(const std::string& path) {
  std::wstring volume(MAX_PATH + 1, L'\0');
  if (!GetVolumePathNameW(Widen(path).c_str(), volume.data(),
                          static_cast<DWORD>(volume.size()))) {
    return false;
  }
  DWORD flags = 0;
  return GetVolumeInformationW(volume.c_str(), nullptr, 0, nullptr, nullptr,
                               &flags, nullptr, 0) &&
         (flags & FILE_READ_ONLY_VOLUME) != 0;
}

// Over an existing file the replacement goes through ReplaceFileW, which
// hands the replaced file's security, attributes and streams on to it. Into
// a free name, and where ReplaceFileW fails (a file system that cannot, or
// a failure that took the old file away already: without a backup name it
// may), a write-through move puts the new file in place; it returns once
// the new name is on the disk, which is what flushing the folder gives on
// POSIX. When the move fails too the old file stands, and its error is told.
namespace {

bool RunsUnderWine() {
  const HMODULE ntdll = GetModuleHandleW(L"ntdll.dll");
  return ntdll != nullptr &&
         GetProcAddress(ntdll, "wine_get_version") != nullptr;
}

// The access list of the file at `path`, as text; "" when it cannot be had.
std::wstring AccessListOf(const std::string& path) {
  const std::wstring wide = Widen(path);
  DWORD needed = 0;
  GetFileSecurityW(wide.c_str(), DACL_SECURITY_INFORMATION, nullptr, 0,
                   &needed);
  if (needed == 0) return L"";
  std::vector<unsigned char> descriptor(needed);
  wchar_t* text = nullptr;
  if (!GetFileSecurityW(wide.c_str(), DACL_SECURITY_INFORMATION,
                        descriptor.data(), needed, &needed) ||
      !ConvertSecurityDescriptorToStringSecurityDescriptorW(
          descriptor.data(), SDDL_REVISION_1, DACL_SECURITY_INFORMATION, &text,
          nullptr)) {
    return L"";
  }
  std::wstring list(text);
  LocalFree(text);
  return list;
}

}  // namespace

// Windows' ReplaceFileW hands the replaced file's access list on. Wine's
// keeps the new file's Unix permissions (a 600 or 640 file would become
// 644); there the access list is made from those permissions, so a list
// that differs from the old file's tells that the file must be written in
// place to keep them.
bool ReplacementChangesAccess(const std::string& path,
                              const std::string& new_file) {
  if (!RunsUnderWine()) return false;
  const std::wstring old_list = AccessListOf(path);
  return !old_list.empty() && old_list != AccessListOf(new_file);
}

// The attributes a replacement takes over from the file it replaces (Wine's
// ReplaceFileW and a bare move hand none on).
constexpr DWORD kKeptAttributes = FILE_ATTRIBUTE_HIDDEN |
                                  FILE_ATTRIBUTE_SYSTEM |
                                  FILE_ATTRIBUTE_NOT_CONTENT_INDEXED;

std::error_code RenameFile(const std::string& from, const std::string& to) {
  const std::wstring wide_from = Widen(from);
  const std::wstring wide_to = Widen(to);
  const DWORD old_attributes = GetFileAttributesW(wide_to.c_str());
  const bool replacing = old_attributes != INVALID_FILE_ATTRIBUTES;
  if (!(replacing &&
        ReplaceFileW(wide_to.c_str(), wide_from.c_str(), nullptr,
                     REPLACEFILE_IGNORE_MERGE_ERRORS, nullptr, nullptr)) &&
      !MoveFileExW(wide_from.c_str(), wide_to.c_str(),
                   MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
    return LastError();
  }
  if (replacing) {
    const DWORD attributes = GetFileAttributesW(wide_to.c_str());
    const DWORD wanted = old_attributes & kKeptAttributes;
    if (attributes != INVALID_FILE_ATTRIBUTES &&
        (attributes & wanted) != wanted) {
      SetFileAttributesW(wide_to.c_str(), attributes | wanted);
    }
  }
  return {};
}

void RemoveFile(const std::string& path) { DeleteFileW(Widen(path).c_str()); }

void RemoveFilesIn(const std::string& folder,
                   const std::function<bool(std::string_view)>& remove) {
  WIN32_FIND_DATAW entry;
  const HANDLE search =
      FindFirstFileW(Widen(JoinPath(folder, "*")).c_str(), &entry);
  if (search == INVALID_HANDLE_VALUE) return;
  do {
    if ((entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0) continue;
    const std::string name = Narrow(entry.cFileName);
    if (remove(name)) {
      DeleteFileW(Widen(JoinPath(folder, name)).c_str());
    }
  } while (FindNextFileW(search, &entry));
  FindClose(search);
}

// Windows keeps a folder's entries on the disk itself once a write-through
// rename returns; there is nothing to flush.
std::error_code FlushFolder(const std::string&) { return {}; }

std::uint64_t ProcessId() { return GetCurrentProcessId(); }

std::uint32_t ProcessUser() { return 0; }

void VisitEnvironment(const std::function<bool(std::string_view)>& visit) {
  wchar_t* block = GetEnvironmentStringsW();
  if (block == nullptr) return;
  for (const wchar_t* entry = block; *entry != L'\0';) {
    const std::wstring_view text(entry);
    if (!visit(Narrow(text))) break;
    entry += text.size() + 1;
  }
  FreeEnvironmentStringsW(block);
}

OpenFile::~OpenFile() {
  if (is_open()) CloseHandle(HandleOf(handle_));
}

// A file made here is opened without sharing: nobody may delete it while it
// is open, so no guard handle is needed (guard_ stays unused).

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

// A file a save is writing is open without sharing, so nobody else gets to
// open it at all: there is no lock to take besides.
bool OpenFile::TryLock() { return true; }

std::error_code OpenFile::CreateNew(const std::string& path) {
  const HANDLE handle =
      CreateFileW(Widen(path).c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr,
                  CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (handle == INVALID_HANDLE_VALUE) return LastError();
  handle_ = reinterpret_cast<std::intptr_t>(handle);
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
