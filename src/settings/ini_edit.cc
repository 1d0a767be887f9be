#include "settings/ini_edit.h"

#include <cstddef>
#include <optional>

#include "settings/text_encoding.h"

namespace qlm {
namespace {

constexpr std::string_view kCrLf = "\r\n";

// The most blank lines held back for the keys a section lacks, in bytes.
// A hostile file could otherwise make a save hold the whole file.
constexpr std::size_t kMaxHeldBytes = std::size_t{1} << 20;

}  // namespace

IniEditor::IniEditor(std::span<const IniSectionWrites> sections,
                     LinePredicate drop_line, TextSink& out)
    : sections_(sections),
      drop_line_(drop_line),
      out_(out),
      seen_(sections.size(), false),
      done_(sections.size()),
      remaining_(sections.size()) {
  for (std::size_t i = 0; i < sections.size(); ++i) {
    done_[i].assign(sections[i].writes.size(), false);
    remaining_[i] = sections[i].writes.size();
  }
}

void IniEditor::Bom(std::string_view bom) {
  out_.Append(bom);
  started_ = true;
}

void IniEditor::Emit(std::string_view bytes) {
  if (!started_) {
    if (bytes.empty()) return;
    started_ = true;
    if (bytes.starts_with(kUtf8Bom)) {
      out_.Append(kUtf8Bom);
    } else if (DetectEncoding(bytes) != TextEncoding::kBytes) {
      // A reader would take the whole file for UTF-16; a blank line first
      // keeps it byte text, as it was.
      out_.Append(kCrLf);
    }
  }
  out_.Append(bytes);
}

void IniEditor::Line(const TextLine& line) {
  if (const auto name = SectionLineName(line.text)) {
    CloseSection();
    current_ = OpenSection(*name);
    KeepLine(line);
    return;
  }
  if (Holding() && TryWrite(line)) return;
  if (drop_line_ != nullptr && drop_line_(line.text)) {
    FlushRun();
    return;
  }
  if (Holding() && IsBlankLine(line.text)) {
    FlushRun();
    if (held_.size() + line.text.size() + kCrLf.size() > kMaxHeldBytes) {
      AddMissingWrites(current_);
      ReleaseHeldLines();
      KeepLine(line);
      return;
    }
    held_.append(line.text).append(kCrLf);
    return;
  }
  ReleaseHeldLines();
  KeepLine(line);
}

void IniEditor::EndOfBuffer() { FlushRun(); }

void IniEditor::Finish() {
  CloseSection();
  FlushRun();
  for (std::size_t i = 0; i < sections_.size(); ++i) {
    if (seen_[i] || sections_[i].writes.empty()) continue;
    Emit("[");
    Emit(sections_[i].section);
    Emit("]\r\n");
    for (const IniWrite& write : sections_[i].writes) Render(write.key, write);
  }
}

// Unchanged lines that end with CR LF are sent in runs, so that a file that
// already has CR LF line ends costs a few large copies per buffer.
void IniEditor::FlushRun() {
  if (run_begin_ != run_end_)
    Emit(std::string_view(run_begin_, run_end_ - run_begin_));
  run_begin_ = run_end_ = nullptr;
}

void IniEditor::KeepLine(const TextLine& line) {
  if (line.end == kCrLf) {
    if (line.text.data() != run_end_) {
      FlushRun();
      run_begin_ = line.text.data();
    }
    run_end_ = line.end.data() + line.end.size();
    return;
  }
  FlushRun();
  Emit(line.text);
  Emit(kCrLf);
}

void IniEditor::ReleaseHeldLines() {
  if (held_.empty()) return;
  Emit(held_);
  held_.clear();
}

void IniEditor::Render(std::string_view key, const IniWrite& write) {
  if (!write.bare) {
    Emit(key);
    Emit(" = ");
  }
  Emit(write.value);
  Emit(kCrLf);
}

int IniEditor::OpenSection(std::string_view name) {
  for (std::size_t i = 0; i < sections_.size(); ++i) {
    if (!seen_[i] && EqualsIgnoreCase(sections_[i].section, name)) {
      seen_[i] = true;
      return static_cast<int>(i);
    }
  }
  return -1;
}

bool IniEditor::TryWrite(const TextLine& line) {
  const auto& writes = sections_[current_].writes;
  std::optional<KeyLine> key_line;
  bool split = false;
  for (std::size_t i = 0; i < writes.size(); ++i) {
    if (done_[current_][i]) continue;
    const IniWrite& write = writes[i];
    std::string_view spelling;
    if (write.takes_place_of != nullptr && write.takes_place_of(line.text)) {
      spelling = write.key;
    } else {
      if (!split) {
        key_line = SplitKeyLine(line.text);
        split = true;
      }
      if (!key_line || !EqualsIgnoreCase(key_line->key, write.key)) continue;
      spelling = key_line->key;
    }
    FlushRun();
    ReleaseHeldLines();
    Render(spelling, write);
    done_[current_][i] = true;
    --remaining_[current_];
    return true;
  }
  return false;
}

// Ends the section being walked: the keys it lacked go after its last line
// that holds more than blanks, before the blank lines held back.
void IniEditor::CloseSection() {
  if (current_ < 0) return;
  const int section = current_;
  current_ = -1;
  FlushRun();
  AddMissingWrites(section);
  ReleaseHeldLines();
}

void IniEditor::AddMissingWrites(int section) {
  if (remaining_[section] == 0) return;
  const auto& writes = sections_[section].writes;
  for (std::size_t i = 0; i < writes.size(); ++i) {
    if (!done_[section][i]) Render(writes[i].key, writes[i]);
  }
  remaining_[section] = 0;
}

}  // namespace qlm
