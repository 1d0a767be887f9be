// The command-line quoting of the file opener, checked against the
// system's own splitting, and the opener starting a program that reports
// the argument it was given.
#include "platform/win32/win32_file_opener.h"

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <gtest/gtest.h>
#include <windows.h>
// After windows.h, whose types it uses.
#include <shellapi.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>
#include <thread>

namespace qlm {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// Long enough for a program to start under Wine on a loaded machine; a guard
// against hanging, not a measurement.
constexpr auto kPatience = 30s;

// How the system splits `command_line`.
std::vector<std::wstring> Split(const std::wstring& command_line) {
  int count = 0;
  wchar_t** arguments = CommandLineToArgvW(command_line.c_str(), &count);
  std::vector<std::wstring> split;
  if (arguments == nullptr) return split;
  split.assign(arguments, arguments + count);
  LocalFree(arguments);
  return split;
}

struct QuoteCase {
  std::wstring_view argument;
  std::wstring_view quoted;
};

TEST(QuoteCommandLineArgumentTest, QuotesSoThatTheSystemSplitsItBack) {
  const QuoteCase cases[] = {
      {L"C:\\Games\\QLM.ini", L"\"C:\\Games\\QLM.ini\""},
      {L"C:\\Program Files\\R&D ^x %PATH%\\QLM.ini",
       L"\"C:\\Program Files\\R&D ^x %PATH%\\QLM.ini\""},
      {L"", L"\"\""},
      {L"say \"hi\"", L"\"say \\\"hi\\\"\""},
      {L"\"", L"\"\\\"\""},
      {L"a\\\"b", L"\"a\\\\\\\"b\""},
      {L"a\\\\b", L"\"a\\\\b\""},
      {L"C:\\folder\\", L"\"C:\\folder\\\\\""},
      {L"C:\\folder\\\\", L"\"C:\\folder\\\\\\\\\""},
      {L"tab\there", L"\"tab\there\""},
      {L"J\u00FCrgen \u03A9", L"\"J\u00FCrgen \u03A9\""},
  };
  for (const QuoteCase& quote_case : cases) {
    const std::wstring argument(quote_case.argument);
    const std::wstring quoted = QuoteCommandLineArgument(argument);
    EXPECT_EQ(quoted, quote_case.quoted);
    const std::vector<std::wstring> split =
        Split(L"program.exe " + quoted + L" next");
    ASSERT_EQ(split.size(), 3u);
    EXPECT_EQ(split[1], argument);
    EXPECT_EQ(split[2], L"next");
  }
}

class NotepadFileOpeningTest : public ::testing::Test {
 protected:
  void SetUp() override {
    wchar_t self[MAX_PATH];
    const DWORD length = GetModuleFileNameW(nullptr, self, MAX_PATH);
    ASSERT_GT(length, 0u);
    ASSERT_LT(length, static_cast<DWORD>(MAX_PATH));
    probe_ = fs::path(self).replace_filename(L"win32_argv_probe.exe");
    ASSERT_TRUE(fs::exists(probe_)) << probe_.string();
    output_ = fs::temp_directory_path() /
              (L"qlm-argv-" + std::to_wstring(GetCurrentProcessId()) + L".txt");
    fs::remove(output_);
    ASSERT_TRUE(
        SetEnvironmentVariableW(L"QLM_ARGV_PROBE_OUTPUT", output_.c_str()));
  }
  void TearDown() override {
    SetEnvironmentVariableW(L"QLM_ARGV_PROBE_OUTPUT", nullptr);
    fs::remove(output_);
  }

  // What the probe wrote, once it has; empty when it never did.
  std::string ProbeReport() const {
    const auto deadline = std::chrono::steady_clock::now() + kPatience;
    while (!fs::exists(output_)) {
      if (std::chrono::steady_clock::now() > deadline) return {};
      std::this_thread::sleep_for(20ms);
    }
    std::ifstream file(output_, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), {}};
  }

  fs::path probe_;
  fs::path output_;
};

TEST_F(NotepadFileOpeningTest, StartsTheProgramWithThePathAsOneArgument) {
  // Blanks, shell characters, quotes, a letter outside ASCII and a trailing
  // backslash: each must reach the program as it is.
  const std::string path =
      "C:\\My Games\\R&D ^caret %PATH% \"q\" J\xC3\xBCrgen\\QLM.ini\\";
  NotepadFileOpening opening(probe_.wstring());
  int calls = 0;
  bool opened = false;
  opening.Open(path, [&](bool result) {
    ++calls;
    opened = result;
  });
  EXPECT_EQ(calls, 1);
  EXPECT_TRUE(opened);
  EXPECT_EQ(ProbeReport(), "2\n" + path);
}

TEST_F(NotepadFileOpeningTest, TellsOfAProgramThatCannotStart) {
  NotepadFileOpening opening((probe_.parent_path() / L"no-such.exe").wstring());
  int calls = 0;
  bool opened = true;
  opening.Open("C:\\QLM.ini", [&](bool result) {
    ++calls;
    opened = result;
  });
  EXPECT_EQ(calls, 1);
  EXPECT_FALSE(opened);
}

TEST_F(NotepadFileOpeningTest, StartsNothingForAPathThatIsNoUtf8) {
  NotepadFileOpening opening(probe_.wstring());
  int calls = 0;
  bool opened = true;
  opening.Open("C:\\Q\xFF.ini", [&](bool result) {
    ++calls;
    opened = result;
  });
  EXPECT_EQ(calls, 1);
  EXPECT_FALSE(opened);
}

}  // namespace
}  // namespace qlm
