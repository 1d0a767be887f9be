#include "wine-peer/wine_peer_process.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <stdexcept>
#include <string>

namespace qlm::peer {
namespace {

using ::testing::HasSubstr;

// Shell scripts stand in for the runner: each gets "run PROGRAM" as Wine's
// runner would, and plays the program itself.
class WinePeerProcessTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern =
        std::filesystem::temp_directory_path() / "qlm-wine-peer-test-XXXXXX";
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    folder_ = pattern;
  }
  void TearDown() override { std::filesystem::remove_all(folder_); }

  // The path of a runner script whose body is `body`.
  std::string Runner(const std::string& body) {
    const std::filesystem::path path = folder_ / "runner.sh";
    std::ofstream(path) << "#!/bin/sh\n" << body << '\n';
    std::filesystem::permissions(path, std::filesystem::perms::owner_all);
    return path;
  }

  std::filesystem::path folder_;
};

TEST_F(WinePeerProcessTest, RunsTheProgramThroughTheRunner) {
  WinePeerProcess process("test peer", Runner("echo \"$1 $2\""), "x.exe",
                          CurrentEnvironment());
  EXPECT_EQ(process.ReadLine(10'000), "run x.exe");
}

TEST_F(WinePeerProcessTest, AnswersLineForLine) {
  WinePeerProcess process(
      "test peer", Runner("while read -r line; do echo \"<$line>\"; done"),
      "x.exe", CurrentEnvironment());
  process.Send("one\ntwo\n");
  EXPECT_EQ(process.ReadLine(10'000), "<one>");
  EXPECT_EQ(process.ReadLine(10'000), "<two>");
  process.Send("three\n");
  EXPECT_EQ(process.ReadLine(10'000), "<three>");
}

TEST_F(WinePeerProcessTest, DropsTheCarriageReturnOfALineEnd) {
  WinePeerProcess process("test peer", Runner("printf 'a\\r\\nb\\rc\\n'"),
                          "x.exe", CurrentEnvironment());
  EXPECT_EQ(process.ReadLine(10'000), "a");
  EXPECT_EQ(process.ReadLine(10'000), "b\rc");
}

TEST_F(WinePeerProcessTest, PassesTheEnvironmentGiven) {
  WinePeerProcess process("test peer", Runner("echo \"$QLM_WINE_PEER_TEST\""),
                          "x.exe", EnvironmentWith("QLM_WINE_PEER_TEST", "7"));
  EXPECT_EQ(process.ReadLine(10'000), "7");
}

TEST_F(WinePeerProcessTest, TellsATimeoutFromTheEndOfTheOutput) {
  WinePeerProcess process("test peer", Runner("read -r line; echo done"),
                          "x.exe", CurrentEnvironment());
  EXPECT_EQ(process.ReadLine(50), std::nullopt);
  EXPECT_FALSE(process.ended());
  process.Send("go\n");
  EXPECT_EQ(process.ReadLine(10'000), "done");
  EXPECT_EQ(process.ReadLine(10'000), std::nullopt);
  EXPECT_TRUE(process.ended());
}

TEST_F(WinePeerProcessTest, FailQuotesWhatTheProgramPrinted) {
  WinePeerProcess process("test peer",
                          Runner("echo 'wine: trouble' >&2; echo up; read x"),
                          "x.exe", CurrentEnvironment());
  ASSERT_EQ(process.ReadLine(10'000), "up");
  try {
    process.Fail("no answer");
    FAIL() << "Fail returned";
  } catch (const std::runtime_error& error) {
    EXPECT_THAT(error.what(), HasSubstr("test peer: no answer"));
    EXPECT_THAT(error.what(), HasSubstr("wine: trouble"));
  }
}

TEST_F(WinePeerProcessTest, StopSendsTheLastWordsAndWaits) {
  const std::filesystem::path heard = folder_ / "heard";
  WinePeerProcess process(
      "test peer",
      Runner("read -r line; echo \"$line\" > '" + heard.string() + "'"),
      "x.exe", CurrentEnvironment());
  process.Stop("quit\n");
  std::string line;
  std::getline(std::ifstream(heard), line);
  EXPECT_EQ(line, "quit");
  EXPECT_THROW(process.Send("more\n"), std::runtime_error);
}

TEST_F(WinePeerProcessTest, AProgramThatCannotRunThrows) {
  EXPECT_THROW(WinePeerProcess("test peer", (folder_ / "none").string(),
                               "x.exe", CurrentEnvironment()),
               std::runtime_error);
}

TEST_F(WinePeerProcessTest, RunWineScriptWaitsAndReportsFailure) {
  const std::filesystem::path ran = folder_ / "ran";
  const std::string runner =
      Runner("echo \"$1\" > '" + ran.string() + "'; [ \"$1\" = start ]");
  RunWineScript("test peer", runner, "start", CurrentEnvironment());
  EXPECT_TRUE(std::filesystem::exists(ran));
  EXPECT_THROW(RunWineScript("test peer", runner, "stop", CurrentEnvironment()),
               std::runtime_error);
}

}  // namespace
}  // namespace qlm::peer
