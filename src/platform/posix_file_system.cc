// The settings library's file operations (settings/file_system.h) on POSIX
// systems.
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "settings/file_system.h"

// Carries out the file operations with direct system calls and turns errno into std::error_code,
// where an empty code means success. The functions that take a path stand alone, while an OpenFile
// keeps one descriptor in handle_: OpenToRead or CreateNew sets it, the other methods use it, and
// Close or the destructor gives it up. To replace a file durably, the new one is created, written,
// given its access, flushed and closed, then renamed over the old one, and last its folder is
// flushed.
extern char** environ;

namespace qlm::files {
namespace {

// Must run before any other call that may change errno, such as close.
std::error_code LastError() { return {errno, std::generic_category()}; }

std::error_code ErrorOf(int error) { return {error, std::generic_category()}; }

int Descriptor(std::intptr_t handle) { return static_cast<int>(handle); }

FileKind KindOf(mode_t mode) {
  if (S_ISREG(mode)) return FileKind::kRegular;
  if (S_ISDIR(mode)) return FileKind::kFolder;
  // Seen only through LinkStatusOf, since stat follows links.
  if (S_ISLNK(mode)) return FileKind::kLink;
  return FileKind::kOther;
}

// Call it straight after stat or lstat: on failure it reads errno and leaves `status` alone, which
// is then uninitialised.
FileStatus StatusFrom(int result, const struct stat& status) {
  FileStatus file;
  if (result != 0) {
    file.error = LastError();
    return file;
  }
  file.kind = KindOf(status.st_mode);
  file.modified = {status.st_mtim.tv_sec, status.st_mtim.tv_nsec};
  // The mode is kept whole, file type bits included; SetAccess masks them off again.
  file.access = {status.st_uid, status.st_gid, status.st_mode};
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
  // One byte more than the link reports, because readlink cuts a long target silently and a full
  // buffer may mean a cut. For "file" the buffer has 5 bytes and 4 come back, so it is complete. A
  // link that reports size 0 starts at 1 byte and doubles.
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

// A file without write bits is read-only even for root, whom the second check would let through.
// That check uses the effective user and also answers true when the path cannot be reached.
bool IsReadOnly(const std::string& path, const FileStatus& status) {
  return (status.access.mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0 ||
         faccessat(AT_FDCWD, path.c_str(), W_OK, AT_EACCESS) != 0;
}

// An existing `to` is replaced in one step, so readers find either the old file or the new one.
// Both paths must be on the same file system.
std::error_code RenameFile(const std::string& from, const std::string& to) {
  if (rename(from.c_str(), to.c_str()) != 0) return LastError();
  return {};
}

void RemoveFile(const std::string& path) { unlink(path.c_str()); }

void RemoveFilesIn(const std::string& folder,
                   const std::function<bool(std::string_view)>& remove) {
  DIR* dir = opendir(folder.c_str());
  if (dir == nullptr) return;
  while (const dirent* entry = readdir(dir)) {
    // The name is taken relative to the folder already open, so the removal stays in it even if
    // its path is renamed. Without AT_REMOVEDIR subfolders stay, "." and ".." among them, though
    // `remove` is asked about them too.
    if (remove(entry->d_name)) unlinkat(dirfd(dir), entry->d_name, 0);
  }
  closedir(dir);
}

std::error_code FlushFolder(const std::string& folder) {
  const int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return LastError();
  const int result = fsync(fd);
  // Saved now, as close may overwrite errno.
  const int error = errno;
  close(fd);
  // Some file systems cannot flush a folder and say so with EINVAL; the
  // rename is then as durable as they make it.
  if (result != 0 && error != EINVAL) return ErrorOf(error);
  return {};
}

std::uint64_t ProcessId() { return static_cast<std::uint64_t>(getpid()); }

void VisitEnvironment(const std::function<bool(std::string_view)>& visit) {
  for (char** entry = environ; entry != nullptr && *entry != nullptr; ++entry) {
    // The entry is a "NAME=value" view into the environment itself, so a visitor that keeps it
    // must copy it.
    if (!visit(*entry)) return;
  }
}

OpenFile::~OpenFile() {
  if (is_open()) close(Descriptor(handle_));
}

std::error_code OpenFile::OpenToRead(const std::string& path) {
  // Non-blocking, so that a FIFO put where the file was cannot hang us; the
  // flag changes nothing for a regular file.
  const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) return LastError();
  struct stat status;
  // Asks the descriptor, not the path, so the answer is about the very file that was opened.
  if (fstat(fd, &status) != 0) {
    const std::error_code error = LastError();
    close(fd);
    return error;
  }
  // Opening a folder for reading succeeds on POSIX, so it has to be turned away here.
  if (!S_ISREG(status.st_mode)) {
    close(fd);
    return ErrorOf(S_ISDIR(status.st_mode) ? EISDIR : EINVAL);
  }
  // Set only after every check, so a failed call leaves no handle behind.
  handle_ = fd;
  return {};
}

// O_EXCL makes a taken name fail with EEXIST, even when it is a dangling link. The umask narrows
// 0666, for instance to 0644 under 022.
std::error_code OpenFile::CreateNew(const std::string& path) {
  const int fd =
      open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
  if (fd < 0) return LastError();
  handle_ = fd;
  return {};
}

std::error_code OpenFile::Read(char* buffer, std::size_t size,
                               std::size_t& got) {
  for (;;) {
    const ssize_t result = read(Descriptor(handle_), buffer, size);
    if (result >= 0) {
      // May be less than `size`; 0 for a non-empty buffer means the end of the file.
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
    // A write may take only part: if 4 of 10 bytes went out, the next round offers the other 6.
    bytes.remove_prefix(static_cast<std::size_t>(written));
  }
  return {};
}

// Owner and group are best effort (only root may give a file away); the
// bits are set after them, since a change of owner clears the set-user-ID
// bit.
std::error_code OpenFile::SetAccess(const FileAccess& access) {
  const int fd = Descriptor(handle_);
  struct stat status;
  if (fstat(fd, &status) != 0) return LastError();
  if (status.st_uid != access.owner || status.st_gid != access.group) {
    if (fchown(fd, access.owner, access.group) != 0) {
      (void)!fchown(fd, static_cast<uid_t>(-1), access.group);
    }
  }
  // 07777 keeps the permission and set-ID bits and drops the file type, so 0100644 becomes 0644.
  // Unlike the owner, a failure here is reported.
  if (fchmod(fd, access.mode & 07777) != 0) return LastError();
  return {};
}

// Covers the file's contents; its name in the folder needs FlushFolder.
std::error_code OpenFile::Flush() {
  if (fsync(Descriptor(handle_)) != 0) return LastError();
  return {};
}

std::error_code OpenFile::Close() {
  const int result = close(Descriptor(handle_));
  // Forgotten even if close failed, so that the destructor does not close a number that may by
  // then belong to another file.
  handle_ = kNoHandle;
  if (result != 0) return LastError();
  return {};
}

}  // namespace qlm::files
