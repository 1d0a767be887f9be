// Reading a settings file never fails, whatever its bytes, and finds what a
// plain model of the private-profile rules finds: the first section of each
// name, the first key of each name in it, the topmost language line. The
// same bytes read from a file give the same result as read from memory
// (checked for one input in eight).
#include <sys/mman.h>
#include <unistd.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "fuzz_support.h"
#include "settings/binding_slots.h"
#include "settings/settings_reader.h"

namespace qlm::fuzz {
namespace {

constexpr std::string_view kSections[] = {"Video", "Keyboard", "Joystick"};

StoredSettings ModelRead(std::string_view text) {
  StoredSettings model;
  bool section_seen[3] = {false, false, false};
  bool switch_seen[2] = {false, false};
  int current = -1;
  const auto keep = [](std::optional<std::string>& slot, std::string_view v) {
    if (!slot) slot = std::string(v);
  };
  for (const ModelLine& line : ModelLines(text)) {
    if (ModelIsLanguageLine(line.text)) {
      if (!model.language_index) model.language_index = line.text[0];
      continue;
    }
    if (const auto name = ModelSectionName(line.text)) {
      current = ModelFirstSection(*name, kSections, section_seen);
      continue;
    }
    const auto key_line = ModelSplitKey(line.text);
    if (current < 0 || !key_line) continue;
    const auto is = [&](std::string_view key) {
      return ModelEqualsIgnoreCase(key_line->key, key);
    };
    if (current == 0) {
      if (is("WindowWidth")) keep(model.window_width, key_line->value);
      if (is("WindowHeight")) keep(model.window_height, key_line->value);
      if (is("Fullscreen") && !switch_seen[0]) {
        switch_seen[0] = true;
        model.fullscreen = ModelIniBool(key_line->value);
      }
      if (is("PauseInBG") && !switch_seen[1]) {
        switch_seen[1] = true;
        model.pause_in_bg = ModelIniBool(key_line->value);
      }
      continue;
    }
    auto& slots = current == 1 ? model.keyboard : model.joystick;
    for (int slot = 0; slot < kSlotCount; ++slot) {
      if (is(kBindingSlots[slot].settings_key)) {
        keep(slots[slot], key_line->value);
      }
    }
  }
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
