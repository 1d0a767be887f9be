#include "settings/atomic_file.h"

#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <system_error>
#include <utility>

#include "settings/file_error.h"
#include "settings/file_system.h"
#include "settings/path_text.h"

namespace qlm {
namespace {

constexpr std::string_view kTempInfix = ".tmp-";
constexpr std::size_t kTempSuffixLength = 6;
constexpr std::string_view kSuffixCharacters =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
constexpr int kMaxLinks = 40;

[[noreturn]] void Fail(std::string_view what, const std::string& path,
                       const std::error_code& error) {
  throw FileError(std::string(what) + path + ": " + error.message());
}

[[noreturn]] void Fail(std::string_view what, const std::string& path,
                       std::errc error) {
  Fail(what, path, std::make_error_code(error));
}

void FailOn(const std::error_code& error, const std::string& path) {
  if (!error) return;
  // A read-only file system says nothing that a player would act on: it is
  // said in plain words.
  if (error == std::errc::read_only_file_system) {
    throw FileError("Unable to write to " + path + ". " +
                    std::string(kReadOnlyFileSystem));
  }
  Fail("Unable to write to ", path, error);
}

std::string TemporaryPrefix(const std::string& file_name) {
  return "." + file_name + std::string(kTempInfix);
}

// Suffixes for temporary names: unpredictable enough that two launchers never
// pick the same name twice in a row; creating the file only where none is
// settles any clash that remains.
class SuffixSource {
 public:
  SuffixSource()
      : state_(
            static_cast<std::uint64_t>(
                std::chrono::steady_clock::now().time_since_epoch().count()) ^
            (files::ProcessId() << 32) ^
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
    std::error_code error;
    for (int attempt = 0; attempt < 100; ++attempt) {
      path_ = JoinPath(folder, TemporaryPrefix(file_name) + suffixes.Next());
      error = file_.CreateNew(path_);
      if (!error) return;
      if (error != std::errc::file_exists) break;
    }
    if (error == std::errc::read_only_file_system) FailOn(error, target);
    if (error == std::errc::permission_denied ||
        error == std::errc::operation_not_permitted) {
      throw FileError(
          "Cannot create file " + target + ": " + error.message() +
          ". The folder " + folder +
          " is read-only, so the launcher cannot put the saved file in "
          "place, although the file itself may be written. Make the folder "
          "writable (or ask its owner to), or keep the settings file in a "
          "folder you may write");
    }
    Fail("Cannot create file ", target, error);
  }
  TemporaryFile(const TemporaryFile&) = delete;
  TemporaryFile& operator=(const TemporaryFile&) = delete;
  ~TemporaryFile() {
    // Closed before it is removed: some systems remove no open file.
    if (file_.is_open()) (void)file_.Close();
    if (!renamed_) files::RemoveFile(path_);
  }

  files::OpenFile& file() { return file_; }
  const std::string& path() const { return path_; }

  void MarkRenamed() { renamed_ = true; }

 private:
  std::string path_;
  files::OpenFile file_;
  bool renamed_ = false;
};

// Gathers small pieces into one buffer; large ones go to the file directly.
class FileSink : public TextSink {
 public:
  FileSink(files::OpenFile& file, const std::string& target)
      : file_(file), target_(target) {
    buffer_.reserve(kBufferSize);
  }

  void Append(std::string_view bytes) override {
    if (buffer_.size() + bytes.size() <= kBufferSize) {
      buffer_.append(bytes);
      return;
    }
    Flush();
    if (bytes.size() >= kBufferSize / 2) {
      FailOn(file_.WriteAll(bytes), target_);
    } else {
      buffer_.append(bytes);
    }
  }

  void Flush() {
    FailOn(file_.WriteAll(buffer_), target_);
    buffer_.clear();
  }

