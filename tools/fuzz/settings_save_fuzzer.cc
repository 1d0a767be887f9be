// The save with its normalising pass, checked for properties on any old text
// and any values the window may hold:
// - a second save with the same values gives the same text;
// - a UTF-16 file stays UTF-16, in its byte order, with its mark and its odd
//   last byte; any other file stays byte text;
// - every line of the result ends with CR LF;
// - the launcher's own values read back exactly as they were written, but
//   for CR, LF and NUL, which no value line can hold;
// - no language line remains anywhere but the one of a named language;
// - foreign lines are kept (see ForeignLines below);
// - a save fails only when a value has no UTF-16 form for a UTF-16 file;
// - UTF-8 text saved in its UTF-16 file gives the UTF-16 file of its save;
// - saving through a real file gives the same bytes as saving in memory (or
//   fails as well, leaving the file as it was), and leaves no temporary file
//   (checked for one input in eight);
// - a whole session (start, load the file, save, start again, load, save)
//   leaves the file as the first save made it.
#include <fuzzer/FuzzedDataProvider.h>
#include <stdlib.h>
#include <unistd.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz_support.h"
#include "launcher/window_values.h"
#include "settings/atomic_file.h"
#include "settings/binding_slots.h"
#include "settings/file_error.h"
#include "settings/languages.h"
#include "settings/reset_defaults.h"
#include "settings/settings_reader.h"
#include "settings/settings_saver.h"
#include "settings/video_modes.h"

