// Reading the lines of a file in pieces, so that a file of any size is read
// with little memory: one piece plus the longest line.
#ifndef QLM_SETTINGS_FILE_LINES_H_
#define QLM_SETTINGS_FILE_LINES_H_

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "settings/file_snapshot.h"
#include "settings/file_system.h"
#include "settings/ini_text.h"
#include "settings/text_encoding.h"

namespace qlm {

// Hands the lines of a whole file's bytes to `visitor` in the file's
// encoding: byte text as VisitLines does, a UTF-16 file (DetectEncoding) as
// the lines of its text in UTF-8. Returns the odd last byte of a UTF-16 file
// (Utf16File), which belongs to no line, else the empty text.
std::string VisitFileBytes(std::string_view bytes, LineVisitor& visitor);

class FileLineSource {
 public:
  // Opens the regular file at `path` (links followed). Throws FileError
  // "Cannot open file <path>" when it cannot be opened or is no regular
  // file, and "Cannot open file <path>. It holds ..." when it is larger
  // than kMaxSettingsFileSize; never blocks on a FIFO or a device.
  explicit FileLineSource(const std::string& path);
  FileLineSource(const FileLineSource&) = delete;
  FileLineSource& operator=(const FileLineSource&) = delete;
  ~FileLineSource();

  // Reads the file from start to end once, handing its byte-order mark and
  // lines to `visitor` exactly as VisitFileBytes does for the same bytes.
  // Throws FileError "Cannot open file <path>" when reading fails or the
  // file grows past kMaxSettingsFileSize.
  void Visit(LineVisitor& visitor);

  // How the file holds its text, told by its first bytes. A UTF-16 file is
  // read whole by Visit.
  TextEncoding encoding() const { return encoding_; }
  // The odd last byte of a UTF-16 file, once Visit has read it (Utf16File).
  const std::string& stray_byte() const { return stray_byte_; }
  // The ContentHash and the number of the bytes Visit read.
  std::uint64_t content_hash() const { return hash_.value(); }
  std::uint64_t bytes_read() const { return bytes_read_; }

  // The size of the pieces read.
  static constexpr std::size_t kPieceSize = std::size_t{1} << 20;

 private:
  void VisitUtf16(LineVisitor& visitor);
  // Refuses a file of `size` bytes when it is too large to be settings.
  void CheckSize(std::uint64_t size) const;

  std::string path_;
  files::OpenFile file_;
  TextEncoding encoding_ = TextEncoding::kBytes;
  std::string stray_byte_;
  ContentHash hash_;
  std::uint64_t bytes_read_ = 0;
};

}  // namespace qlm

#endif  // QLM_SETTINGS_FILE_LINES_H_
