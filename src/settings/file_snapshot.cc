#include "settings/file_snapshot.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <system_error>
#include <thread>
#include <utility>

#include "settings/file_error.h"

namespace qlm {
namespace {

constexpr std::size_t kPieceSize = std::size_t{1} << 20;
// How often a save reads the file before it gives up on a file that never
// reads the same twice, and how long it waits between reads: briefly, and
// longer when what it read looks like a file in the middle of a rewrite.
constexpr int kAttempts = 12;
constexpr auto kBriefPause = std::chrono::milliseconds(2);
constexpr auto kSettlePause = std::chrono::milliseconds(80);

[[noreturn]] void CannotOpen(const std::string& path) {
  throw FileError("Cannot open file " + path);
}

[[noreturn]] void TooLarge(const std::string& path, std::uint64_t size) {
  throw FileError("Unable to write to " + path + ". " + TooLargeSentence(size));
}

// The sizes NoteFileSize recorded, by path. The window's thread is not the
// only one that may save (tests run saves side by side).
std::mutex noted_sizes_mutex;
std::map<std::string, std::uint64_t>& NotedSizes() {
  static std::map<std::string, std::uint64_t> sizes;
  return sizes;
}

std::uint64_t NotedSize(const std::string& path) {
  const std::lock_guard lock(noted_sizes_mutex);
  const auto found = NotedSizes().find(path);
  return found == NotedSizes().end() ? 0 : found->second;
}

bool SameStatus(const files::FileStatus& a, const files::FileStatus& b) {
  return a.kind == b.kind && a.identity == b.identity && a.size == b.size &&
         a.modified == b.modified;
}

// The size and fingerprint of the bytes the file at `path` holds, read in
// pieces; the reading stops once more than `most` bytes have been read (the
// size then tells so). Nothing when the file went before it could be opened.
struct Content {
  std::uint64_t size = 0;
  std::uint64_t hash = 0;
};
std::optional<Content> ReadContent(const std::string& path,
                                   std::uint64_t most) {
  files::OpenFile file;
  if (const std::error_code error = file.OpenToRead(path)) {
    if (error == std::errc::no_such_file_or_directory) return std::nullopt;
    CannotOpen(path);
  }
  const auto piece = std::make_unique_for_overwrite<char[]>(kPieceSize);
  ContentHash hash;
  Content content;
  for (;;) {
    std::size_t got = 0;
    if (file.Read(piece.get(), kPieceSize, got)) CannotOpen(path);
    if (got == 0) break;
    hash.Add(std::string_view(piece.get(), got));
    content.size += got;
    if (content.size > most) break;
  }
  content.hash = hash.value();
  return content;
}

// One read of the whole file between two looks at its status; nothing when
// the file changed or went meanwhile.
std::optional<FileSnapshot> ReadOnce(const std::string& path) {
  FileSnapshot snapshot;
  snapshot.status = files::StatusOf(path);
  if (snapshot.status.error == std::errc::no_such_file_or_directory) {
    return snapshot;
  }
  if (snapshot.status.error) CannotOpen(path);
  if (snapshot.status.size > kMaxSettingsFileSize) {
    TooLarge(path, snapshot.status.size);
  }
  const std::optional<Content> content =
      ReadContent(path, kMaxSettingsFileSize);
  if (!content) return std::nullopt;
  if (content->size > kMaxSettingsFileSize) {
    TooLarge(path, std::max(content->size, files::StatusOf(path).size));
  }
  const files::FileStatus after = files::StatusOf(path);
  if (after.error || !SameStatus(snapshot.status, after) ||
      content->size != after.size) {
    return std::nullopt;
  }
  snapshot.exists = true;
  snapshot.hash = content->hash;
  return snapshot;
}

}  // namespace

std::string SizeText(std::uint64_t bytes) {
  constexpr std::uint64_t kMb = std::uint64_t{1} << 20;
  constexpr std::uint64_t kGb = std::uint64_t{1} << 30;
  char text[64];
  if (bytes >= kGb) {
    std::snprintf(text, sizeof(text), "%.1f GB",
                  static_cast<double>(bytes) / static_cast<double>(kGb));
  } else if (bytes >= kMb) {
    std::snprintf(text, sizeof(text), "%.1f MB",
                  static_cast<double>(bytes) / static_cast<double>(kMb));
  } else {
    std::snprintf(text, sizeof(text), "%llu bytes",
                  static_cast<unsigned long long>(bytes));
  }
  return text;
}

std::string TooLargeSentence(std::uint64_t bytes) {
  return "It holds " + SizeText(bytes) +
         ", and the launcher reads and saves no settings file over " +
         SizeText(kMaxSettingsFileSize) +
         " (the game's own file holds a few hundred bytes)";
}

void NoteFileSize(const std::string& path, std::uint64_t size) {
  const std::lock_guard lock(noted_sizes_mutex);
  NotedSizes()[path] = size;
}

bool StillAsRead(const std::string& path, const FileSnapshot& snapshot) {
  const files::FileStatus now = files::StatusOf(path);
  if (now.error == std::errc::no_such_file_or_directory) {
    return !snapshot.exists;
  }
  if (now.error) CannotOpen(path);
  if (!snapshot.exists || !SameStatus(now, snapshot.status)) return false;
  const std::optional<Content> content =
      ReadContent(path, snapshot.status.size);
  return content && content->size == snapshot.status.size &&
         content->hash == snapshot.hash &&
         SameStatus(files::StatusOf(path), snapshot.status);
}

FileSnapshot ReadStableSnapshot(const std::string& path) {
  std::uint64_t largest = NotedSize(path);
  for (int attempt = 0; attempt < kAttempts; ++attempt) {
    std::optional<FileSnapshot> read = ReadOnce(path);
    if (!read) {
      std::this_thread::sleep_for(kBriefPause);
      continue;
    }
    // A program that rewrites the file in place empties it first and then
    // writes it in pieces: an empty file, or one shorter than a read a
    // moment ago, must stay so for a while before it counts. Only the
    // pauses differ, so that every save makes the same calls.
    const std::uint64_t size = read->status.size;
    const bool doubtful = read->exists && (size == 0 || size < largest);
    largest = std::max(largest, size);
    const auto pause = doubtful ? kSettlePause : kBriefPause;
    std::this_thread::sleep_for(pause);
    if (!StillAsRead(path, *read)) continue;
    std::this_thread::sleep_for(pause);
    if (!StillAsRead(path, *read)) continue;
    if (read->exists) NoteFileSize(path, size);
    return std::move(*read);
  }
  throw FileError("Unable to write to " + path +
                  ". Another program kept changing the file while the "
                  "launcher read it, so nothing was saved; try again in a "
                  "moment");
}

}  // namespace qlm
