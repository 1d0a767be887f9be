// Saves while another process rewrites the settings file in place, as the
// game does (it empties the file, then writes it in pieces): no save builds
// on a torn read, so no save ever drops that program's lines or reverts the
// values it wrote. On Windows the writer is this test program run again.
#ifdef _WIN32
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>
#else
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iterator>
#include <string>
#include <string_view>
#include <thread>

#include "launcher/settings_changes.h"
#include "settings/file_error.h"
#include "settings/portable_test_support.h"
#include "settings/settings_test_support.h"

namespace qlm {
namespace {

namespace fs = std::filesystem;

constexpr int kRewrites = 400;
constexpr int kSaves = 60;
constexpr char kWriterVariable[] = "QLM_TEST_REWRITTEN_FILE";

// The game's file: its own section of many lines between values it sets.
std::string GameText() {
  std::string text = "[Video]\r\nFullscreen=1\r\n[Game]\r\n";
  for (int i = 0; i < 1500; ++i) {
    text += "line" + std::to_string(i) + " = value " +
            std::to_string(i * 7919) + "\r\n";
  }
  return text + "[Language]\r\n3\r\n";
}

std::string_view GameSection(std::string_view text) {
  const std::size_t start = text.find("[Game]\r\n");
  const std::size_t end = text.find("[Language]");
  if (start == std::string_view::npos || end == std::string_view::npos ||
      end < start) {
    return {};
  }
  return text.substr(start, end - start);
}

// Empties the file at `path` and writes `text` into it in four pieces, with
// a chance for other processes to run in between.
bool RewriteInPlace(const std::string& path, std::string_view text) {
  const std::size_t piece = text.size() / 4 + 1;
#ifdef _WIN32
  const HANDLE file =
      CreateFileW(settings_test::PathOf(path).c_str(), GENERIC_WRITE,
                  FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                  nullptr, TRUNCATE_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return false;
  bool written = true;
  for (std::size_t at = 0; written && at < text.size(); at += piece) {
    const DWORD size = static_cast<DWORD>(std::min(text.size() - at, piece));
    DWORD done = 0;
    written =
        WriteFile(file, text.data() + at, size, &done, nullptr) && done == size;
    std::this_thread::yield();
  }
  CloseHandle(file);
  return written;
#else
  const int fd = open(path.c_str(), O_WRONLY | O_TRUNC);
  if (fd < 0) return false;
  bool written = true;
  for (std::size_t at = 0; written && at < text.size(); at += piece) {
    const std::size_t size = std::min(text.size() - at, piece);
    written = write(fd, text.data() + at, size) == static_cast<ssize_t>(size);
    std::this_thread::yield();
  }
  close(fd);
  return written;
#endif
}

// The writer: reads the file, checks that its lines are all there, and
// writes its text over it in place, pausing between rewrites. The number of
// reads that lacked its lines, or 100 and more when it could not write.
int RunWriter(const std::string& path) {
  const std::string text = GameText();
  const std::string_view lines = GameSection(text);
  int lost = 0;
  for (int i = 0; i < kRewrites; ++i) {
    if (GameSection(settings_test::ReadWholeFile(path)) != lines) ++lost;
    // Windows lets no program write a file while another replaces it.
    int tries = 0;
    while (!RewriteInPlace(path, text)) {
      if (++tries == 100) return 100;
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    std::this_thread::sleep_for(
        std::chrono::microseconds(1000 + (i * 7) % 4000));
  }
  return std::min(lost, 99);
}

#ifdef _WIN32
// Runs this test program again as the writer of `path`; its process.
HANDLE StartWriter(const std::string& path) {
  settings_test::SetEnv(kWriterVariable, path);
  wchar_t program[MAX_PATH];
  GetModuleFileNameW(nullptr, program, MAX_PATH);
  std::wstring command = L"\"" + std::wstring(program) +
                         L"\" --gtest_filter=ConcurrentSaveTest.WriterProcess";
  STARTUPINFOW startup{};
  startup.cb = sizeof(startup);
  PROCESS_INFORMATION process{};
  const bool started =
      CreateProcessW(program, command.data(), nullptr, nullptr, FALSE, 0,
                     nullptr, nullptr, &startup, &process);
  settings_test::SetEnv(kWriterVariable, "");
  if (!started) return nullptr;
  CloseHandle(process.hThread);
  return process.hProcess;
}

int WaitForWriter(HANDLE writer) {
  WaitForSingleObject(writer, INFINITE);
  DWORD code = 1;
  GetExitCodeProcess(writer, &code);
  CloseHandle(writer);
  return static_cast<int>(code);
}
#else
pid_t StartWriter(const std::string& path) {
  const pid_t writer = fork();
  if (writer == 0) _exit(RunWriter(path));
  return writer;
}

int WaitForWriter(pid_t writer) {
  int status = 0;
  if (waitpid(writer, &status, 0) != writer || !WIFEXITED(status)) return 1;
  return WEXITSTATUS(status);
}
#endif

// The writer's side on Windows, where a test cannot fork: run by the test
// below through the environment, skipped otherwise.
TEST(ConcurrentSaveTest, WriterProcess) {
  const char* path = std::getenv(kWriterVariable);
  if (path == nullptr || *path == '\0') GTEST_SKIP() << "run by the save test";
  std::exit(RunWriter(path));
}

TEST(ConcurrentSaveTest, WriterRewritingInPlaceNeverLosesItsLinesOrValues) {
  const std::string root = settings_test::MakeFreshFolder("qlm-concurrent-");
  ASSERT_FALSE(root.empty());
  const std::string path =
      settings_test::Utf8(settings_test::PathOf(root) / "QLM.ini");
  settings_test::WriteWholeFile(path, GameText());
  // The launcher loads the file before the game starts rewriting it.
  ReadSettingsFile(path);
  const SettingsValues shown = settings_test::StartUpValues();
  const auto writer = StartWriter(path);
  ASSERT_TRUE(writer);

  int saved = 0;
  int refused = 0;
  for (int i = 0; i < kSaves; ++i) {
    SettingsChanges changes;
    changes.keycodes[0] = i % 2 == 0 ? "97" : "98";
    SettingsLocation location{path, false};
    try {
      const SettingsValues written = SaveChanges(changes, shown, location);
      ++saved;
      // What the save built on held the game's values, which come last in
      // the file: a read cut short would have lost them.
      EXPECT_TRUE(written.fullscreen) << "save " << i;
      EXPECT_EQ(written.language, "Deutsch") << "save " << i;
      EXPECT_EQ(written.keycodes[0], *changes.keycodes[0]);
    } catch (const FileError& error) {
      // Refusing is allowed when the writer never lets the file settle, or
      // (on Windows) holds it open at the moment of the replacement; nothing
      // is written then.
      const std::string message = error.what();
      // The first is the launcher's own; the others are how the C library,
      // Wine and Windows word a file that another program holds.
      constexpr std::string_view kRefusals[] = {
          "kept changing",    "Permission denied", "Access denied",
          "Access is denied", "Sharing violation", "used by another process"};
      EXPECT_TRUE(std::any_of(std::begin(kRefusals), std::end(kRefusals),
                              [&message](std::string_view refusal) {
                                return message.find(refusal) !=
                                       std::string::npos;
                              }))
          << message;
      ++refused;
    }
    std::this_thread::sleep_for(std::chrono::microseconds((i * 3301) % 6000));
  }
  EXPECT_EQ(WaitForWriter(writer), 0)
      << "reads of the writer that lacked lines";
  EXPECT_GT(saved, kSaves / 4) << refused << " saves refused";
  std::printf("[   INFO   ] %d saves, %d refused\n", saved, refused);

  // Once the writer is done, a save keeps its lines and its values.
  SettingsChanges changes;
  changes.keycodes[0] = "115";
  SettingsLocation location{path, false};
  SaveChanges(changes, shown, location);
  const std::string text = settings_test::ReadWholeFile(path);
  EXPECT_EQ(GameSection(text), GameSection(GameText()));
  const StoredSettings stored = ParseSettings(text);
  EXPECT_EQ(stored.keyboard[0], "115");
  EXPECT_EQ(stored.fullscreen, true);
  EXPECT_EQ(stored.language_index, '3');
  fs::remove_all(settings_test::PathOf(root));
}

}  // namespace
}  // namespace qlm
