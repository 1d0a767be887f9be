// Hostile settings files, made at test time: byte-order marks, UTF-16, NUL
// bytes, every kind of line end, very long lines, very many sections or
// lines, binary data, 200 MB. Each is read at start-up and saved over as
// the launcher does, in a child process whose peak memory is measured: the
// memory a read and a save take must not grow with the file, the launcher's
// values must come out right and every other line must be kept.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <functional>
#include <random>
#include <string>
#include <string_view>

#include "settings/file_error.h"
#include "settings/settings_reader.h"
#include "settings/settings_saver.h"
#include "settings/settings_test_support.h"

namespace qlm {
namespace {

using namespace std::string_literals;
using settings_test::kFirstSaveText;
using settings_test::ReadWholeFile;
using settings_test::StartUpValues;
using settings_test::WriteWholeFile;

// How much more memory than at its start a read and a save of any file may
// take: the pieces read and written are 1 MB each.
constexpr long kMemoryBoundKb = 64 * 1024;

std::string Part(std::string_view from, std::string_view to) {
  const std::size_t begin = kFirstSaveText.find(from);
  const std::size_t end =
      to.empty() ? kFirstSaveText.size() : kFirstSaveText.find(to);
  return std::string(kFirstSaveText.substr(begin, end - begin));
}
const std::string kVideoKeys = Part("WindowWidth", "[Keyboard]");
const std::string kKeyboard = Part("[Keyboard]", "[Joystick]");
const std::string kJoystick = Part("[Joystick]", "[Language]");
const std::string kEnglish = Part("[Language]", "");

bool SameStored(const StoredSettings& a, const StoredSettings& b) {
  return a.window_width == b.window_width &&
         a.window_height == b.window_height && a.fullscreen == b.fullscreen &&
         a.pause_in_bg == b.pause_in_bg && a.keyboard == b.keyboard &&
         a.joystick == b.joystick && a.language_index == b.language_index;
}

// What the start-up values read back as after a save.
StoredSettings SavedStartUpValues() {
  StoredSettings stored;
  stored.window_width = "800";
  stored.window_height = "600";
  stored.fullscreen = false;
  stored.pause_in_bg = false;
  for (int slot = 0; slot < kSlotCount; ++slot) {
    stored.keyboard[slot] = std::string(kBindingSlots[slot].default_keycode);
    stored.joystick[slot] = std::string(kBindingSlots[slot].default_button);
  }
  stored.language_index = '0';
  return stored;
}

long ResidentKb() {
  long pages = 0;
  long resident = 0;
  std::FILE* statm = std::fopen("/proc/self/statm", "r");
  if (statm == nullptr) return 0;
  if (std::fscanf(statm, "%ld %ld", &pages, &resident) != 2) resident = 0;
  std::fclose(statm);
  return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

struct StartAndSave {
  std::string failure;  // empty when all went as expected
  long memory_growth_kb = 0;
  double seconds = 0;
};

// In a child process: reads `path` as start-up does, expecting `at_start`,
// then saves the start-up values into it. The child's peak memory comes from
// the kernel's resource usage; what it held when it started is subtracted.
StartAndSave StartAndSaveInChild(const std::string& path,
                                 const StoredSettings& at_start) {
  int report[2];
  if (pipe(report) != 0) return {"pipe failed"};
  const auto begin = std::chrono::steady_clock::now();
  const pid_t child = fork();
  if (child < 0) return {"fork failed"};
  if (child == 0) {
    close(report[0]);
    alarm(600);  // a hang ends as a failure, not as a stuck test run
    const long start_kb = ResidentKb();
    std::string failure;
    try {
      if (!SameStored(ReadSettingsFile(path), at_start)) {
        failure = "start-up read other values";
      }
      SettingsLocation location{path, false};
      SaveSettings(StartUpValues(), location);
    } catch (const std::exception& error) {
      failure = error.what();
    }
    const std::string message = std::to_string(start_kb) + "\n" + failure;
    (void)!write(report[1], message.data(), message.size());
    _exit(0);
  }
  close(report[1]);
  std::string message;
  char buffer[512];
  ssize_t got;
  while ((got = read(report[0], buffer, sizeof buffer)) > 0) {
    message.append(buffer, static_cast<std::size_t>(got));
  }
  close(report[0]);
  int status = 0;
  rusage usage{};
  if (wait4(child, &status, 0, &usage) != child) return {"wait4 failed"};
  StartAndSave result;
  result.seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - begin)
          .count();
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    result.failure =
        "the child ended abnormally, status " + std::to_string(status);
    return result;
  }
  const std::size_t newline = message.find('\n');
  result.memory_growth_kb =
      usage.ru_maxrss - std::stol(message.substr(0, newline));
  result.failure = message.substr(newline + 1);
  return result;
}

using Emit = std::function<void(std::string_view)>;
using Generator = std::function<void(const Emit&)>;

// Writes what `generate` emits to `path` without holding it whole.
void WriteGenerated(const std::string& path, const Generator& generate) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  generate([&](std::string_view piece) {
    out.write(piece.data(), static_cast<std::streamsize>(piece.size()));
  });
  ASSERT_TRUE(out) << "cannot write " << path;
}

