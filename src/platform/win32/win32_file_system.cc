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
#include <optional>
#include <string>
#include <system_error>
#include <vector>

#include "platform/win32/win32_file_errors.h"
#include "platform/win32/win32_save_guard.h"
#include "platform/win32/win32_wide_text.h"
#include "settings/file_system.h"
#include "settings/path_text.h"

namespace qlm::files {
namespace {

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

FileStatus StatusFrom(DWORD attributes, const FILETIME& modified) {
  FileStatus status;
  if ((attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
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
  status = StatusFrom(info.dwFileAttributes, info.ftLastWriteTime);
  if (type != FILE_TYPE_DISK) status.kind = FileKind::kOther;
  status.size = (static_cast<std::uint64_t>(info.nFileSizeHigh) << 32) |
                info.nFileSizeLow;
  status.identity = {info.dwVolumeSerialNumber,
                     (static_cast<std::uint64_t>(info.nFileIndexHigh) << 32) |
                         info.nFileIndexLow};
  status.links = info.nNumberOfLinks;
  return status;
}

namespace {

// The path the system gives for the open file `handle`, every link and
// junction on the way resolved; "" when it gives none. "\\?\C:\..." is
// given as "C:\...", which names the same file and which every call takes.
std::wstring FinalPathOf(HANDLE handle) {
  std::wstring path(MAX_PATH, L'\0');
  DWORD length;
  while ((length = GetFinalPathNameByHandleW(
              handle, path.data(), static_cast<DWORD>(path.size()),
              FILE_NAME_NORMALIZED)) >= path.size()) {
    path.resize(length + 1);
  }
  if (length == 0) return L"";
  path.resize(length);
  constexpr std::wstring_view kLongPrefix = L"\\\\?\\";
  if (std::wstring_view(path).starts_with(kLongPrefix) &&
      path.size() > kLongPrefix.size() + 1 &&
      path[kLongPrefix.size() + 1] == L':') {
    path.erase(0, kLongPrefix.size());
  }
  return path;
}

std::wstring FinalPathOf(const std::string& path) {
  const HANDLE handle = OpenToLookAt(path);
  if (handle == INVALID_HANDLE_VALUE) return L"";
  std::wstring final_path = FinalPathOf(handle);
  CloseHandle(handle);
  return final_path;
}

bool SamePath(std::wstring_view a, std::wstring_view b) {
  return CompareStringOrdinal(a.data(), static_cast<int>(a.size()), b.data(),
                              static_cast<int>(b.size()), TRUE) == CSTR_EQUAL;
}

// Whether `final_path`, the final path of the file at `path`, is that of
// `path` itself: its folder's final path and its own name. It is not when
// `path` is a link: a symbolic link or a junction of the system's, and
// under Wine a Unix symbolic link too, which Wine shows as the plain file
// it leads to (no reparse point) but resolves in the final path. A short
// or otherwise other spelling of the name counts as a link to the name the
// file has, which names the same file.
bool IsOwnFinalPath(const std::string& path, std::wstring_view final_path) {
  std::wstring own = FinalPathOf(FolderOf(path));
  if (own.empty()) return true;
  if (own.back() != L'\\') own += L'\\';
  own += Widen(BaseNameOf(path));
  return SamePath(own, final_path);
}

// The final path of the file at `path` when `path` is a link to it
// (IsOwnFinalPath), else nothing.
std::optional<std::wstring> LinkedFinalPath(const std::string& path) {
  std::wstring final_path = FinalPathOf(path);
  if (final_path.empty() || IsOwnFinalPath(path, final_path)) {
    return std::nullopt;
  }
  return final_path;
}

}  // namespace

// A link is told by where it leads rather than by its attributes alone:
// Wine shows a Unix link to a file as that file. A reparse point that
// cannot be opened (a link to nothing there) is taken as a link too.
FileStatus LinkStatusOf(const std::string& path) {
  WIN32_FILE_ATTRIBUTE_DATA data;
  if (!GetFileAttributesExW(Widen(path).c_str(), GetFileExInfoStandard,
                            &data)) {
    FileStatus status;
    status.error = LastError();
    return status;
  }
  FileStatus status = StatusFrom(data.dwFileAttributes, data.ftLastWriteTime);
  status.size = (static_cast<std::uint64_t>(data.nFileSizeHigh) << 32) |
                data.nFileSizeLow;
  const bool reparse_point =
      (data.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0;
  const std::wstring final_path = FinalPathOf(path);
  if (final_path.empty() ? reparse_point : !IsOwnFinalPath(path, final_path)) {
    status.kind = FileKind::kLink;
  }
  return status;
}

// The system resolves a chain of links whole: the target given is the final
// path, which is no link, so a caller following links one by one is done
// after one step.
std::optional<std::string> LinkTarget(const std::string& path) {
  const std::optional<std::wstring> target = LinkedFinalPath(path);
  if (!target) return std::nullopt;
  return Narrow(*target);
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
  // ReplaceFileW opens the new file without sharing: a program that has it
  // open for a moment (a scanner, or a second launcher looking whether it
  // is a stale temporary file) is waited for briefly.
  bool replaced = false;
  for (int attempt = 0; replacing && !replaced && attempt < 20; ++attempt) {
    if (attempt > 0) Sleep(5);
    replaced =
        ReplaceFileW(wide_to.c_str(), wide_from.c_str(), nullptr,
                     REPLACEFILE_IGNORE_MERGE_ERRORS, nullptr, nullptr) != 0;
    if (!replaced && GetLastError() != ERROR_SHARING_VIOLATION) break;
  }
  if (!replaced &&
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

namespace {

// Removes the file at `path` unless a save holds its guard or it is a link.
// A save makes its file unshared, so the open fails until the file is
// written, by which time its guard is held. The guard goes only after the
// save's rename: the name is looked at again after the guard, so that a
// file renamed into place meanwhile (the settings file itself) is left.
// A link is left where it is: under Wine, removing a Unix link removes the
// file it leads to, which may be anyone's.
void RemoveUnlessHeld(const std::string& path) {
  const HANDLE file = CreateFileW(
      Widen(path).c_str(), DELETE | FILE_READ_ATTRIBUTES,
      FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
      OPEN_EXISTING, FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
  if (file == INVALID_HANDLE_VALUE) return;
  BY_HANDLE_FILE_INFORMATION info;
  if (GetFileInformationByHandle(file, &info) &&
      (info.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) == 0 &&
      !GuardHeld(file)) {
    const std::wstring final_path = FinalPathOf(file);
    const FileStatus named = StatusOf(path);
    const FileIdentity identity{
        info.dwVolumeSerialNumber,
        (static_cast<std::uint64_t>(info.nFileIndexHigh) << 32) |
            info.nFileIndexLow};
    if (!final_path.empty() && IsOwnFinalPath(path, final_path) &&
        !named.error && named.identity == identity) {
      FILE_DISPOSITION_INFO disposition{TRUE};
      SetFileInformationByHandle(file, FileDispositionInfo, &disposition,
                                 sizeof(disposition));
    }
  }
  CloseHandle(file);
}

}  // namespace

void RemoveFilesIn(const std::string& folder,
                   const std::function<bool(std::string_view)>& remove) {
  WIN32_FIND_DATAW entry;
  const HANDLE search =
      FindFirstFileW(Widen(JoinPath(folder, "*")).c_str(), &entry);
  if (search == INVALID_HANDLE_VALUE) return;
  do {
    if ((entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0) continue;
    const std::string name = Narrow(entry.cFileName);
    if (remove(name)) RemoveUnlessHeld(JoinPath(folder, name));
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

}  // namespace qlm::files