namespace qlm::fuzz {
namespace {

// Values a control may hold besides the usual ones: blanks (Ctrl-Z and VT
// among them, a no-break space not), quotes the reader would strip, "=",
// line ends and NUL, text that looks like a section, a language line or the
// key "test", and text that is no UTF-8 or only loosely (a lone surrogate).
constexpr std::string_view kOddValues[] = {
    "",       "=",    "a=b",      " 1 2 ",        "x\r\ny",       "\t7\t",
    "test=1", "3",    "[Video]",  "...",          "\xEF\xBB\xBF", "; c",
    "Left=1", " ",    "\r",       "test = 0",     "1073741904",   "\"1\"",
    "'a'",    "\"",   "'x\"",     "\"\"",         "\" q \"",      "5\x1A",
    "5\v",    "\f",   "3 ",       "[a] ; [b]",    "\xC2\xA0",     "\xC3\xA9",
    "\xFF",   "\x80", "\xFF\xFE", "\xED\xA0\x80",
};
// Made with their length, which keeps the NUL.
constexpr std::string_view kNulValues[] = {{"a\0b", 3}, {"\0", 1}};

constexpr std::string_view kOddModes[] = {"1600x1200 @ 60Hz", "800x600 @ 60hz",
                                          ""};
constexpr std::string_view kOddLanguages[] = {"english", "", "Deutsch "};

std::string PickValue(FuzzedDataProvider& input, std::string_view usual) {
  constexpr std::size_t kOdd = std::size(kOddValues);
  constexpr std::size_t kNul = std::size(kNulValues);
  const auto choice =
      input.ConsumeIntegralInRange<std::size_t>(0, kOdd + kNul + 1);
  if (choice == 0) return std::string(usual);
  if (choice <= kOdd) return std::string(kOddValues[choice - 1]);
  if (choice <= kOdd + kNul) return std::string(kNulValues[choice - kOdd - 1]);
  return input.ConsumeRandomLengthString(12);
}

SettingsValues PickValues(FuzzedDataProvider& input) {
  SettingsValues values;
  const auto mode = input.ConsumeIntegralInRange<std::size_t>(
      0, kVideoModes.size() + std::size(kOddModes) - 1);
  values.video_mode = mode < kVideoModes.size()
                          ? kVideoModes[mode].text
                          : kOddModes[mode - kVideoModes.size()];
  values.fullscreen = input.ConsumeBool();
  values.pause_in_bg = input.ConsumeBool();
  for (int slot = 0; slot < kSlotCount; ++slot) {
    values.keycodes[slot] =
        PickValue(input, DefaultKeyboardBinding(slot).keycode);
    values.buttons[slot] = PickValue(input, DefaultControllerButton(slot));
  }
  const auto language = input.ConsumeIntegralInRange<std::size_t>(
      0, kLanguages.size() + std::size(kOddLanguages) - 1);
  values.language = language < kLanguages.size()
                        ? kLanguages[language].name
                        : kOddLanguages[language - kLanguages.size()];
  return values;
}

// A value as it reads back after a save: as it was, less CR, LF and NUL.
std::string ReadBackValue(std::string_view written) {
  std::string value;
  for (const char c : written) {
    if (c != '\r' && c != '\n' && c != '\0') value += c;
  }
  return value;
}

// True when every value a save writes has a UTF-16 form, as any UTF-8 has.
bool ValuesAreUtf8(const SettingsValues& values) {
  for (int slot = 0; slot < kSlotCount; ++slot) {
    if (!ModelIsUtf8(ReadBackValue(values.keycodes[slot])) ||
        !ModelIsUtf8(ReadBackValue(values.buttons[slot]))) {
      return false;
    }
  }
  return true;
}

// The keys a save writes in the sections Video, Keyboard and Joystick.
std::array<std::vector<std::string_view>, 3> WrittenKeys(
    const SettingsValues& values) {
  std::array<std::vector<std::string_view>, 3> keys;
  if (FindVideoMode(values.video_mode) != nullptr) {
    keys[0] = {"WindowWidth", "WindowHeight"};
  }
  keys[0].push_back("Fullscreen");
  keys[0].push_back("PauseInBG");
  for (const BindingSlot& slot : kBindingSlots) {
    keys[1].push_back(slot.settings_key);
    keys[2].push_back(slot.settings_key);
  }
  return keys;
}

constexpr std::string_view kSaveSections[] = {"Video", "Keyboard", "Joystick",
                                              "Language"};

// The lines of `text` that belong to others, in order. A save owns, and so
// may remove, add or rewrite:
// - every language line, wherever it stands;
// - in the first section named Video, Keyboard or Joystick (letter case not
//   counting), the first key line of each key the save writes there, with
//   or without "=" (WindowWidth and WindowHeight only for a video mode of
//   the table);
// - when a language is named, the first line of the first section named
//   Language that is a language line or a key line of the key "test";
// - in the text it made (`added` given), the section lines of the sections
//   that the old text lacked.
// Every other line is foreign: a save keeps all of them, in order, with the
// same bytes; only their line ends may change. (A section whose keys are
// followed by more than 1 MB of blank lines gets its missing keys before
// those lines, which makes a later key line of it foreign; inputs here are
// far smaller, and the settings tests cover that case.)
std::vector<std::string_view> ForeignLines(std::string_view text,
                                           const SettingsValues& values,
                                           std::array<bool, 4>* seen_out,
                                           const std::array<bool, 4>* added) {
  const auto keys = WrittenKeys(values);
  std::array<std::vector<bool>, 3> done;
  for (int i = 0; i < 3; ++i) done[i].assign(keys[i].size(), false);
  const bool named = LanguageIndexOf(values.language).has_value();
  bool language_done = false;
  std::array<bool, 4> seen = {false, false, false, false};
  int current = -1;
  std::vector<std::string_view> foreign;
  for (const ModelLine& line : ModelLines(text)) {
    if (ModelIsLanguageLine(line.text)) {
      if (current == 3 && named) language_done = true;
      continue;
    }
    if (const auto name = ModelSectionName(line.text)) {
      current = ModelFirstSection(*name, kSaveSections, seen);
      if (current >= 0 && added != nullptr && (*added)[current]) continue;
      foreign.push_back(line.text);
      continue;
    }
    const auto key_line = ModelSplitKey(line.text);
    if (key_line && current >= 0 && current < 3) {
      bool owned = false;
      for (std::size_t k = 0; k < keys[current].size() && !owned; ++k) {
        if (!done[current][k] &&
            ModelEqualsIgnoreCase(key_line->key, keys[current][k])) {
          done[current][k] = owned = true;
        }
      }
      if (owned) continue;
    }
    if (key_line && current == 3 && named && !language_done &&
        ModelEqualsIgnoreCase(key_line->key, "test")) {
      language_done = true;
      continue;
    }
    foreign.push_back(line.text);
  }
  if (seen_out != nullptr) *seen_out = seen;
  return foreign;
}

std::string JoinLines(const std::vector<std::string_view>& lines) {
  std::string joined;
  for (const std::string_view line : lines) joined.append(line).append("|\n");
  return joined;
}

void CheckSaved(std::string_view old_text, const SettingsValues& values,
                const std::string& saved) {
  const auto context = [&] {
    return "old text: " + Escaped(old_text) + "\nsaved: " + Escaped(saved);
  };

  // The text both files hold, as the reader sees it.
  const std::optional<std::string> old_utf16 = ModelUtf16Text(old_text);
  const std::optional<std::string> new_utf16 = ModelUtf16Text(saved);
  if (old_utf16) {
    Check(new_utf16.has_value() && saved.substr(0, 2) == old_text.substr(0, 2),
          "a UTF-16 file lost its mark or its byte order", context);
    Check(saved.size() % 2 == old_text.size() % 2 &&
              (old_text.size() % 2 == 0 || saved.back() == old_text.back()),
          "the odd last byte of a UTF-16 file was not kept", context);
  } else {
    Check(!new_utf16, "byte text was saved as a UTF-16 file", context);
  }
  const std::string_view old_view = old_utf16 ? *old_utf16 : old_text;
  const std::string_view new_view = new_utf16 ? *new_utf16 : saved;

  Check(ApplySave(saved, values) == saved,
        "a second save with the same values changed the text", context);

  const std::vector<ModelLine> lines = ModelLines(new_view);
  int language_lines = 0;
  for (const ModelLine& line : lines) {
    Check(line.end == "\r\n", "a line does not end with CR LF", context);
    language_lines += ModelIsLanguageLine(line.text);
  }
  const auto index = LanguageIndexOf(values.language);
  Check(language_lines == (index ? 1 : 0), "wrong number of language lines",
        context);

  const StoredSettings stored = ParseSettings(saved);
  Check(stored.language_index == index, "language reads back wrong", context);
  Check(stored.fullscreen == values.fullscreen, "Fullscreen reads back wrong",
        context);
  Check(stored.pause_in_bg == values.pause_in_bg, "PauseInBG reads back wrong",
        context);
  if (const VideoMode* mode = FindVideoMode(values.video_mode)) {
    Check(stored.window_width == mode->width &&
              stored.window_height == mode->height,
          "window size reads back wrong", context);
  }
  for (int slot = 0; slot < kSlotCount; ++slot) {
    Check(stored.keyboard[slot] == ReadBackValue(values.keycodes[slot]),
          "a keyboard binding reads back wrong", context);
    Check(stored.joystick[slot] == ReadBackValue(values.buttons[slot]),
          "a controller binding reads back wrong", context);
  }

  std::array<bool, 4> old_seen;
  const auto old_foreign = ForeignLines(old_view, values, &old_seen, nullptr);
  std::array<bool, 4> added;
  for (int i = 0; i < 4; ++i) added[i] = !old_seen[i];
  const auto new_foreign = ForeignLines(new_view, values, nullptr, &added);
  Check(old_foreign == new_foreign, "foreign lines were not kept", [&] {
    return context() + "\nforeign before:\n" + JoinLines(old_foreign) +
           "foreign after:\n" + JoinLines(new_foreign);
  });
}

// UTF-8 text is the same text in a UTF-16 file, so saving the file makes the
// UTF-16 file of the text's save.
void CheckUtf16Save(std::string_view old_text, const SettingsValues& values,
                    const std::string& saved) {
  const bool big_endian = old_text.size() % 2 == 1;
  const std::string old_file = ModelUtf16File(old_text, big_endian);
  std::string saved_file;
  try {
    saved_file = ApplySave(old_file, values);
  } catch (const FileError& error) {
    Fail("a save of UTF-8 values into a UTF-16 file failed",
         std::string(error.what()) + "\nold text: " + Escaped(old_text));
  }
  Check(saved_file == ModelUtf16File(saved, big_endian),
        "UTF-8 text saved in its UTF-16 file differs from its save", [&] {
          return "old text: " + Escaped(old_text) +
                 "\nsaved: " + Escaped(saved) +
                 "\nsaved file: " + Escaped(saved_file);
        });
}

// A folder of its own for the saves through real files, on a memory file
// system when there is one. Never destroyed, so that the exit handler that
// removes it can still name it.
const std::string& SaveFolder() {
  static const std::string& folder = *new std::string([] {
    const std::string base =
        std::filesystem::is_directory("/dev/shm")
            ? "/dev/shm"
            : std::filesystem::temp_directory_path().string();
    std::string pattern = base + "/qlm-save-fuzz-XXXXXX";
    Check(mkdtemp(pattern.data()) != nullptr, "mkdtemp failed");
    std::atexit([] { std::filesystem::remove_all(SaveFolder()); });
    return pattern;
  }());
  return folder;
}

// `expected` is what ApplySave made, or nullopt when it failed.
void CheckFileSave(std::string_view old_text, const SettingsValues& values,
                   const std::optional<std::string>& expected) {
  const std::string path = SaveFolder() + "/QLM.ini";
  {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(old_text.data(), static_cast<std::streamsize>(old_text.size()));
    Check(static_cast<bool>(out), "cannot write the old file");
  }
  SettingsLocation location{path, false};
  bool failed = false;
  try {
    SaveSettings(values, location);
  } catch (const FileError&) {
    failed = true;
  }
  std::ifstream in(path, std::ios::binary);
  const std::string saved(std::istreambuf_iterator<char>(in), {});
  if (!expected) {
    Check(failed && saved == old_text,
          "a save that fails in memory did not fail through the file, or "
          "changed it",
          [&] {
            return "old text: " + Escaped(old_text) +
                   "\nfile: " + Escaped(saved);
          });
  } else {
    Check(!failed && saved == *expected,
          "a save through the file differs from ApplySave", [&] {
            return "old text: " + Escaped(old_text) +
                   "\nfile: " + Escaped(saved) +
                   "\nmemory: " + Escaped(*expected);
          });
  }
  for (const auto& entry : std::filesystem::directory_iterator(SaveFolder())) {
    Check(entry.path().filename() == "QLM.ini", "a temporary file was left",
          entry.path().string());
  }
}

}  // namespace
}  // namespace qlm::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data,
                                      std::size_t size) {
  using namespace qlm;
  using namespace qlm::fuzz;
  FuzzedDataProvider input(data, size);
  const SettingsValues values = PickValues(input);
  const std::string old_text = input.ConsumeRemainingBytesAsString();

  const bool values_utf8 = ValuesAreUtf8(values);
  std::optional<std::string> saved;
  try {
    saved = ApplySave(old_text, values);
  } catch (const FileError& error) {
    Check(!values_utf8 && ModelUtf16Text(old_text).has_value(), "a save failed",
          [&] {
            return std::string(error.what()) +
                   "\nold text: " + Escaped(old_text);
          });
  }
  if (saved) {
    CheckSaved(old_text, values, *saved);
    if (values_utf8 && ModelIsUtf8(old_text)) {
      CheckUtf16Save(old_text, values, *saved);
    }
  }
  if (Sampled({reinterpret_cast<const char*>(data), size}, 8)) {
    CheckFileSave(old_text, values, saved);
  }

  // A session: the window starts with its design values (the lists hold
  // whatever text was typed), loads the file over them and saves; the next
  // start loads that file over the same values and saves again.
  SettingsValues shown = values;
  for (int slot = 0; slot < kSlotCount; ++slot) {
    shown.keycodes[slot] = kBindingSlots[slot].design_keycode;
    shown.buttons[slot] = "...";
  }
  const auto session_context = [&](std::string_view first_save) {
    return "old text: " + Escaped(old_text) +
           "\nfirst save: " + Escaped(first_save);
  };
  WindowValues first{.settings = shown};
  ApplyStoredSettings(ParseSettings(old_text), first);
  std::string first_save;
  try {
    first_save = ApplySave(old_text, first.settings);
    WindowValues second{.settings = shown};
    ApplyStoredSettings(ParseSettings(first_save), second);
    Check(ApplySave(first_save, second.settings) == first_save,
          "saving again in the next session changed the file",
          [&] { return session_context(first_save); });
  } catch (const FileError& error) {
    // Every value the session writes came from the file or the window's
    // design, so any file can take it.
    Fail("a save in a session failed",
         std::string(error.what()) + "\n" + session_context(first_save));
  }
  return 0;
}
