#include "settings/atomic_file.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstring>

#include "settings/file_error.h"

namespace qlm {
namespace {

constexpr std::string_view kTempInfix = ".tmp-";
constexpr std::size_t kTempSuffixLength = 6;
constexpr std::string_view kSuffixCharacters =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
constexpr int kMaxLinks = 40;

std::string Folder(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

std::string BaseName(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

[[noreturn]] void Fail(std::string_view what, const std::string& path,
                       int error) {
  throw FileError(std::string(what) + path + ": " + std::strerror(error));
}

std::string TemporaryPrefix(const std::string& file_name) {
  return "." + file_name + std::string(kTempInfix);
}

// Suffixes for temporary names: unpredictable enough that two launchers never
// pick the same name twice in a row; O_EXCL settles any clash that remains.
class SuffixSource {
 public:
  SuffixSource()
      : state_(
            static_cast<std::uint64_t>(
                std::chrono::steady_clock::now().time_since_epoch().count()) ^
            (static_cast<std::uint64_t>(getpid()) << 32) ^
            reinterpret_cast<std::uintptr_t>(this)) {}

  std::string Next() {
    std::string suffix(kTempSuffixLength, 'x');
    for (char& c : suffix) {
      state_ = state_ * 6364136223846793005u + 1442695040888963407u;
      c = kSuffixCharacters[(state_ >> 33) % kSuffixCharacters.size()];
    }
    return suffix;
  }

 private:
  std::uint64_t state_;
};

// A temporary file that is removed unless it was renamed into place.
class TemporaryFile {
 public:
  TemporaryFile(const std::string& folder, const std::string& file_name,
                const std::string& target) {
    SuffixSource suffixes;
    for (int attempt = 0; attempt < 100; ++attempt) {
      path_ = folder + "/" + TemporaryPrefix(file_name) + suffixes.Next();
      fd_ = open(path_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
      if (fd_ >= 0) return;
      if (errno != EEXIST) break;
    }
    Fail("Cannot create file ", target, errno);
  }
  TemporaryFile(const TemporaryFile&) = delete;
  TemporaryFile& operator=(const TemporaryFile&) = delete;
  ~TemporaryFile() {
    if (fd_ >= 0) close(fd_);
    if (!renamed_) unlink(path_.c_str());
  }

  int fd() const { return fd_; }
  const std::string& path() const { return path_; }

  // Closes the file; the result of close counts, as it may report a write
  // that failed late.
  int Close() {
    const int result = close(fd_);
    fd_ = -1;
    return result;
  }
  void MarkRenamed() { renamed_ = true; }

 private:
  std::string path_;
  int fd_ = -1;
  bool renamed_ = false;
};

void WriteAll(int fd, std::string_view bytes, const std::string& target) {
  while (!bytes.empty()) {
    const ssize_t written = write(fd, bytes.data(), bytes.size());
    if (written < 0) {
      if (errno == EINTR) continue;
      Fail("Unable to write to ", target, errno);
    }
    bytes.remove_prefix(static_cast<std::size_t>(written));
  }
}

// Gathers small pieces into one buffer; large ones go to the file directly.
class FileSink : public TextSink {
 public:
  FileSink(int fd, const std::string& target) : fd_(fd), target_(target) {
    buffer_.reserve(kBufferSize);
  }

  void Append(std::string_view bytes) override {
    if (buffer_.size() + bytes.size() <= kBufferSize) {
      buffer_.append(bytes);
      return;
    }
    Flush();
    if (bytes.size() >= kBufferSize / 2) {
      WriteAll(fd_, bytes, target_);
    } else {
      buffer_.append(bytes);
    }
  }

  void Flush() {
    WriteAll(fd_, buffer_, target_);
    buffer_.clear();
  }

 private:
  static constexpr std::size_t kBufferSize = std::size_t{1} << 20;
  int fd_;
  const std::string& target_;
  std::string buffer_;
};

// Gives the temporary file the owner, group and permission bits of the file
// it replaces. Owner and group are best effort (only root may give a file
// away); the bits are set after them, since a change of owner clears the
// set-user-ID bit.
void CopyOwnershipAndMode(int fd, const struct stat& old_status,
                          const std::string& target) {
  struct stat status;
  if (fstat(fd, &status) != 0) Fail("Unable to write to ", target, errno);
  if (status.st_uid != old_status.st_uid ||
      status.st_gid != old_status.st_gid) {
    if (fchown(fd, old_status.st_uid, old_status.st_gid) != 0) {
      (void)!fchown(fd, static_cast<uid_t>(-1), old_status.st_gid);
    }
  }
  if (fchmod(fd, old_status.st_mode & 07777) != 0) {
    Fail("Unable to write to ", target, errno);
  }
}

void RemoveStaleTemporaryFiles(const std::string& folder,
                               const std::string& file_name) {
  DIR* dir = opendir(folder.c_str());
  if (dir == nullptr) return;  // creating the new file will report it
  while (const dirent* entry = readdir(dir)) {
    if (IsTemporaryFileName(entry->d_name, file_name)) {
      unlinkat(dirfd(dir), entry->d_name, 0);
    }
  }
  closedir(dir);
}

void SyncFolder(const std::string& folder, const std::string& target) {
  const int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) Fail("Unable to write to ", target, errno);
  const int result = fsync(fd);
  const int error = errno;
  close(fd);
  // Some file systems cannot flush a folder and say so with EINVAL; the
  // rename is then as durable as they make it.
  if (result != 0 && error != EINVAL)
    Fail("Unable to write to ", target, error);
}

}  // namespace

std::string FollowLinks(const std::string& path) {
  std::string current = path;
  for (int hop = 0; hop <= kMaxLinks; ++hop) {
    struct stat status;
    if (lstat(current.c_str(), &status) != 0 || !S_ISLNK(status.st_mode)) {
      return current;
    }
    std::string target(static_cast<std::size_t>(status.st_size) + 1, '\0');
    ssize_t length;
    // A link may change between lstat and readlink; grow until it fits.
    while ((length = readlink(current.c_str(), target.data(), target.size())) >=
           static_cast<ssize_t>(target.size())) {
      target.resize(target.size() * 2);
    }
    if (length < 0) return current;  // gone meanwhile: write the path itself
    target.resize(static_cast<std::size_t>(length));
    if (!target.starts_with('/')) target = Folder(current) + "/" + target;
    current = std::move(target);
  }
  Fail("Unable to write to ", path, ELOOP);
}

bool IsTemporaryFileName(std::string_view name, std::string_view file_name) {
  const std::string prefix = TemporaryPrefix(std::string(file_name));
  if (name.size() != prefix.size() + kTempSuffixLength ||
      !name.starts_with(prefix)) {
    return false;
  }
  return name.substr(prefix.size()).find_first_not_of(kSuffixCharacters) ==
         std::string_view::npos;
}

void ReplaceFileContent(const std::string& path,
                        const std::function<void(TextSink&)>& produce) {
  const std::string folder = Folder(path);
  const std::string file_name = BaseName(path);

  struct stat old_status;
  bool replacing = true;
  if (lstat(path.c_str(), &old_status) != 0) {
    if (errno != ENOENT) Fail("Unable to write to ", path, errno);
    replacing = false;
  } else if (!S_ISREG(old_status.st_mode)) {
    Fail("Unable to write to ", path,
         S_ISDIR(old_status.st_mode) ? EISDIR : EINVAL);
  }

  RemoveStaleTemporaryFiles(folder, file_name);
  TemporaryFile temporary(folder, file_name, path);
  if (replacing) CopyOwnershipAndMode(temporary.fd(), old_status, path);
  FileSink sink(temporary.fd(), path);
  produce(sink);
  sink.Flush();
  if (fsync(temporary.fd()) != 0) Fail("Unable to write to ", path, errno);
  if (temporary.Close() != 0) Fail("Unable to write to ", path, errno);
  if (rename(temporary.path().c_str(), path.c_str()) != 0) {
    Fail("Unable to write to ", path, errno);
  }
  temporary.MarkRenamed();
  SyncFolder(folder, path);
}

void ReplaceFileContent(const std::string& path, std::string_view bytes) {
  ReplaceFileContent(path, [bytes](TextSink& sink) { sink.Append(bytes); });
}

}  // namespace qlm