 private:
  static constexpr std::size_t kBufferSize = std::size_t{1} << 20;
  files::OpenFile& file_;
  const std::string& target_;
  std::string buffer_;
};

// A link in a folder that every user may write and only an entry's owner
// may remove from (a sticky, world-writable one such as /tmp) may have been
// planted by another user to make the player's save write a file of the
// player's choosing. It is followed only when the player or the folder's
// owner owns it, as the kernel's protected-symlinks setting has it.
void CheckLinkMayBeFollowed(const std::string& link, const std::string& path) {
  constexpr std::uint32_t kSticky = 01000;
  constexpr std::uint32_t kOthersWrite = 0002;
  const files::FileStatus folder = files::StatusOf(FolderOf(link));
  if (folder.error || (folder.access.mode & kSticky) == 0 ||
      (folder.access.mode & kOthersWrite) == 0) {
    return;
  }
  const files::FileStatus status = files::LinkStatusOf(link);
  if (status.error) return;
  const std::uint32_t owner = status.access.owner;
  if (owner == files::ProcessUser() || owner == folder.access.owner) return;
  throw FileError("Unable to write to " + path + ". " + link +
                  " is a link that another user put in the shared folder " +
                  FolderOf(link) +
                  ", and a link there is followed only when it belongs to "
                  "you or to the folder's owner. Remove the link, or keep "
                  "the settings file elsewhere");
}

}  // namespace

std::string InPlaceCopyPath(const std::string& path) {
  return JoinPath(FolderOf(path), "." + BaseNameOf(path) + ".in-place");
}

namespace {

// Writes the bytes of the file at `from` over the file at `to` in place,
// and flushes them to disk.
void CopyInPlace(const std::string& from, const std::string& to) {
  files::OpenFile source;
  FailOn(source.OpenToRead(from), to);
  files::OpenFile target;
  FailOn(target.OpenToWrite(to), to);
  constexpr std::size_t kPiece = std::size_t{1} << 20;
  const auto piece = std::make_unique_for_overwrite<char[]>(kPiece);
  std::uint64_t total = 0;
  for (;;) {
    std::size_t got = 0;
    FailOn(source.Read(piece.get(), kPiece, got), to);
    if (got == 0) break;
    FailOn(target.WriteAll(std::string_view(piece.get(), got)), to);
    total += got;
  }
  FailOn(target.Truncate(total), to);
  FailOn(target.Flush(), to);
  FailOn(target.Close(), to);
}

// Puts the text saved in `copy` into the file at `path` in place, then
// removes the copy. When that fails the copy stays, for the next try.
void FinishInPlace(const std::string& copy, const std::string& path) {
  try {
    CopyInPlace(copy, path);
  } catch (const FileError& error) {
    throw FileError(std::string(error.what()) +
                    ". The saved settings are kept in " + copy +
                    ", and the launcher writes them into the file when it "
                    "next starts or saves");
  }
  files::RemoveFile(copy);
  FailOn(files::FlushFolder(FolderOf(path)), path);
}

}  // namespace

void FinishInterruptedSave(const std::string& path) {
  const std::string copy = InPlaceCopyPath(path);
  // A save of this user leaves the copy, as a plain file of theirs. A link
  // or another user's file under that name (planted in a shared folder, say)
  // is no save's, and is neither read into the file nor removed.
  const files::FileStatus copy_status = files::LinkStatusOf(copy);
  if (copy_status.error || copy_status.kind != files::FileKind::kRegular ||
      copy_status.access.owner != files::ProcessUser()) {
    return;
  }
  files::OpenFile held;
  if (held.OpenToRead(copy)) return;
  // A save that is running holds the copy's lock until it is done with it.
  if (!held.TryLock()) return;
  FinishInPlace(copy, path);
}

void RemoveStaleTemporaryFiles(const std::string& path) {
  const std::string file_name = BaseNameOf(path);
  // A folder that cannot be read is left: creating the new file reports it.
  files::RemoveFilesIn(FolderOf(path), [&file_name](std::string_view name) {
    return IsTemporaryFileName(name, file_name);
  });
}

std::string FollowLinks(const std::string& path) {
  std::string current = path;
  for (int hop = 0; hop <= kMaxLinks; ++hop) {
    // No link, or one gone meanwhile: the path itself is written.
    std::optional<std::string> target = files::LinkTarget(current);
    if (!target) return current;
    CheckLinkMayBeFollowed(current, path);
    if (!IsAbsolutePath(*target))
      *target = JoinPath(FolderOf(current), *target);
    current = std::move(*target);
  }
  Fail("Unable to write to ", path, std::errc::too_many_symbolic_link_levels);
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

bool ReplaceFileContent(const std::string& path,
                        const std::function<void(TextSink&)>& produce,
                        const std::function<bool()>& still_current) {
  const std::string folder = FolderOf(path);
  const std::string file_name = BaseNameOf(path);

  const files::FileStatus old_status = files::LinkStatusOf(path);
  bool replacing = true;
  if (old_status.error) {
    if (old_status.error != std::errc::no_such_file_or_directory) {
      Fail("Unable to write to ", path, old_status.error);
    }
    replacing = false;
  } else if (old_status.kind != files::FileKind::kRegular) {
    throw FileError("Unable to write to " + path + ". " +
                    std::string(NotAFileSentence(old_status.kind)));
  }

  // A file with other names (hard links) keeps them only when it is written
  // in place.
  bool in_place = replacing && files::StatusOf(path).links > 1;

  RemoveStaleTemporaryFiles(path);
  TemporaryFile temporary(folder, file_name, path);
  // The old file's owner, group and permission bits are kept, and then its
  // extended attributes (access control lists among them, which set the
  // group bits anew). An owner or a group this process may not give a new
  // file (another user's file in the player's folder) is kept by writing
  // the file in place instead.
  if (replacing) {
    FailOn(temporary.file().SetAccess(old_status.access), path);
    const files::FileStatus made = files::StatusOf(temporary.path());
    in_place |= !made.error && (made.access.owner != old_status.access.owner ||
                                made.access.group != old_status.access.group);
    if (!in_place) FailOn(temporary.file().CopyAttributesFrom(path), path);
    in_place =
        in_place || files::ReplacementChangesAccess(path, temporary.path());
  }
  FileSink sink(temporary.file(), path);
  produce(sink);
  sink.Flush();
  FailOn(temporary.file().Flush(), path);
  FailOn(temporary.file().Close(), path);
  // As close to the rename as the system allows: a program that changes the
  // file between this look and the rename loses that change.
  if (still_current && !still_current()) return false;
  if (in_place) {
    // The complete new text is on the disk under a name of its own before
    // the file is touched, so that a save cut short in the middle of the
    // file is finished from it (FinishInterruptedSave).
    const std::string copy = InPlaceCopyPath(path);
    FailOn(files::RenameFile(temporary.path(), copy), path);
    temporary.MarkRenamed();
    FailOn(files::FlushFolder(folder), path);
    FinishInPlace(copy, path);
    return true;
  }
  FailOn(files::RenameFile(temporary.path(), path), path);
  temporary.MarkRenamed();
  FailOn(files::FlushFolder(folder), path);
  return true;
}

void ReplaceFileContent(const std::string& path, std::string_view bytes) {
  ReplaceFileContent(path, [bytes](TextSink& sink) { sink.Append(bytes); });
}

std::string_view NotAFileSentence(files::FileKind kind) {
  return kind == files::FileKind::kFolder
             ? "A folder of that name stands where the file should be"
             : "It is no regular file but a FIFO, a device or a socket, "
               "which the launcher does not write";
}

}  // namespace qlm