// Whether the file at `path` holds exactly what `generate` emits; where it
// first differs otherwise.
std::string CompareGenerated(const std::string& path,
                             const Generator& generate) {
  std::ifstream in(path, std::ios::binary);
  std::string actual;
  std::size_t offset = 0;
  std::string difference;
  generate([&](std::string_view piece) {
    if (!difference.empty()) return;
    actual.resize(piece.size());
    in.read(actual.data(), static_cast<std::streamsize>(piece.size()));
    actual.resize(static_cast<std::size_t>(in.gcount()));
    if (actual != piece) {
      std::size_t at = 0;
      while (at < actual.size() && actual[at] == piece[at]) ++at;
      difference = "differs at byte " + std::to_string(offset + at);
    }
    offset += piece.size();
  });
  if (difference.empty() && in.peek() != std::char_traits<char>::eof()) {
    difference = "longer than expected, from byte " + std::to_string(offset);
  }
  return difference;
}

// Gathers small pieces into pieces of about a megabyte.
class Batched {
 public:
  explicit Batched(const Emit& emit) : emit_(emit) {}
  ~Batched() { emit_(buffer_); }
  void Add(std::string_view text) {
    buffer_ += text;
    if (buffer_.size() >= (1 << 20)) {
      emit_(buffer_);
      buffer_.clear();
    }
  }

 private:
  const Emit& emit_;
  std::string buffer_;
};

// About 200 MB: the launcher's sections among two million foreign lines of
// every kind, with every kind of line end.
void LargeFile(const Emit& emit) {
  constexpr int kBlocks = 1'800'000;
  Batched out(emit);
  out.Add("[Video]\nFullscreen=1\r; tuned by hand\r\nWindowWidth = 1024\n\n");
  constexpr std::string_view kEnds[] = {"\n", "\r", "\r\n"};
  const std::string binary = "data=\0\x01\x7f\xff\t=\x1b[0m"s;
  std::string number;
  for (int i = 0; i < kBlocks; ++i) {
    if (i == kBlocks / 2) {
      out.Add("[keyboard]\nleft=97\r\n");
    }
    number = std::to_string(i);
    const auto line = [&](std::string_view a, std::string_view b,
                          std::string_view end) {
      out.Add(a);
      out.Add(b);
      out.Add(end);
    };
    line("[Mod ", number + "]", kEnds[i % 3]);
    line("name = Quillmoor mod ", number, "\r\n");
    line(binary, number, kEnds[(i + 1) % 3]);
    line("  ; comment = ", number, "\n");
    line("\toption", number + "  =  on ", kEnds[(i + 2) % 3]);
  }
}

StoredSettings LargeFileAtStart() {
  StoredSettings stored;
  stored.window_width = "1024";
  stored.fullscreen = true;
  stored.keyboard[0] = "97";
  return stored;
}

// A section that lacks keys, followed by 60 MB of blank lines (just under
// the largest settings file the launcher takes): the keys go before those
// lines, which a save must not gather in memory.
void BlankLinesFile(bool saved, const Emit& emit) {
  Batched out(emit);
  out.Add("[Video]\r\nGamma = 1.2\r\n");
  if (saved) out.Add(kVideoKeys);
  for (int i = 0; i < 15'000'000; ++i) out.Add(i % 2 ? " \t \r\n" : "\t\r\n");
  out.Add("[Other]\r\nx=1\r\n");
  if (saved) out.Add(kKeyboard + kJoystick + kEnglish);
}

class HostileFilesTest : public settings_test::SettingsFolderTest {
 protected:
  std::string Path() const { return root() + "/QLM.ini"; }

  void ExpectBoundedStartAndSave(const StoredSettings& at_start) {
    const StartAndSave result = StartAndSaveInChild(Path(), at_start);
    EXPECT_EQ(result.failure, "");
    EXPECT_LT(result.memory_growth_kb, kMemoryBoundKb);
    std::printf("[   INFO   ] read and saved in %.2f s, memory grew %ld kB\n",
                result.seconds, result.memory_growth_kb);
  }
};

