// A whole settings file read at one moment, and the checks that keep a save
// from building on a read that another program's write tore: the file must
// read the same twice in a row, and must still be the same file with the
// same content right before its replacement takes its name.
#ifndef QLM_SETTINGS_FILE_SNAPSHOT_H_
#define QLM_SETTINGS_FILE_SNAPSHOT_H_

#include <cstdint>
#include <string>
#include <string_view>

#include "settings/file_system.h"

namespace qlm {

// The largest settings file the launcher reads or saves. The game's file is
// a few hundred bytes; anything near this is no settings file, and reading
// it would cost memory and time for nothing.
inline constexpr std::uint64_t kMaxSettingsFileSize = std::uint64_t{64} << 20;

// "1.0 GB", "70.5 MB", "12 bytes": a size as the player reads it.
std::string SizeText(std::uint64_t bytes);

// The sentence that tells why a file of `bytes` is refused.
std::string TooLargeSentence(std::uint64_t bytes);

// A 64-bit fingerprint of bytes (FNV-1a), the same however they are cut
// into pieces: two reads of a file that give the same fingerprint read the
// same bytes, unless a change was made to fool it.
class ContentHash {
 public:
  void Add(std::string_view bytes) {
    for (const char byte : bytes) {
      value_ = (value_ ^ static_cast<unsigned char>(byte)) * 0x100000001b3u;
    }
  }
  std::uint64_t value() const { return value_; }

 private:
  std::uint64_t value_ = 0xcbf29ce484222325u;
};

// A settings file as it was read at one moment, without its bytes: a save
// reads it again in pieces and checks each read against this.
struct FileSnapshot {
  bool exists = false;
  files::FileStatus status;  // the file's status while it was read
  std::uint64_t hash = 0;    // ContentHash of its bytes
};

// Records that the file at `path` was `size` bytes long when this process
// last read it whole, for ReadStableSnapshot to compare with. What a save
// wrote is not noted: the program that rewrites the file next may well
// write it shorter.
void NoteFileSize(const std::string& path, std::uint64_t size);

// Reads the regular file at `path` (no link) whole, in pieces. The file must
// read the same, with the same status, twice in a row; a file that is
// empty, or shorter than this process last saw it (NoteFileSize, or an
// earlier read of this call), is given longer to settle, since a program
// that rewrites a file in place empties it first and writes it in pieces.
// Notes the size of the snapshot it returns. Throws FileError: "Cannot open
// file <path>" when it cannot be read, "Unable to write to <path>. ..." when it
// is larger than kMaxSettingsFileSize or keeps changing.
FileSnapshot ReadStableSnapshot(const std::string& path);

// Whether `path` still leads to the file of `snapshot` (or still to none),
// with the same size, time and bytes (by their ContentHash). Throws FileError
// "Cannot open file <path>" when it cannot be read.
bool StillAsRead(const std::string& path, const FileSnapshot& snapshot);

}  // namespace qlm

#endif  // QLM_SETTINGS_FILE_SNAPSHOT_H_
