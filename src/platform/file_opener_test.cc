#include "platform/file_opener.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

namespace qlm {
namespace {

namespace fs = std::filesystem;

// A stand-in opener that records each argument it receives on a line of its
// own (NUL-separated would hide nothing more: the paths hold no newline).
class FileOpenerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() /
           ("qlm-opener-" + std::to_string(::getpid()) + "-" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    log_ = dir_ / "arguments.log";
    script_ = dir_ / "fake-opener";
    std::ofstream(script_)
        << "#!/bin/sh\n"
        << "{ echo \"$#\"; for a in \"$@\"; do printf '%s\\n' "
           "\"$a\"; done; } > '"
        << log_.string() << ".tmp'\n"
        << "mv '" << log_.string() << ".tmp' '" << log_.string() << "'\n";
    fs::permissions(script_, fs::perms::owner_all);
  }
  void TearDown() override { fs::remove_all(dir_); }

  // The lines the fake opener wrote, once it has written them.
  std::string WaitForLog() {
    for (int i = 0; i < 500 && !fs::exists(log_); ++i) {
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    std::ifstream in(log_);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }

  fs::path dir_, log_, script_;
};

TEST_F(FileOpenerTest, HostilePathReachesTheOpenerAsOneUnchangedArgument) {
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
    FileOpener(script_.string()).Open(c.path);
    EXPECT_EQ(WaitForLog(), "1\n" + c.expected_argument + "\n");
  }
  EXPECT_FALSE(fs::exists(fs::current_path() / "pwned"));
}

TEST_F(FileOpenerTest, MissingOpenerIsAnErrorNamingThePath) {
  try {
    FileOpener((dir_ / "no-such-opener").string()).Open("/x/QLM.ini");
    FAIL() << "expected an error";
  } catch (const std::runtime_error& e) {
    EXPECT_NE(std::string(e.what()).find("/x/QLM.ini"), std::string::npos)
        << e.what();
  }
}

}  // namespace
}  // namespace qlm
