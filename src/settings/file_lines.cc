#include "settings/file_lines.h"

#include <cstring>
#include <memory>
#include <string_view>
#include <utility>

#include "settings/file_error.h"

namespace qlm {
namespace {

// The offset just past the last line end in buffer[0, size) that is sure to
// be complete, or 0 when there is none. A CR as the very last byte may be
// the first half of a CR LF, so it counts only at the end of the file.
std::size_t CompleteLinesEnd(const char* buffer, std::size_t size,
                             bool at_end) {
  if (at_end) return size;
  std::size_t limit = size;
  if (limit > 0 && buffer[limit - 1] == '\r') --limit;
  // The search stops at the last line end, which is near the end of a
  // piece unless a line is longer than that.
  const std::size_t last = std::string_view(buffer, limit).find_last_of("\r\n");
  return last == std::string_view::npos ? 0 : last + 1;
}

}  // namespace

std::string VisitFileBytes(std::string_view bytes, LineVisitor& visitor) {
  if (DetectEncoding(bytes) == TextEncoding::kBytes) {
    VisitLines(bytes, visitor);
    return {};
  }
  Utf16File file = DecodeUtf16File(bytes);
  VisitLines(file.text, visitor);
  return std::move(file.stray_byte);
}

FileLineSource::FileLineSource(const std::string& path) : path_(path) {
  // Never waits on a FIFO put where the file was.
  char head[2];
  std::size_t got = 0;
  if (file_.OpenToRead(path) || file_.ReadAt(head, sizeof(head), 0, got)) {
    throw FileError("Cannot open file " + path);
  }
  encoding_ = DetectEncoding(std::string_view(head, got));
  const files::FileStatus status = files::StatusOf(path);
  if (!status.error) CheckSize(status.size);
}

void FileLineSource::CheckSize(std::uint64_t size) const {
  if (size > kMaxSettingsFileSize) {
    throw FileError("Cannot open file " + path_ + ". " +
                    TooLargeSentence(size));
  }
}

FileLineSource::~FileLineSource() = default;

// UTF-16 settings files are rare and small, and their text is converted as
// a whole.
void FileLineSource::VisitUtf16(LineVisitor& visitor) {
  std::string bytes;
  char piece[1 << 16];
  for (;;) {
    std::size_t got = 0;
    if (file_.Read(piece, sizeof(piece), got)) {
      throw FileError("Cannot open file " + path_);
    }
    if (got == 0) break;
    bytes.append(piece, got);
    hash_.Add(std::string_view(piece, got));
    CheckSize(bytes.size());
  }
  bytes_read_ = bytes.size();
  NoteFileSize(path_, bytes.size());
  stray_byte_ = VisitFileBytes(bytes, visitor);
}

void FileLineSource::Visit(LineVisitor& visitor) {
  if (encoding_ != TextEncoding::kBytes) {
    VisitUtf16(visitor);
    return;
  }
  std::size_t capacity = kPieceSize;
  auto buffer = std::make_unique_for_overwrite<char[]>(capacity);
  std::size_t filled = 0;   // bytes in the buffer not yet handed over
  std::uint64_t total = 0;  // bytes read
  bool first_piece = true;
  bool at_end = false;
  while (!at_end) {
    if (filled == capacity) {  // one line longer than the buffer
      auto larger = std::make_unique_for_overwrite<char[]>(capacity * 2);
      std::memcpy(larger.get(), buffer.get(), filled);
      buffer = std::move(larger);
      capacity *= 2;
    }
    std::size_t got = 0;
    if (file_.Read(buffer.get() + filled, capacity - filled, got)) {
      throw FileError("Cannot open file " + path_);
    }
    at_end = got == 0;
    hash_.Add(std::string_view(buffer.get() + filled, got));
    filled += got;
    total += got;
    // A file that grew past the limit since it was opened.
    CheckSize(total);

    std::size_t start = 0;
    if (first_piece) {
      if (filled < kUtf8Bom.size() && !at_end) continue;
      first_piece = false;
      start = BomLength(std::string_view(buffer.get(), filled));
      if (start != 0) visitor.Bom(std::string_view(buffer.get(), start));
    }
    const std::size_t complete =
        start + CompleteLinesEnd(buffer.get() + start, filled - start, at_end);
    if (complete > start) {
      LineReader reader(
          std::string_view(buffer.get() + start, complete - start));
      TextLine line;
      while (reader.Next(line)) visitor.Line(line);
      visitor.EndOfBuffer();
    }
    std::memmove(buffer.get(), buffer.get() + complete, filled - complete);
    filled -= complete;
  }
  bytes_read_ = total;
  NoteFileSize(path_, total);
}

}  // namespace qlm
