// What the settings library asks of the operating system: the status of
// paths, reading and writing files, renaming and removing them, and the
// environment that names the folders. Declared here and defined by the
// system's own library (src/platform/posix/posix_file_system.cc on Linux,
// src/platform/win32/win32_file_system.cc on Windows), so that the settings
// logic above it is the same everywhere. Every operation reports failure
// through its result and never throws (except for lack of memory); what a
// failure means to the player is the caller's to say.
#ifndef QLM_SETTINGS_FILE_SYSTEM_H_
#define QLM_SETTINGS_FILE_SYSTEM_H_

#include <compare>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>

namespace qlm::files {

enum class FileKind { kRegular, kFolder, kLink, kOther };

// When a file was last modified, as finely as the system keeps it.
struct FileTime {
  std::int64_t seconds = 0;
  std::int64_t nanoseconds = 0;
  auto operator<=>(const FileTime&) const = default;
};

// Who may use a file, as the system keeps it (on POSIX its owner, group and
// permission bits). The settings logic only hands it on.
struct FileAccess {
  std::uint32_t owner = 0;
  std::uint32_t group = 0;
  std::uint32_t mode = 0;
};

// Which file a path leads to: two paths with the same identity name the
// same file (on POSIX its device and inode number).
struct FileIdentity {
  std::uint64_t device = 0;
  std::uint64_t number = 0;
  bool operator==(const FileIdentity&) const = default;
};

struct FileStatus {
  // Why the path could not be looked at (std::errc::no_such_file_or_directory
  // when nothing is there); the other fields count only when it is empty.
  std::error_code error;
  FileKind kind = FileKind::kOther;
  FileTime modified;
  FileAccess access;
  std::uint64_t size = 0;
  FileIdentity identity;
  std::uint64_t links = 1;  // how many names the file has
};

// The status of what `path` leads to, links followed.
FileStatus StatusOf(const std::string& path);
// The status of `path` itself: a link is kLink.
FileStatus LinkStatusOf(const std::string& path);
// What the link at `path` holds, as written in it; nothing when `path` is no
// link or cannot be read.
std::optional<std::string> LinkTarget(const std::string& path);
// True when the file at `path`, of `status`, is read-only: no write
// permission is set on it at all (which holds for the superuser too), or
// this process may not write it.
bool IsReadOnly(const std::string& path, const FileStatus& status);
// True when the file system that holds `path` is mounted read-only.
bool OnReadOnlyFileSystem(const std::string& path);

// True when `new_file`, made by this process and given the old file's
// access (OpenFile::SetAccess, CopyAttributesFrom), would still not keep
// who may use the file at `path` once renamed over it. Never on POSIX,
// where both hand everything on; under Wine, whose replacement keeps the
// Unix permissions of the new file, when the two files' access lists
// (which stand for those permissions there) differ.
bool ReplacementChangesAccess(const std::string& path,
                              const std::string& new_file);

// Gives `from` the name `to`, in place of any file of that name.
std::error_code RenameFile(const std::string& from, const std::string& to);
// Removes the file at `path`, if it can.
void RemoveFile(const std::string& path);
// Removes each entry of `folder` whose name `remove` accepts, if it can;
// nothing when the folder cannot be read. A file that a running process made
// with OpenFile::CreateNew and still holds is never removed. What a link
// leads to is never removed: on POSIX the link itself is, on Windows it is
// left (under Wine removing a Unix link would remove its target).
void RemoveFilesIn(const std::string& folder,
                   const std::function<bool(std::string_view)>& remove);
// Writes what the system holds of the folder's entries to disk. Success
// also where the file system cannot do that and says so.
std::error_code FlushFolder(const std::string& folder);

// A number of this process that no other running process has.
std::uint64_t ProcessId();
// The user this process acts as, in the terms of FileAccess::owner (0 where
// the system has no such number).
std::uint32_t ProcessUser();

// Calls `visit` with each variable of the environment, "NAME=value" (an
// entry without '=' is passed as it is), until it returns false.
void VisitEnvironment(const std::function<bool(std::string_view)>& visit);

// A file open for reading or writing, closed when it goes.
class OpenFile {
 public:
  OpenFile() = default;
  OpenFile(const OpenFile&) = delete;
  OpenFile& operator=(const OpenFile&) = delete;
  ~OpenFile();

  bool is_open() const { return handle_ != kNoHandle; }

  // Opens the regular file at `path` (links followed) for reading, without
  // ever waiting on a FIFO or a device; fails for anything but a regular
  // file. Reads start at the beginning.
  std::error_code OpenToRead(const std::string& path);
  // Opens the regular file at `path` (links followed) for writing in place,
  // from its start, without emptying it.
  std::error_code OpenToWrite(const std::string& path);
  // Makes a new file at `path` for writing, with the usual permissions of a
  // new file; fails with std::errc::file_exists when something is there.
  // Until this object goes (closing it is not enough), RemoveFilesIn in any
  // process leaves the file alone.
  std::error_code CreateNew(const std::string& path);

  // Reads up to `size` bytes into `buffer`; `got` is 0 at the end.
  std::error_code Read(char* buffer, std::size_t size, std::size_t& got);
  // The same from `offset` on, leaving where Read goes on unchanged.
  std::error_code ReadAt(char* buffer, std::size_t size, std::uint64_t offset,
                         std::size_t& got);
  // Writes all of `bytes`.
  std::error_code WriteAll(std::string_view bytes);
  // Cuts the file to `size` bytes.
  std::error_code Truncate(std::uint64_t size);
  // Takes this process's exclusive lock on the file, the one CreateNew
  // takes, without waiting: false when another holds it. Always true where
  // the system keeps no such lock.
  bool TryLock();
  // Gives the file `access`: owner and group where this process may, the
  // permissions always.
  std::error_code SetAccess(const FileAccess& access);
  // Gives the file the extended attributes of the file at `path` (on Linux
  // its access control lists among them), where the system keeps any. An
  // attribute this process may not set is left out, except an access
  // control list: leaving that out could let more users in, so it fails.
  std::error_code CopyAttributesFrom(const std::string& path);
  // Writes what the system holds of the file to disk.
  std::error_code Flush();
  // Closes the file; the result counts, as it may tell of a write that
  // failed late.
  std::error_code Close();

 private:
  static constexpr std::intptr_t kNoHandle = -1;
  std::intptr_t handle_ = kNoHandle;
  // What keeps RemoveFilesIn away from a file made by CreateNew, where the
  // system needs a handle of its own for that.
  std::intptr_t guard_ = kNoHandle;
};

}  // namespace qlm::files

#endif  // QLM_SETTINGS_FILE_SYSTEM_H_
