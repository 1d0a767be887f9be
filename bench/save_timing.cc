#include "bench/save_timing.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <stdexcept>

#include "settings/binding_slots.h"
#include "settings/reset_defaults.h"

extern char** environ;

namespace qlm::bench {
namespace {

using Clock = std::chrono::steady_clock;

double SecondsSince(Clock::time_point start) {
  return std::chrono::duration<double>(Clock::now() - start).count();
}

void WriteFile(const std::string& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  if (!out.flush()) throw std::runtime_error("cannot write " + path);
}

void FlushPath(const std::string& path, int flags) {
  const int fd = open(path.c_str(), flags | O_CLOEXEC);
  if (fd < 0 || fsync(fd) != 0) {
    throw std::runtime_error("cannot flush " + path);
  }
  close(fd);
}

void AppendLine(std::string& text, std::string_view line) {
  text.append(line).append("\r\n");
}

}  // namespace

SettingsValues TypicalValues() {
  SettingsValues values;
  values.video_mode = "800x600 @ 60Hz";
  values.language = "English";
  for (int slot = 0; slot < kSlotCount; ++slot) {
    values.keycodes[slot] = DefaultKeyboardBinding(slot).keycode;
    values.buttons[slot] = std::string(DefaultControllerButton(slot));
  }
  return values;
}

std::string MakeSettingsText(std::size_t size) {
  const SettingsValues values = TypicalValues();
  std::string text;
  AppendLine(text, "[Video]");
  AppendLine(text, "WindowWidth = 800");
  AppendLine(text, "WindowHeight = 600");
  AppendLine(text, "Fullscreen = 0");
  AppendLine(text, "PauseInBG = 0");
  AppendLine(text, "VSync = 1");
  AppendLine(text, "[Keyboard]");
  for (int slot = 0; slot < kSlotCount; ++slot) {
    AppendLine(text, std::string(kBindingSlots[slot].settings_key) + " = " +
                         values.keycodes[slot]);
  }
  AppendLine(text, "Screenshot = 1073741894");
  AppendLine(text, "[Joystick]");
  for (int slot = 0; slot < kSlotCount; ++slot) {
    AppendLine(text, std::string(kBindingSlots[slot].settings_key) + " = " +
                         values.buttons[slot]);
  }
  AppendLine(text, "Deadzone = 8000");
  AppendLine(text, "; Sections below were added by other tools.");

  std::string tail;
  AppendLine(tail, "[Language]");
  AppendLine(tail, "0");
  if (size < text.size() + tail.size() + 64) {
    throw std::invalid_argument("settings file too small to make");
  }
  // Foreign sections of 40 keys each, until a last comment line fills the
  // file to the byte.
  const std::size_t body_end = size - tail.size();
  char line[128];
  for (int section = 0, key = 0;; ++key) {
    if (key % 40 == 0) {
      std::snprintf(line, sizeof line, "[Mod%05d]", section++);
    } else {
      std::snprintf(line, sizeof line, "Option%05d = value %d of a mod, %s",
                    key, key, key % 3 == 0 ? "on" : "off");
    }
    if (text.size() + std::strlen(line) + 2 + 64 > body_end) break;
    AppendLine(text, line);
  }
  const std::size_t fill = body_end - text.size();  // 64 or more
  AppendLine(text, "; " + std::string(fill - 4, '-'));
  text += tail;
  return text;
}

SaveTiming::SaveTiming(const std::string& folder, std::size_t size)
    : folder_(folder),
      text_(MakeSettingsText(size)),
      copy_(folder + "/copy.ini"),
      values_(TypicalValues()) {
  location_.path = folder + "/QLM.ini";
  WriteFile(location_.path, text_);
}

SaveTiming::~SaveTiming() {
  unlink(location_.path.c_str());
  unlink(copy_.c_str());
}

double SaveTiming::TimeSave() {
  sync();
  const auto start = Clock::now();
  SaveSettings(values_, location_);
  return SecondsSince(start);
}

double SaveTiming::TimeCopy() {
  sync();
  std::string program = "cp";
  std::string from = location_.path;
  std::string to = copy_;
  char* argv[] = {program.data(), from.data(), to.data(), nullptr};
  const auto start = Clock::now();
  pid_t pid;
  if (posix_spawnp(&pid, "cp", nullptr, nullptr, argv, environ) != 0) {
    throw std::runtime_error("cannot run cp");
  }
  int status = 0;
  while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  const double seconds = SecondsSince(start);
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    throw std::runtime_error("cp failed");
  }
  return seconds;
}

double SaveTiming::TimeFlushCopy() {
  const auto start = Clock::now();
  FlushPath(copy_, O_RDONLY);
  FlushPath(folder_, O_RDONLY | O_DIRECTORY);
  return SecondsSince(start);
}

bool SaveTiming::Unchanged() const {
  std::ifstream in(location_.path, std::ios::binary);
  const std::string bytes{std::istreambuf_iterator<char>(in),
                          std::istreambuf_iterator<char>()};
  return bytes == text_;
}

}  // namespace qlm::bench
