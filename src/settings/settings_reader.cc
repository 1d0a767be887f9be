#include "settings/settings_reader.h"

#include <cstddef>

#include "settings/file_lines.h"
#include "settings/ini_text.h"
#include "settings/settings_format.h"

namespace qlm {
namespace {

enum class Section { kOther, kVideo, kKeyboard, kJoystick };

constexpr std::string_view kSectionNames[] = {"Video", "Keyboard", "Joystick"};

// Stores `value` in `slot` unless an earlier line already gave one: the
// first matching key wins.
void Keep(std::optional<std::string>& slot, std::string_view value) {
  if (!slot) slot.emplace(value);
}

void ReadVideoKey(const KeyLine& line, StoredSettings& stored,
                  bool (&bool_seen)[2]) {
  if (EqualsIgnoreCase(line.key, "WindowWidth")) {
    Keep(stored.window_width, line.value);
  } else if (EqualsIgnoreCase(line.key, "WindowHeight")) {
    Keep(stored.window_height, line.value);
  } else if (EqualsIgnoreCase(line.key, "Fullscreen")) {
    // The first Fullscreen line decides even when its value is no integer.
    if (!bool_seen[0]) stored.fullscreen = ParseIniBool(line.value);
    bool_seen[0] = true;
  } else if (EqualsIgnoreCase(line.key, "PauseInBG")) {
    if (!bool_seen[1]) stored.pause_in_bg = ParseIniBool(line.value);
    bool_seen[1] = true;
  }
}

void ReadSlotKey(const KeyLine& line,
                 std::array<std::optional<std::string>, kSlotCount>& values) {
  for (int slot = 0; slot < kSlotCount; ++slot) {
    if (EqualsIgnoreCase(line.key, kBindingSlots[slot].settings_key)) {
      Keep(values[slot], line.value);
      return;
    }
  }
}

// Collects the values of the launcher's keys and the language line.
class SettingsParser : public LineVisitor {
 public:
  void Line(const TextLine& line) override {
    if (!stored_.language_index && IsLanguageLine(line.text)) {
      stored_.language_index = line.text[0];
      return;
    }
    if (const auto name = SectionLineName(line.text)) {
      // Only the first section of a name is read, as the private-profile
      // reader does; a later one of the same name is ignored.
      current_ = Section::kOther;
      for (int i = 0; i < 3; ++i) {
        if (!section_seen_[i] && EqualsIgnoreCase(*name, kSectionNames[i])) {
          section_seen_[i] = true;
          current_ = static_cast<Section>(i + 1);
          break;
        }
      }
      return;
    }
    if (current_ == Section::kOther) return;
    const auto key_line = SplitKeyLine(line.text);
    if (!key_line) return;
    switch (current_) {
      case Section::kVideo:
        ReadVideoKey(*key_line, stored_, bool_seen_);
        break;
      case Section::kKeyboard:
        ReadSlotKey(*key_line, stored_.keyboard);
        break;
      case Section::kJoystick:
        ReadSlotKey(*key_line, stored_.joystick);
        break;
      case Section::kOther:
        break;
    }
  }

  const StoredSettings& stored() const { return stored_; }

 private:
  StoredSettings stored_;
  bool bool_seen_[2] = {false, false};
  bool section_seen_[3] = {false, false, false};
  Section current_ = Section::kOther;
};

}  // namespace

StoredSettings ParseSettings(std::string_view text) {
  SettingsParser parser;
  VisitLines(text, parser);
  return parser.stored();
}

StoredSettings ReadSettingsFile(const std::string& path) {
  SettingsParser parser;
  FileLineSource(path).Visit(parser);
  return parser.stored();
}

}  // namespace qlm
