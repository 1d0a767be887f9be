#include "settings/settings_saver.h"

#include <optional>
#include <span>
#include <system_error>
#include <vector>

#include "settings/atomic_file.h"
#include "settings/file_error.h"
#include "settings/file_lines.h"
#include "settings/file_snapshot.h"
#include "settings/file_system.h"
#include "settings/ini_edit.h"
#include "settings/languages.h"
#include "settings/settings_format.h"
#include "settings/text_encoding.h"
#include "settings/video_modes.h"

namespace qlm {
namespace {

IniWrite KeyWrite(std::string_view key, std::string_view value) {
  return IniWrite{.key = key, .value = StoredValue(value)};
}

// Every write of a save, in the order the values are written.
std::vector<IniSectionWrites> SaveWrites(const SettingsValues& values) {
  std::vector<IniSectionWrites> sections(3);
  sections[0].section = "Video";
  if (const VideoMode* mode = FindVideoMode(values.video_mode)) {
    sections[0].writes.push_back(KeyWrite("WindowWidth", mode->width));
    sections[0].writes.push_back(KeyWrite("WindowHeight", mode->height));
  }
  sections[0].writes.push_back(
      KeyWrite("Fullscreen", values.fullscreen ? "1" : "0"));
  sections[0].writes.push_back(
      KeyWrite("PauseInBG", values.pause_in_bg ? "1" : "0"));

  sections[1].section = "Keyboard";
  sections[2].section = "Joystick";
  for (int slot = 0; slot < kSlotCount; ++slot) {
    const std::string_view key = kBindingSlots[slot].settings_key;
    sections[1].writes.push_back(KeyWrite(key, values.keycodes[slot]));
    // The game reads "..." as button 0; the label shows it where the file
    // has no button for the slot, and the file keeps what it has.
    if (values.buttons[slot] != kNoButtonText) {
      sections[2].writes.push_back(KeyWrite(key, values.buttons[slot]));
    }
  }

  // The language line stands where a write of the key "test" would go: in
  // place of that key's line, or of the section's old language line when
  // that comes first (so that a second save leaves it where the first put
  // it), else after the section's last line. Every other language line goes.
  if (const auto index = LanguageIndexOf(values.language)) {
    sections.push_back(IniSectionWrites{
        .section = "Language",
        .writes = {IniWrite{.key = "test",
                            .value = std::string(1, *index),
                            .bare = true,
                            .takes_place_of = IsLanguageLine}}});
  }
  return sections;
}

// Sends the saved text to `sink` in the old text's encoding. `visit` hands
// the old text's lines to the editor and returns the odd last byte of a
// UTF-16 text. A UTF-16 text is edited as UTF-8 and stays UTF-16, as the
// game's own writer would keep it.
template <typename Visit>
void WriteSaved(std::span<const IniSectionWrites> writes, TextEncoding encoding,
                std::string_view path, Visit visit, TextSink& sink) {
  if (encoding == TextEncoding::kBytes) {
    IniEditor editor(writes, IsLanguageLine, sink);
    visit(editor);
    editor.Finish();
    return;
  }
  std::string text;
  StringSink text_sink(text);
  IniEditor editor(writes, IsLanguageLine, text_sink);
  const std::string stray_byte = visit(editor);
  editor.Finish();
  const auto bytes = EncodeUtf16File(text, encoding, stray_byte);
  // Only a value that is no UTF-8 could fail here, or read back otherwise
  // (two halves of a character written apart); the file stays as it was.
  if (!bytes || DecodeUtf16File(*bytes).text != text) {
    throw FileError("Unable to write to " + std::string(path) +
                    ": a value cannot be written into this UTF-16 file");
  }
  sink.Append(*bytes);
}

// How often a save builds its text anew because another program changed
// the file meanwhile, before it gives up.
constexpr int kSaveAttempts = 6;

using Decide = std::function<SettingsValues(const StoredSettings&)>;

// Refuses a path the save must not replace: something else than a regular
// file, or a read-only file, since a rename would get round the protection.
void CheckWritable(const std::string& path) {
  const files::FileStatus status = files::StatusOf(path);
  if (status.error == std::errc::no_such_file_or_directory) return;
  if (status.error) {
    throw FileError("Unable to write to " + path + ": " +
                    status.error.message());
  }
  if (status.kind != files::FileKind::kRegular) {
    throw FileError("Unable to write to " + path + ". " +
                    std::string(NotAFileSentence(status.kind)));
  }
  if (files::IsReadOnly(path, status)) {
    if ((status.access.mode & 0222) != 0 && files::OnReadOnlyFileSystem(path)) {
      throw FileError("Unable to write to " + path + ". " +
                      std::string(kReadOnlyFileSystem));
    }
    throw FileError("Unable to write to " + path);
  }
}

// Thrown when a read of the file while saving gave other bytes than the
// snapshot the save is built on.
struct ChangedMeanwhile {};

// Whether `source`, read to its end, read the bytes of `snapshot`.
bool ReadAsSnapshot(const FileLineSource& source,
                    const FileSnapshot& snapshot) {
  return source.bytes_read() == snapshot.status.size &&
         source.content_hash() == snapshot.hash;
}

// Writes to `sink` the text a save with `writes` makes of the file at `path`,
// which `snapshot` describes, reading it in pieces; throws ChangedMeanwhile
// when what it reads is not the snapshot's bytes.
void WriteSavedOver(const std::vector<IniSectionWrites>& writes,
                    const FileSnapshot& snapshot, const std::string& path,
                    TextSink& sink) {
  std::optional<FileLineSource> old_file;
  if (snapshot.exists) old_file.emplace(path);
  const TextEncoding encoding =
      old_file ? old_file->encoding() : TextEncoding::kBytes;
  WriteSaved(
      writes, encoding, path,
      [&](LineVisitor& editor) {
        if (!old_file) return std::string();
        old_file->Visit(editor);
        if (!ReadAsSnapshot(*old_file, snapshot)) throw ChangedMeanwhile{};
        std::string stray_byte = old_file->stray_byte();
        // Closed once read, before the new file takes its name: Windows
        // renames no file over one that is open.
        old_file.reset();
        return stray_byte;
      },
      sink);
}

// Reads the file at `settings_path`, asks `decide` what to write and writes
// it, keeping every line of the text read that the launcher does not own.
// The file is read in pieces, never held whole: every read of it is checked
// against the snapshot, and a save that finds other bytes starts over.
SettingsValues SaveTo(const std::string& settings_path, const Decide& decide) {
  // A link to the settings file stays a link: its target is written.
  const std::string path = FollowLinks(settings_path);
  FinishInterruptedSave(path);
  for (int attempt = 0; attempt < kSaveAttempts; ++attempt) {
    CheckWritable(path);
    const FileSnapshot snapshot = ReadStableSnapshot(path);
    StoredSettings stored;
    if (snapshot.exists) {
      FileLineSource source(path);
      stored = ReadSettingsFrom(source);
      if (!ReadAsSnapshot(source, snapshot)) continue;
    }
    SettingsValues values = decide(stored);
    const std::vector<IniSectionWrites> writes = SaveWrites(values);
    try {
      const bool replaced = ReplaceFileContent(
          path,
          [&](TextSink& sink) { WriteSavedOver(writes, snapshot, path, sink); },
          [&] { return StillAsRead(path, snapshot); });
      if (replaced) return values;
    } catch (const ChangedMeanwhile&) {
    }
  }
  throw FileError("Unable to write to " + path +
                  ". Another program kept changing the file while the "
                  "launcher saved it, so nothing was saved; try again in a "
                  "moment");
}

}  // namespace

std::string ApplySave(std::string_view old_text, const SettingsValues& values) {
  std::string saved;
  // Room for the text and for a few line ends that grow from one byte to
  // two; a text with many short LF-ended lines grows the string once more.
  saved.reserve(old_text.size() + old_text.size() / 8 + 1024);
  StringSink sink(saved);
  WriteSaved(
      SaveWrites(values), DetectEncoding(old_text), "the settings file",
      [&](LineVisitor& editor) { return VisitFileBytes(old_text, editor); },
      sink);
  return saved;
}

SettingsValues SaveSettingsOnto(SettingsLocation& location,
                                const Decide& decide) {
  // Only the first save of a run that started without a file chooses the
  // file; later saves write into it and never create it afresh.
  const std::string path = SaveTarget(location);
  SettingsValues saved = SaveTo(path, decide);
  location.path = path;
  return saved;
}

void SaveSettings(const SettingsValues& values, SettingsLocation& location) {
  SaveSettingsOnto(location,
                   [&values](const StoredSettings&) { return values; });
}

std::string SaveTarget(const SettingsLocation& location) {
  // A first save goes where the game has made its folder, so that the next
  // start reads what was saved.
  return location.path.empty() ? FirstSaveFile() : location.path;
}

std::string PreviewSave(const SettingsValues& values,
                        const SettingsLocation& location) {
  const std::string path = FollowLinks(SaveTarget(location));
  const FileSnapshot snapshot = ReadStableSnapshot(path);
  std::string saved;
  StringSink sink(saved);
  try {
    WriteSavedOver(SaveWrites(values), snapshot, path, sink);
  } catch (const ChangedMeanwhile&) {
    throw FileError("Cannot open file " + path +
                    ": another program changed it while it was read");
  }
  return saved;
}

}  // namespace qlm
