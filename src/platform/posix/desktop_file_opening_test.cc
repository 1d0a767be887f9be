#include "platform/posix/desktop_file_opening.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <deque>
#include <filesystem>
#include <fstream>
#include <functional>
#include <mutex>
#include <string>

namespace qlm {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// Long enough for any opener of these tests to end on a loaded machine; a
// guard against hanging, not a measurement.
constexpr auto kPatience = 30s;

// A window's thread as the test stands in for it: work handed over from any
// thread waits until the test runs it.
class WindowThread {
 public:
  void Hand(std::function<void()> work) {
    std::lock_guard lock(mutex_);
    waiting_.push_back(std::move(work));
    handed_.notify_all();
  }
  // Waits for work and runs all there is; false when none came in time.
  bool RunWaiting() {
    std::deque<std::function<void()>> work;
    {
      std::unique_lock lock(mutex_);
      if (!handed_.wait_for(lock, kPatience,
                            [this] { return !waiting_.empty(); })) {
        return false;
      }
      work.swap(waiting_);
    }
    for (const auto& item : work) item();
    return true;
  }

 private:
  std::mutex mutex_;
  std::condition_variable handed_;
  std::deque<std::function<void()>> waiting_;
};

TEST(DesktopFileOpeningTest, AnswersOnceThroughTheWindowsThread) {
  const fs::path dir = fs::temp_directory_path() /
                       ("qlm-file-opening-" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  auto make_opener = [&](const std::string& name, const std::string& body) {
    const fs::path script = dir / name;
    std::ofstream(script) << "#!/bin/sh\n" << body;
    fs::permissions(script, fs::perms::owner_all);
    return script.string();
  };
  struct Case {
    const char* what;
    std::string opener;
    bool opened;
  };
  const Case cases[] = {
      {"opener not installed", (dir / "no-such-opener").string(), false},
      {"opener not in PATH", "qlm-no-such-opener-anywhere", false},
      {"no program for the file's type", make_opener("fails", "exit 1\n"),
       false},
      {"opened", make_opener("opens", "exit 0\n"), true},
  };
  // A folder name with quotes and a space, as a player's may have.
  const std::string path = (dir / "it's a \"folder\"" / "QLM.ini").string();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    WindowThread window;
    int answers = 0;
    bool opened = !c.opened;
    DesktopFileOpening opening(
        c.opener, [&](std::function<void()> work) { window.Hand(work); });
    opening.Open(path, [&](bool answer) {
      ++answers;
      opened = answer;
    });
    // Never answered but from the window's thread.
    EXPECT_EQ(answers, 0);
    ASSERT_TRUE(window.RunWaiting());
    EXPECT_EQ(answers, 1);
    EXPECT_EQ(opened, c.opened);
  }
  fs::remove_all(dir);
}

}  // namespace
}  // namespace qlm
