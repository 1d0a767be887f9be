// The Windows program itself, started as a console or a script starts it,
// with its output going to files: the settings commands change the file
// exactly as the window's save does for the same values, and answer with
// the same output and exit statuses as on Linux.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <windows.h>

#include <string>
#include <vector>

#include "launcher/settings_commands_test_support.h"
#include "platform/win32/win32_file_opener.h"
#include "platform/win32/win32_wide_text.h"
#include "settings/file_system.h"
#include "settings/path_text.h"
#include "settings/settings_test_support.h"

namespace qlm {
namespace {

using settings_test::ReadWholeFile;
using settings_test::WriteWholeFile;
using ::testing::HasSubstr;

HANDLE InheritableFile(const std::string& path) {
  SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
  return CreateFileW(Widen(path).c_str(), GENERIC_WRITE, FILE_SHARE_READ,
                     &inherit, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
}

class SettingsCommandsProgramTest
    : public settings_commands_test::SettingsCommandsFolderTest {
 protected:
  // Runs the program with `arguments`, its standard output and error into
  // files of the test's folder, and waits for it.
  CommandOutcome RunCommands(
      const std::vector<std::string>& arguments) override {
    std::wstring command_line =
        QuoteCommandLineArgument(Widen(QLM_LAUNCHER_PROGRAM));
    for (const std::string& argument : arguments) {
      command_line += L" " + QuoteCommandLineArgument(Widen(argument));
    }
    const HANDLE out = InheritableFile(ProgramOutputPath());
    const HANDLE err = InheritableFile(ProgramErrorPath());
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = nullptr;
    startup.hStdOutput = out;
    startup.hStdError = err;
    PROCESS_INFORMATION process{};
    const bool started =
        out != INVALID_HANDLE_VALUE && err != INVALID_HANDLE_VALUE &&
        CreateProcessW(nullptr, command_line.data(), nullptr, nullptr, TRUE, 0,
                       nullptr, nullptr, &startup, &process);
    if (out != INVALID_HANDLE_VALUE) CloseHandle(out);
    if (err != INVALID_HANDLE_VALUE) CloseHandle(err);
    if (!started) {
      ADD_FAILURE() << "cannot start " << QLM_LAUNCHER_PROGRAM;
      return {-1, "", ""};
    }
    EXPECT_EQ(WaitForSingleObject(process.hProcess, 60000), WAIT_OBJECT_0);
    DWORD exit_code = 0;
    const int exit_status = GetExitCodeProcess(process.hProcess, &exit_code)
                                ? static_cast<int>(exit_code)
                                : -1;
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    return ProgramAnswer(exit_status);
  }
};

TEST_F(SettingsCommandsProgramTest, SavesWhatTheWindowSavesForTheSameValues) {
  ExpectEveryScenarioSavesAsTheWindowDoes();
}

TEST_F(SettingsCommandsProgramTest, AnswersWithItsOutputAndExitStatuses) {
  ExpectAnswersAsDocumented();

  const CommandOutcome list = RunCommands({"--list-settings-files"});
  EXPECT_EQ(list.exit_status, 0) << list.err;
  EXPECT_THAT(list.out, HasSubstr("* found  " + File1() + "  (modified "));
}

// A second launcher clears the stale temporary files beside the settings
// file before it saves. The one of a save still running (here this
// process's, written and closed but not yet renamed) it must leave, or that
// save would fail although nothing is wrong.
TEST_F(SettingsCommandsProgramTest, LeavesTheTemporaryFileOfARunningSave) {
  MakeFolder(Folder1());
  WriteWholeFile(File1(), "[Video]\r\nFullscreen=0\r\n");
  const std::string running = JoinPath(Folder1(), ".QLM.ini.tmp-Run123");
  const std::string stale = JoinPath(Folder1(), ".QLM.ini.tmp-Old456");
  WriteWholeFile(stale, "what a killed save left");
  const std::vector<std::string> save = {"--settings-file", File1(), "set",
                                         "fullscreen", "on"};
  {
    files::OpenFile temporary;
    ASSERT_FALSE(temporary.CreateNew(running));
    ASSERT_FALSE(temporary.WriteAll("half a save"));
    ASSERT_FALSE(temporary.Close());
    const CommandOutcome saved = RunCommands(save);
    EXPECT_EQ(saved.exit_status, 0) << saved.err;
    EXPECT_THAT(ReadWholeFile(File1()), HasSubstr("Fullscreen = 1"));
    EXPECT_EQ(ReadWholeFile(running), "half a save");
    EXPECT_EQ(files::StatusOf(stale).error,
              std::errc::no_such_file_or_directory);
  }
  // Once the save that made it is gone, it is a stale one like any other.
  const CommandOutcome saved = RunCommands(save);
  EXPECT_EQ(saved.exit_status, 0) << saved.err;
  EXPECT_EQ(files::StatusOf(running).error,
            std::errc::no_such_file_or_directory);
}

}  // namespace
}  // namespace qlm
