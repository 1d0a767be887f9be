// The settings library's file operations (settings/file_system.h) on POSIX
// systems.
#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <cerrno>
#include <string_view>
#include <vector>

#include "settings/file_system.h"

extern char** environ;

namespace qlm::files {
namespace {

std::error_code LastError() { return {errno, std::generic_category()}; }

std::error_code ErrorOf(int error) { return {error, std::generic_category()}; }

int Descriptor(std::intptr_t handle) { return static_cast<int>(handle); }

FileKind KindOf(mode_t mode) {
  if (S_ISREG(mode)) return FileKind::kRegular;
  if (S_ISDIR(mode)) return FileKind::kFolder;
  if (S_ISLNK(mode)) return FileKind::kLink;
  return FileKind::kOther;
}

FileStatus StatusFrom(int result, const struct stat& status) {
  FileStatus file;
  if (result != 0) {
    file.error = LastError();
    return file;
  }
  file.kind = KindOf(status.st_mode);
  file.modified = {status.st_mtim.tv_sec, status.st_mtim.tv_nsec};
  file.access = {status.st_uid, status.st_gid, status.st_mode};
  file.size = static_cast<std::uint64_t>(status.st_size);
  file.identity = {static_cast<std::uint64_t>(status.st_dev),
                   static_cast<std::uint64_t>(status.st_ino)};
  file.links = static_cast<std::uint64_t>(status.st_nlink);
  return file;
}

}  // namespace

FileStatus StatusOf(const std::string& path) {
  struct stat status;
  const int result = stat(path.c_str(), &status);
  return StatusFrom(result, status);
}

FileStatus LinkStatusOf(const std::string& path) {
  struct stat status;
  const int result = lstat(path.c_str(), &status);
  return StatusFrom(result, status);
}

std::optional<std::string> LinkTarget(const std::string& path) {
  struct stat status;
  if (lstat(path.c_str(), &status) != 0 || !S_ISLNK(status.st_mode)) {
    return std::nullopt;
  }
  std::string target(static_cast<std::size_t>(status.st_size) + 1, '\0');
  ssize_t length;
  // A link may change between lstat and readlink; grow until it fits.
  while ((length = readlink(path.c_str(), target.data(), target.size())) >=
         static_cast<ssize_t>(target.size())) {
    target.resize(target.size() * 2);
  }
  if (length < 0) return std::nullopt;  // gone meanwhile
  target.resize(static_cast<std::size_t>(length));
  return target;
}

bool IsReadOnly(const std::string& path, const FileStatus& status) {
  return (status.access.mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0 ||
         faccessat(AT_FDCWD, path.c_str(), W_OK, AT_EACCESS) != 0;
}

bool OnReadOnlyFileSystem(const std::string& path) {
  struct statvfs status;
  return statvfs(path.c_str(), &status) == 0 && (status.f_flag & ST_RDONLY);
}

bool ReplacementChangesAccess(const std::string&, const std::string&) {
  return false;
}

std::error_code RenameFile(const std::string& from, const std::string& to) {
  if (rename(from.c_str(), to.c_str()) != 0) return LastError();
  return {};
}

void RemoveFile(const std::string& path) { unlink(path.c_str()); }

namespace {

// Removes the entry `name` of the folder `dir_fd` unless a process holds the
// lock that OpenFile::CreateNew takes. The lock is held while the entry is
// removed, so that a creator that takes it after us finds its file gone.
void RemoveUnlessLocked(int dir_fd, const char* name) {
  const int fd =
      openat(dir_fd, name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) {
    // A link is no file of ours to lock: it goes as it is.
    if (errno == ELOOP) unlinkat(dir_fd, name, 0);
    return;
  }
  struct stat opened;
  struct stat named;
  if (flock(fd, LOCK_EX | LOCK_NB) == 0 && fstat(fd, &opened) == 0 &&
      fstatat(dir_fd, name, &named, AT_SYMLINK_NOFOLLOW) == 0 &&
      opened.st_dev == named.st_dev && opened.st_ino == named.st_ino) {
    unlinkat(dir_fd, name, 0);
  }
  close(fd);
}

}  // namespace

void RemoveFilesIn(const std::string& folder,
                   const std::function<bool(std::string_view)>& remove) {
  DIR* dir = opendir(folder.c_str());
  if (dir == nullptr) return;
  while (const dirent* entry = readdir(dir)) {
    if (remove(entry->d_name)) RemoveUnlessLocked(dirfd(dir), entry->d_name);
  }
  closedir(dir);
}

std::error_code FlushFolder(const std::string& folder) {
  const int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return LastError();
  const int result = fsync(fd);
  const int error = errno;
  close(fd);
  // Some file systems cannot flush a folder and say so with EINVAL; the
  // rename is then as durable as they make it.
  if (result != 0 && error != EINVAL) return ErrorOf(error);
  return {};
}

std::uint64_t ProcessId() { return static_cast<std::uint64_t>(getpid()); }

std::uint32_t ProcessUser() { return geteuid(); }

void VisitEnvironment(const std::function<bool(std::string_view)>& visit) {
  for (char** entry = environ; entry != nullptr && *entry != nullptr; ++entry) {
    if (!visit(*entry)) return;
  }
}

OpenFile::~OpenFile() {
  if (is_open()) close(Descriptor(handle_));
  if (guard_ != kNoHandle) close(Descriptor(guard_));
}

std::error_code OpenFile::OpenToRead(const std::string& path) {
  // Non-blocking, so that a FIFO put where the file was cannot hang us; the
  // flag changes nothing for a regular file.
  const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) return LastError();
  struct stat status;
  if (fstat(fd, &status) != 0) {
    const std::error_code error = LastError();
    close(fd);
    return error;
  }
  if (!S_ISREG(status.st_mode)) {
    close(fd);
    return ErrorOf(S_ISDIR(status.st_mode) ? EISDIR : EINVAL);
  }
  handle_ = fd;
  return {};
}

std::error_code OpenFile::OpenToWrite(const std::string& path) {
  const int fd = open(path.c_str(), O_WRONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) return LastError();
  struct stat status;
  if (fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) {
    const std::error_code error =
        S_ISREG(status.st_mode) ? LastError() : ErrorOf(EINVAL);
    close(fd);
    return error;
  }
  handle_ = fd;
  return {};
}

std::error_code OpenFile::Truncate(std::uint64_t size) {
  int result;
  do {
    result = ftruncate(Descriptor(handle_), static_cast<off_t>(size));
  } while (result != 0 && errno == EINTR);
  if (result != 0) return LastError();
  return {};
}

bool OpenFile::TryLock() {
  return flock(Descriptor(handle_), LOCK_EX | LOCK_NB) == 0;
}

// The lock that keeps RemoveFilesIn away is taken through a descriptor of
// its own, so that it outlasts Close until the file has been renamed. A
// remover that locked the new file before us removed it: we then find it
// gone and say the name is taken, so that the caller tries another.
std::error_code OpenFile::CreateNew(const std::string& path) {
  const int fd =
      open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
  if (fd < 0) return LastError();
  const int guard = open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
  if (guard >= 0) {
    struct stat created;
    struct stat guarded;
    int locked;
    do {
      locked = flock(guard, LOCK_EX);
    } while (locked != 0 && errno == EINTR);
    if (locked == 0 && fstat(fd, &created) == 0 &&
        fstat(guard, &guarded) == 0 &&
        (created.st_nlink == 0 || created.st_ino != guarded.st_ino)) {
      close(guard);
      close(fd);
      return ErrorOf(EEXIST);
    }
    guard_ = guard;
  }
  handle_ = fd;
  return {};
}

std::error_code OpenFile::Read(char* buffer, std::size_t size,
                               std::size_t& got) {
  for (;;) {
    const ssize_t result = read(Descriptor(handle_), buffer, size);
    if (result >= 0) {
      got = static_cast<std::size_t>(result);
      return {};
    }
    if (errno != EINTR) return LastError();
  }
}

std::error_code OpenFile::ReadAt(char* buffer, std::size_t size,
                                 std::uint64_t offset, std::size_t& got) {
  ssize_t result;
  do {
    result =
        pread(Descriptor(handle_), buffer, size, static_cast<off_t>(offset));
  } while (result < 0 && errno == EINTR);
  if (result < 0) return LastError();
  got = static_cast<std::size_t>(result);
  return {};
}

std::error_code OpenFile::WriteAll(std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t written =
        write(Descriptor(handle_), bytes.data(), bytes.size());
    if (written < 0) {
      if (errno == EINTR) continue;
      return LastError();
    }
    bytes.remove_prefix(static_cast<std::size_t>(written));
  }
  return {};
}