TEST_F(HostileFilesTest, SmallerFilesAreReadAndSavedWithEveryForeignLineKept) {
  std::string binary(8 << 20, '\0');
  std::mt19937 random(20240601);
  for (char& byte : binary) byte = static_cast<char>(random());
  std::string many_sections;
  for (int i = 0; i < 100'000; ++i) {
    many_sections += "[S" + std::to_string(i) + "]\r\nk=v\r\n";
  }
  std::string utf16 = "\xFF\xFE"s;
  for (const char c : "[Video]\r\nFullscreen=1\r\n"s) utf16 += {c, '\0'};
  struct Case {
    const char* what;
    std::string text;
  };
  const Case cases[] = {
      {"a byte-order mark",
       "\xEF\xBB\xBF[Video]\r\nFullscreen=1\r\n[Mods]\r\nx = 1\r\n"},
      {"two byte-order marks", "\xEF\xBB\xBF\xEF\xBB\xBF[Video]\r\nx=1\r\n"},
      {"UTF-16 with its mark, as some editors save", utf16},
      {"NUL bytes",
       "[Video]\r\nFull\0screen=1\r\nFullscreen=1\0\r\n\0\0\0\r\n"
       "[Keyboard]\r\nLeft=\0\r\n"s},
      {"lone CR line ends", "[Video]\rFullscreen=1\r[Mods]\rx=1\r"},
      {"mixed line ends",
       "[Video]\r\nFullscreen=1\n\r[Keyboard]\r\r\nLeft=97\n\n\r\r\n"},
      {"a 1 MB line",
       "[Video]\r\n" + std::string(1 << 20, 'q') + "\r\nFullscreen=1\r\n"},
      {"a last line of 3 MB without a line end",
       "[Mods]\r\n" + std::string(3 << 20, '=')},
      {"100 000 sections", many_sections + "[Video]\r\nFullscreen=1\r\n"},
      {"8 MB of binary data", binary},
      {"a million empty lines", std::string(1 << 20, '\n')},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::printf("[   INFO   ] %s\n", c.what);
    WriteWholeFile(Path(), c.text);
    ExpectBoundedStartAndSave(ParseSettings(c.text));
    const std::string saved = ReadWholeFile(Path());
    // No dump of megabytes on failure.
    EXPECT_TRUE(saved == ApplySave(c.text, StartUpValues()));
    EXPECT_TRUE(SameStored(ReadSettingsFile(Path()), SavedStartUpValues()));
  }
}

// No settings file comes near 200 MB: such a file is refused at once, by
// its size, when it is read and when it would be saved, without taking
// memory, and stays as it was.
TEST_F(HostileFilesTest, TwoHundredMegabytesAreRefusedByTheirSize) {
  WriteGenerated(Path(), [](const Emit& emit) { LargeFile(emit); });
  const StartAndSave result = StartAndSaveInChild(Path(), LargeFileAtStart());
  EXPECT_TRUE(result.failure.starts_with(settings_test::kCannotOpenFile +
                                         Path() +
                                         ". It holds 188.7 MB, and the "
                                         "launcher reads and saves no "
                                         "settings file over 64.0 MB"))
      << result.failure;
  EXPECT_LT(result.memory_growth_kb, 4 * 1024);
  std::printf("[   INFO   ] refused in %.2f s, memory grew %ld kB\n",
              result.seconds, result.memory_growth_kb);
  SettingsLocation location{Path(), false};
  try {
    SaveSettings(StartUpValues(), location);
    ADD_FAILURE() << "saved";
  } catch (const FileError& error) {
    EXPECT_TRUE(std::string(error.what())
                    .starts_with(settings_test::kUnableToWriteTo + Path() +
                                 ". It holds 188.7 MB"))
        << error.what();
  }
  EXPECT_EQ(CompareGenerated(Path(), [](const Emit& emit) { LargeFile(emit); }),
            "");
}

TEST_F(HostileFilesTest, BlankLinesAfterASectionAreNotGatheredInMemory) {
  WriteGenerated(Path(), [](const Emit& emit) { BlankLinesFile(false, emit); });
  ExpectBoundedStartAndSave(StoredSettings{});
  EXPECT_EQ(CompareGenerated(
                Path(), [](const Emit& emit) { BlankLinesFile(true, emit); }),
            "");
}

// The keys a section lacks wait for at most 1 MB of blank lines; then they go
// in before them, and a later line of the section, even one of those keys,
// follows them and reads second.
TEST(BlankLineLimitTest, KeysGoBeforeMoreThanAMegabyteOfBlankLines) {
  const std::string blanks_below(1 << 19, ' ');  // 1 MB as CR LF lines
  std::string blank_lines;
  for (int i = 0; i < 2; ++i) blank_lines += blanks_below + "\r\n";
  const std::string blanks_over = blank_lines + blank_lines;
  struct Case {
    const char* what;
    std::string text;
    std::string expected;
  };
  const Case cases[] = {
      {"up to the limit the keys follow the last line with more than blanks",
       "[Video]\r\nGamma=1\r\n" + blanks_below + "\r\nFullscreen=1\r\n",
       "[Video]\r\nGamma=1\r\n" + blanks_below +
           "\r\nFullscreen = 0\r\nWindowWidth = 800\r\nWindowHeight = 600\r\n"
           "PauseInBG = 0\r\n" +
           kKeyboard + kJoystick + kEnglish},
      {"beyond it they go before the blank lines",
       "[Video]\r\nGamma=1\r\n" + blanks_over + "Fullscreen=1\r\n",
       "[Video]\r\nGamma=1\r\n" + kVideoKeys + blanks_over +
           "Fullscreen=1\r\n" + kKeyboard + kJoystick + kEnglish},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string saved = ApplySave(c.text, StartUpValues());
    EXPECT_TRUE(saved == c.expected);
    EXPECT_TRUE(ApplySave(saved, StartUpValues()) == saved);
    EXPECT_TRUE(SameStored(ParseSettings(saved), SavedStartUpValues()));
  }
}

}  // namespace
}  // namespace qlm
