// Reading a settings file never fails, whatever its bytes, and finds what a
// plain model of the private-profile rules finds: the first section of each
// name, the first key line of each key in it (a line without "=" standing
// for the caller's default), values without their quotes, the switches as
// the platform's integer read takes them, the topmost language line of the
// first section Language; a file with a UTF-16 mark read through its
// encoding. Text that is UTF-8 reads the same in either UTF-16 byte order.
// The same bytes read from a file give the same result as read from memory
// (checked for one input in eight).
#include <sys/mman.h>
#include <unistd.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "fuzz_support.h"
#include "settings/binding_slots.h"
#include "settings/settings_reader.h"

namespace qlm::fuzz {
namespace {

constexpr std::string_view kSections[] = {"Video", "Keyboard", "Joystick",
                                          "Language"};
constexpr int kVideo = 0;
constexpr int kKeyboard = 1;
constexpr int kLanguage = 3;

// One key as a read finds it: the first of its key lines, which may have no
// value.
struct FoundKey {
  bool found = false;
  std::optional<std::string_view> value;

  void Offer(const ModelKeyLine& line, std::string_view name) {
    if (found || !ModelEqualsIgnoreCase(line.key, name)) return;
    found = true;
    value = line.value;
  }
  std::optional<std::string> String() const {
    if (!value) return std::nullopt;
    return std::string(ModelStringRead(*value));
  }
  std::optional<bool> Switch() const {
    if (!value) return std::nullopt;
    const auto number = ModelIntRead(*value);
    if (!number) return std::nullopt;
    return *number != 0;
  }
};

StoredSettings ModelRead(std::string_view file) {
  const std::optional<std::string> utf16_text = ModelUtf16Text(file);
  const std::string_view text = utf16_text ? *utf16_text : file;
  FoundKey width, height, fullscreen, pause_in_bg;
  std::array<FoundKey, kSlotCount> keyboard, joystick;
  std::optional<char> language;
  bool section_seen[4] = {false, false, false, false};
  int current = -1;
  for (const ModelLine& line : ModelLines(text)) {
    if (const auto name = ModelSectionName(line.text)) {
      current = ModelFirstSection(*name, kSections, section_seen);
      continue;
    }
    const auto key_line = ModelSplitKey(line.text);
    if (current < 0 || !key_line) continue;
    if (current == kLanguage) {
      if (!language && ModelIsLanguageLine(line.text)) {
        language = key_line->key[0];
      }
      continue;
    }
    if (current == kVideo) {
      width.Offer(*key_line, "WindowWidth");
      height.Offer(*key_line, "WindowHeight");
      fullscreen.Offer(*key_line, "Fullscreen");
      pause_in_bg.Offer(*key_line, "PauseInBG");
      continue;
    }
    auto& slots = current == kKeyboard ? keyboard : joystick;
    for (int slot = 0; slot < kSlotCount; ++slot) {
      slots[slot].Offer(*key_line, kBindingSlots[slot].settings_key);
    }
  }
  StoredSettings model;
  model.window_width = width.String();
  model.window_height = height.String();
  model.fullscreen = fullscreen.Switch();
  model.pause_in_bg = pause_in_bg.Switch();
  for (int slot = 0; slot < kSlotCount; ++slot) {
    model.keyboard[slot] = keyboard[slot].String();
    model.joystick[slot] = joystick[slot].String();
  }
  model.language_index = language;
  return model;
}

bool Same(const StoredSettings& a, const StoredSettings& b) {
  return a.window_width == b.window_width &&
         a.window_height == b.window_height && a.fullscreen == b.fullscreen &&
         a.pause_in_bg == b.pause_in_bg && a.keyboard == b.keyboard &&
         a.joystick == b.joystick && a.language_index == b.language_index;
}

// An in-memory file, so that the file reader sees the bytes without a disk.
int MemoryFile() {
  static const int fd = memfd_create("qlm-reader-fuzz", MFD_CLOEXEC);
  Check(fd >= 0, "memfd_create failed");
  return fd;
}

}  // namespace
}  // namespace qlm::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data,
                                      std::size_t size) {
  using namespace qlm;
  using namespace qlm::fuzz;
  const std::string_view text(reinterpret_cast<const char*>(data), size);

  const StoredSettings stored = ParseSettings(text);
  Check(Same(stored, ModelRead(text)), "ParseSettings differs from the model",
        [&] { return Escaped(text); });
  if (stored.language_index) {
    const char digit = *stored.language_index;
    Check(digit >= '0' && digit <= '6', "language index is no digit 0-6");
  }

  // UTF-8 text survives UTF-16 and back unchanged, a mark at its start
  // included, so its UTF-16 file holds the same lines.
  if (ModelIsUtf8(text)) {
    const bool big_endian = text.size() % 2 == 1;
    const std::string utf16 = ModelUtf16File(text, big_endian);
    Check(Same(stored, ParseSettings(utf16)),
          "UTF-8 text reads otherwise in its UTF-16 file",
          [&] { return Escaped(text); });
  }

  if (!Sampled(text, 8)) return 0;
  const int fd = MemoryFile();
  Check(ftruncate(fd, 0) == 0 &&
            pwrite(fd, data, size, 0) == static_cast<ssize_t>(size),
        "cannot fill the memory file");
  const StoredSettings from_file =
      ReadSettingsFile("/proc/self/fd/" + std::to_string(fd));
  Check(Same(stored, from_file), "ReadSettingsFile differs from ParseSettings",
        [&] { return Escaped(text); });
  return 0;
}
