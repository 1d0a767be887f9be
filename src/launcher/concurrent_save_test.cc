// Saves while another process rewrites the settings file in place, as the
// game does (it empties the file, then writes it in pieces): no save builds
// on a torn read, so no save ever drops that program's lines or reverts the
// values it wrote.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sched.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <string_view>

#include "launcher/settings_changes.h"
#include "settings/file_error.h"
#include "settings/portable_test_support.h"
#include "settings/settings_test_support.h"

namespace qlm {
namespace {

namespace fs = std::filesystem;

constexpr int kRewrites = 400;
constexpr int kSaves = 60;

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

// The writer: reads the file, checks that its lines are all there, and
// writes its text over it in place, in pieces, pausing between rewrites.
// Ends with the number of reads that lacked its lines.
[[noreturn]] void RunWriter(const std::string& path) {
  const std::string text = GameText();
  const std::string_view lines = GameSection(text);
  int lost = 0;
  for (int i = 0; i < kRewrites; ++i) {
    const std::string now = settings_test::ReadWholeFile(path);
    if (GameSection(now) != lines) ++lost;
    const int fd = open(path.c_str(), O_WRONLY | O_TRUNC);
    if (fd < 0) _exit(100);
    for (std::size_t at = 0; at < text.size(); at += text.size() / 4 + 1) {
      const std::size_t size = std::min(text.size() - at, text.size() / 4 + 1);
      if (write(fd, text.data() + at, size) != static_cast<ssize_t>(size)) {
        _exit(101);
      }
      sched_yield();
    }
    close(fd);
    usleep(static_cast<useconds_t>(1000 + (i * 7) % 4000));
  }
  _exit(lost > 99 ? 99 : lost);
}

TEST(ConcurrentSaveTest, WriterRewritingInPlaceNeverLosesItsLinesOrValues) {
  const std::string root = settings_test::MakeFreshFolder("qlm-concurrent-");
  ASSERT_FALSE(root.empty());
  const std::string path = root + "/QLM.ini";
  settings_test::WriteWholeFile(path, GameText());

  // The launcher loads the file before the game starts rewriting it.
  ReadSettingsFile(path);
  const SettingsValues shown = settings_test::StartUpValues();
  const pid_t writer = fork();
  ASSERT_GE(writer, 0);
  if (writer == 0) RunWriter(path);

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
      // Refusing is allowed when the writer never lets the file settle;
      // nothing is written then.
      EXPECT_NE(std::string(error.what()).find("kept changing"),
                std::string::npos)
          << error.what();
      ++refused;
    }
    usleep(static_cast<useconds_t>((i * 3301) % 6000));
  }
  int status = 0;
  ASSERT_EQ(waitpid(writer, &status, 0), writer);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0) << "reads of the writer that lacked lines";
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