// Owner and group are best effort (only root may give a file away, and
// only to a group its owner belongs to). A group that could not be kept
// gets no rights: the file's permissions for the group were meant for
// another one. The bits are set after the owner, since a change of owner
// clears the set-user-ID bit.
std::error_code OpenFile::SetAccess(const FileAccess& access) {
  const int fd = Descriptor(handle_);
  struct stat status;
  if (fstat(fd, &status) != 0) return LastError();
  if (status.st_uid != access.owner || status.st_gid != access.group) {
    if (fchown(fd, access.owner, access.group) != 0) {
      (void)!fchown(fd, static_cast<uid_t>(-1), access.group);
    }
    if (fstat(fd, &status) != 0) return LastError();
  }
  mode_t mode = access.mode & 07777;
  if (status.st_gid != access.group) mode &= ~static_cast<mode_t>(S_IRWXG);
  if (fchmod(fd, mode) != 0) return LastError();
  return {};
}

std::error_code OpenFile::CopyAttributesFrom(const std::string& path) {
  std::vector<char> names(1024);
  ssize_t length;
  while ((length = listxattr(path.c_str(), names.data(), names.size())) < 0 &&
         errno == ERANGE) {
    names.resize(names.size() * 2);
  }
  if (length < 0) {
    // A file system without extended attributes has none to copy.
    return errno == ENOTSUP ? std::error_code() : LastError();
  }
  std::vector<char> value(256);
  for (std::string_view rest(names.data(), static_cast<std::size_t>(length));
       !rest.empty();) {
    const std::string name(rest.substr(0, rest.find('\0')));
    rest.remove_prefix(std::min(rest.size(), name.size() + 1));
    if (name.empty()) continue;
    ssize_t size;
    while ((size = getxattr(path.c_str(), name.c_str(), value.data(),
                            value.size())) < 0 &&
           errno == ERANGE) {
      value.resize(value.size() * 2);
    }
    const bool acl = name.starts_with("system.posix_acl_");
    if (size < 0) {
      if (errno == ENODATA) continue;  // removed meanwhile
      if (acl) return LastError();
      continue;
    }
    if (fsetxattr(Descriptor(handle_), name.c_str(), value.data(),
                  static_cast<std::size_t>(size), 0) != 0 &&
        acl) {
      return LastError();
    }
  }
  return {};
}

std::error_code OpenFile::Flush() {
  if (fsync(Descriptor(handle_)) != 0) return LastError();
  return {};
}

std::error_code OpenFile::Close() {
  const int result = close(Descriptor(handle_));
  handle_ = kNoHandle;
  if (result != 0) return LastError();
  return {};
}

}  // namespace qlm::files
