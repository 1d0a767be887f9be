/*
 * Turns the bytes of a settings file into StoredSettings, line by line. Each entry point hands a
 * new SettingsParser to a source of lines, which calls Line(), and then takes Result(). The parser
 * keeps the current section and the sections already seen between calls, so lines have to arrive
 * from top to bottom and one parser serves one file. Values are kept as raw text until Result()
 * converts them.
 */
#include "settings/settings_reader.h"

#include <cstddef>

#include "settings/file_lines.h"
#include "settings/ini_text.h"
#include "settings/settings_format.h"

namespace qlm {
namespace {

// After kOther the order is that of kSectionNames, shifted by one: Line() turns index 1,
// "Keyboard", into 2, kKeyboard. Both lists, the loop bound and section_seen_ have to change
// together.
enum class Section { kOther, kVideo, kKeyboard, kJoystick, kLanguage };

constexpr std::string_view kSectionNames[] = {"Video", "Keyboard", "Joystick",
                                              "Language"};

// One key as the reader finds it: the first line of that key in the first
// section of its name decides, even a line without "=" (which reads as
// absent) or with a value that is no number.
struct FirstKey {
  // Kept apart from value, so that a line without "=" counts as found and blocks later lines,
  // although it leaves no value.
  bool found = false;
  std::optional<std::string> value;  // as stored, quotes and all

  void Offer(const KeyLine& line, std::string_view name) {
    if (found || !EqualsIgnoreCase(line.key, name)) return;
    found = true;
    if (line.value) value.emplace(*line.value);
  }
};

std::optional<std::string> StringRead(const FirstKey& key) {
  if (!key.value) return std::nullopt;
  return std::string(ProfileString(*key.value));
}

// Text that is no number can still read as 0 and so as off, while an empty value gives no number
// and stays nullopt.
std::optional<bool> SwitchRead(const FirstKey& key) {
  if (!key.value) return std::nullopt;
  const auto number = ProfileInt(*key.value);
  if (!number) return std::nullopt;
  return *number != 0;
}

// Collects the values of the launcher's keys and the language line.
class SettingsParser : public LineVisitor {
 public:
  void Line(const TextLine& line) override {
    if (const auto name = SectionLineName(line.text)) {
      // Set before the search, so the lines of an unknown section, or of a second one with a name
      // already seen, are skipped.
      current_ = Section::kOther;
      for (int i = 0; i < 4; ++i) {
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
        width_.Offer(*key_line, "WindowWidth");
        height_.Offer(*key_line, "WindowHeight");
        fullscreen_.Offer(*key_line, "Fullscreen");
        pause_in_bg_.Offer(*key_line, "PauseInBG");
        break;
      case Section::kKeyboard:
      case Section::kJoystick: {
        auto& keys = current_ == Section::kKeyboard ? keyboard_ : joystick_;
        for (int slot = 0; slot < kSlotCount; ++slot) {
          keys[slot].Offer(*key_line, kBindingSlots[slot].settings_key);
        }
        break;
      }
      case Section::kLanguage:
        // The first matching line wins. IsLanguageLine() has to pass before key[0] is read, as it
        // is what limits the line to one digit.
        if (!language_index_ && IsLanguageLine(line.text)) {
          language_index_ = key_line->key[0];
        }
        break;
      case Section::kOther:
        break;
    }
  }

  StoredSettings Result() const {
    StoredSettings stored;
    stored.language_index = language_index_;
    stored.window_width = StringRead(width_);
    stored.window_height = StringRead(height_);
    stored.fullscreen = SwitchRead(fullscreen_);
    stored.pause_in_bg = SwitchRead(pause_in_bg_);
    for (int slot = 0; slot < kSlotCount; ++slot) {
      stored.keyboard[slot] = StringRead(keyboard_[slot]);
      stored.joystick[slot] = StringRead(joystick_[slot]);
    }
    return stored;
  }

 private:
  std::optional<char> language_index_;
  FirstKey width_, height_, fullscreen_, pause_in_bg_;
  std::array<FirstKey, kSlotCount> keyboard_;
  std::array<FirstKey, kSlotCount> joystick_;
  bool section_seen_[4] = {false, false, false, false};
  Section current_ = Section::kOther;
};

}  // namespace

StoredSettings ParseSettings(std::string_view text) {
  SettingsParser parser;
  VisitFileBytes(text, parser);
  return parser.Result();
}

StoredSettings ReadSettingsFile(const std::string& path) {
  FileLineSource source(path);
  return ReadSettingsFrom(source);
}

StoredSettings ReadSettingsFrom(FileLineSource& source) {
  SettingsParser parser;
  source.Visit(parser);
  return parser.Result();
}

}  // namespace qlm
