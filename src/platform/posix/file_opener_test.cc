#include "platform/posix/file_opener.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <future>
#include <memory>
#include <sstream>
#include <string>
#include <thread>

namespace qlm {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// Long enough for any opener of these tests to end on a loaded machine; a
// guard against hanging, not a measurement.
constexpr auto kPatience = 30s;

class FileOpenerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() /
           ("qlm-opener-" + std::to_string(::getpid()) + "-" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    log_ = dir_ / "arguments.log";
  }
  void TearDown() override { fs::remove_all(dir_); }

  // A stand-in opener running `body` as a shell script.
  fs::path MakeOpener(const std::string& name, const std::string& body) {
    const fs::path script = dir_ / name;
    std::ofstream(script) << "#!/bin/sh\n" << body;
    fs::permissions(script, fs::perms::owner_all);
    return script;
  }

  // Opens `path` with `opener`; the outcome arrives in the returned future.
  static std::future<OpenOutcome> Open(const fs::path& opener,
                                       const std::string& path) {
    auto promise = std::make_shared<std::promise<OpenOutcome>>();
    std::future<OpenOutcome> outcome = promise->get_future();
    FileOpener(opener.string()).Open(path, [promise](OpenOutcome result) {
      promise->set_value(result);
    });
    return outcome;
  }

  fs::path dir_, log_;
};

// The fake opener records each argument it receives on a line of its own
// (NUL-separated would hide nothing more: the paths hold no newline).
TEST_F(FileOpenerTest, HostilePathReachesTheOpenerAsOneUnchangedArgument) {
  const fs::path opener =
      MakeOpener("fake-opener",
                 "{ echo \"$#\"; for a in \"$@\"; do printf "
                 "'%s\\n' \"$a\"; done; } > '" +
                     log_.string() + "'\n");
  struct Case {
    std::string path;
    std::string expected_argument;
  };
  const Case cases[] = {
      {"/home/a b/QLM.ini", "/home/a b/QLM.ini"},
      {"/tmp/it's \"quoted\"/QLM.ini", "/tmp/it's \"quoted\"/QLM.ini"},
      {"/tmp/$(touch pwned)/`id`/QLM.ini", "/tmp/$(touch pwned)/`id`/QLM.ini"},
      {"/tmp/a; rm -rf x/QLM.ini", "/tmp/a; rm -rf x/QLM.ini"},
      {"/tmp/\xff\xfe latin\xe9/QLM.ini", "/tmp/\xff\xfe latin\xe9/QLM.ini"},
      {"-n/QLM.ini", "./-n/QLM.ini"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    fs::remove(log_);
    std::future<OpenOutcome> outcome = Open(opener, c.path);
    // The outcome comes once the opener has ended, its log written.
    ASSERT_EQ(outcome.wait_for(kPatience), std::future_status::ready);
    EXPECT_EQ(outcome.get(), OpenOutcome::kOpened);
    std::ifstream in(log_);
    std::stringstream text;
    text << in.rdbuf();
    EXPECT_EQ(text.str(), "1\n" + c.expected_argument + "\n");
  }
  EXPECT_FALSE(fs::exists(fs::current_path() / "pwned"));
}

TEST_F(FileOpenerTest, OutcomeTellsWhetherTheOpenerDidItsWork) {
  struct Case {
    const char* what;
    fs::path opener;
    OpenOutcome outcome;
  };
  const Case cases[] = {
      {"exits with 0", MakeOpener("succeeds", "exit 0\n"),
       OpenOutcome::kOpened},
      {"no program for the file's type", MakeOpener("fails", "exit 1\n"),
       OpenOutcome::kFailed},
      {"a tool missing", MakeOpener("lacks-a-tool", "exit 3\n"),
       OpenOutcome::kFailed},
      {"killed", MakeOpener("killed", "kill -9 $$\n"), OpenOutcome::kFailed},
      {"not there", dir_ / "no-such-opener", OpenOutcome::kNotStarted},
      {"not executable", dir_ / "arguments.log", OpenOutcome::kNotStarted},
      {"not in PATH", "qlm-no-such-opener-anywhere", OpenOutcome::kNotStarted},
  };
  std::ofstream(dir_ / "arguments.log") << "not a program\n";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::future<OpenOutcome> outcome = Open(c.opener, "/x/QLM.ini");
    ASSERT_EQ(outcome.wait_for(kPatience), std::future_status::ready);
    EXPECT_EQ(outcome.get(), c.outcome);
  }
}

TEST_F(FileOpenerTest, AnOpenerThatCannotStartIsToldBeforeOpenReturns) {
  std::future<OpenOutcome> outcome = Open(dir_ / "no-such-opener", "/x");
  EXPECT_EQ(outcome.wait_for(0s), std::future_status::ready);
}

// xdg-open may wait for the editor it started: Open returns at once and the
// outcome comes when the opener ends.
TEST_F(FileOpenerTest, OutcomeComesWhenTheOpenerEndsNotBefore) {
  const fs::path gate = dir_ / "gate";
  ASSERT_EQ(::mkfifo(gate.c_str(), 0600), 0);
  const fs::path opener =
      MakeOpener("waits", "read line < '" + gate.string() + "'\nexit 1\n");
  std::future<OpenOutcome> outcome = Open(opener, "/x/QLM.ini");
  // The opener is still waiting at its gate.
  EXPECT_EQ(outcome.wait_for(0s), std::future_status::timeout);
  std::ofstream(gate) << "go\n";
  ASSERT_EQ(outcome.wait_for(kPatience), std::future_status::ready);
  EXPECT_EQ(outcome.get(), OpenOutcome::kFailed);
}

}  // namespace
}  // namespace qlm
