// Private-profile writes applied to INI text: values are put where
// WritePrivateProfileString would put them, every other line keeps its bytes.
// One pass over the text, the result made in order, never edited afterwards.
#ifndef QLM_SETTINGS_INI_EDIT_H_
#define QLM_SETTINGS_INI_EDIT_H_

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "settings/ini_text.h"
#include "settings/text_sink.h"

namespace qlm {

using LinePredicate = bool (*)(std::string_view line);

// One value to write under `key`.
struct IniWrite {
  std::string_view key;
  std::string value;  // stands after " = " exactly as given
  // A bare write's line holds the value alone, without key and "=".
  bool bare = false;
  // When set, the write also takes the place of the first line of its
  // section that this accepts, should that line come before its key line.
  LinePredicate takes_place_of = nullptr;
};

// The writes that go to one section, in the order they are added when
// missing. Keys differ from each other.
struct IniSectionWrites {
  std::string_view section;
  std::vector<IniWrite> writes;
};

// Applies writes to a text handed over line by line (LineVisitor), sending
// the result to a sink piece by piece. The rules:
// - A section's writes go to the first section of that name in the text,
//   names compared without regard to letter case.
// - A write replaces the first key line of that section whose key matches
//   (letter case and surrounding blanks not counting) with the line
//   key " = " value, the key spelled as that line spelled it.
// - A key the section lacks is added after the section's last line that holds
//   more than blanks, so blank lines between sections stay between them.
//   Only 1 MB of blank lines is held back for this: when more follow, the
//   keys go in before them at once, ahead of any later line of the section.
// - A section the text lacks is added at the end, in the given order, with
//   its writes in order under it; a section without writes is never added.
// - Lines that `drop_line` (may be null) accepts are removed, wherever they
//   stand. Every other line keeps its bytes.
// - Every line of the result ends with CR LF. A byte-order mark is kept.
//   When removed lines leave a line that starts with the bytes of a mark at
//   the very start, a mark is put before it, so that a reader still takes
//   those bytes as part of the line; before the bytes of a UTF-16 mark, a
//   blank line, so that the text stays byte text.
// Sections in `sections` differ. Memory use does not grow with the text.
class IniEditor : public LineVisitor {
 public:
  IniEditor(std::span<const IniSectionWrites> sections, LinePredicate drop_line,
            TextSink& out);

  void Bom(std::string_view bom) override;
  void Line(const TextLine& line) override;
  void EndOfBuffer() override;
  // Ends the text: adds what the last section and the text still lack.
  void Finish();

 private:
  void Emit(std::string_view bytes);
  void FlushRun();
  void KeepLine(const TextLine& line);
  void ReleaseHeldLines();
  void Render(std::string_view key, const IniWrite& write);
  int OpenSection(std::string_view name);
  bool TryWrite(const TextLine& line);
  void CloseSection();
  void AddMissingWrites(int section);
  bool Holding() const { return current_ >= 0 && remaining_[current_] > 0; }

  std::span<const IniSectionWrites> sections_;
  LinePredicate drop_line_;
  TextSink& out_;
  std::vector<bool> seen_;
  std::vector<std::vector<bool>> done_;
  std::vector<std::size_t> remaining_;
  bool started_ = false;  // something was sent
  int current_ = -1;      // index of the section being walked, if it is ours
  // Unchanged lines not yet sent: one run of consecutive source bytes.
  const char* run_begin_ = nullptr;
  const char* run_end_ = nullptr;
  // Blank lines after the last other line of a section that still lacks
  // keys; the keys go before them.
  std::string held_;
};

}  // namespace qlm

#endif  // QLM_SETTINGS_INI_EDIT_H_
