// The Windows program itself, started as a console or a script starts it,
// with its output going to files: the settings commands change the file
// exactly as the window's save does for the same values, and answer with
// the same output and exit statuses as on Linux.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <windows.h>

#include <functional>
#include <string>
#include <vector>

#include "launcher/fake_launcher_view.h"
#include "launcher/launcher.h"
#include "platform/win32_wide_text.h"
#include "settings/path_text.h"
#include "settings/settings_test_support.h"

namespace qlm {
namespace {

using settings_test::ReadWholeFile;
using settings_test::WriteWholeFile;
using ::testing::HasSubstr;
using ::testing::StartsWith;

struct ProgramRun {
  DWORD exit_status = 0xFFFFFFFF;
  std::string out;
  std::string err;
};

// `argument` as the system's splitting reads it back whole: in quotes, with
// the backslashes before a quote doubled and the quote escaped.
std::wstring Quoted(std::wstring_view argument) {
  std::wstring quoted = L"\"";
  std::size_t backslashes = 0;
  for (const wchar_t character : argument) {
    if (character == L'\\') {
      ++backslashes;
      continue;
    }
    if (character == L'"') {
      quoted.append(backslashes * 2 + 1, L'\\');
    } else {
      quoted.append(backslashes, L'\\');
    }
    backslashes = 0;
    quoted += character;
  }
  quoted.append(backslashes * 2, L'\\');
  return quoted + L"\"";
}

HANDLE InheritableFile(const std::string& path) {
  SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
  return CreateFileW(Widen(path).c_str(), GENERIC_WRITE, FILE_SHARE_READ,
                     &inherit, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
}

class SettingsCommandsProgramTest : public settings_test::SettingsFolderTest {
 protected:
  // Runs the program with `arguments`, its standard output and error into
  // files of the test's folder, and waits for it.
  ProgramRun Launch(const std::vector<std::string>& arguments) {
    const std::string out_path = JoinPath(root(), "out.txt");
    const std::string err_path = JoinPath(root(), "err.txt");
    std::wstring command_line = Quoted(Widen(QLM_LAUNCHER_PROGRAM));
    for (const std::string& argument : arguments) {
      command_line += L" " + Quoted(Widen(argument));
    }
    ProgramRun run;
    const HANDLE out = InheritableFile(out_path);
    const HANDLE err = InheritableFile(err_path);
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
      return run;
    }
    EXPECT_EQ(WaitForSingleObject(process.hProcess, 60000), WAIT_OBJECT_0);
    GetExitCodeProcess(process.hProcess, &run.exit_status);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    run.out = ReadWholeFile(out_path);
    run.err = ReadWholeFile(err_path);
    return run;
  }

  // What the window's save writes after `act` on its controls, started on
  // the files as they are now.
  static std::string WindowSave(
      const std::function<void(Launcher&, FakeLauncherView&)>& act,
      const std::string& saved_path) {
    EventLog log;
    FakeLauncherView view(log);
    FakeLauncherServices services(log);
    LauncherOptions options;
    options.application_title = "quillmoor-launcher";
    Launcher launcher(view, services.services(), options);
    view.set_launcher(&launcher);
    launcher.Start();
    act(launcher, view);
    launcher.OnSave();
    EXPECT_EQ(view.boxes().back().text, "Save options successfully!");
    return ReadWholeFile(saved_path);
  }
};

// Every kind of value, first into a new file and then into a player's file
// with lines of its own.
TEST_F(SettingsCommandsProgramTest, SavesWhatTheWindowSavesForTheSameValues) {
  MakeFolder(Folder2());
  const ProgramRun first =
      Launch({"set",        "video-mode", "1920x1080", "set",
              "fullscreen", "on",         "set",       "pause-in-background",
              "on",         "set",        "language",  "Deutsch",
              "bind",       "keyboard",   "Left",      "a",
              "bind",       "keyboard",   "Chat",      "Num 5",
              "bind",       "controller", "Pause",     "20",
              "bind",       "controller", "Select",    "4"});
  EXPECT_EQ(first.exit_status, 0u) << first.err;
  EXPECT_EQ(first.out, "Saved " + File2() + "\n");
  EXPECT_EQ(first.err, "");
  const std::string by_program = ReadWholeFile(File2());
  ASSERT_TRUE(DeleteFileW(Widen(File2()).c_str()));
  EXPECT_EQ(by_program, WindowSave(
                            [](Launcher&, FakeLauncherView& view) {
                              view.SetVideoMode("1920x1080 @ 60Hz");
                              view.SetFullscreen(true);
                              view.SetPauseInBackground(true);
                              view.SetLanguage("Deutsch");
                              view.SetKeyName(0, "A");
                              view.SetKeycode(0, "97");
                              view.SetKeyName(7, "Num 5");
                              view.SetKeycode(7, "1073741917");
                              view.SetButtonNumber(10, "20");
                              view.SetButtonNumber(4, "4");
                            },
                            File2()));

  const std::string players_file =
      "[Video]\nWindowWidth=1024\nWindowHeight=768\n[Keyboard]\nMap=abc\n"
      "[Mods]\nkeep = this\n[Language]\n5\n";
  WriteWholeFile(File2(), players_file);
  const ProgramRun second =
      Launch({"reset", "keyboard", "bind", "keyboard", "Map", "f1", "set",
              "fullscreen", "off", "reset", "controller", "bind", "controller",
              "Up", "0", "set", "language", "english"});
  EXPECT_EQ(second.exit_status, 0u) << second.err;
  const std::string second_by_program = ReadWholeFile(File2());
  WriteWholeFile(File2(), players_file);
  EXPECT_EQ(second_by_program,
            WindowSave(
                [](Launcher& launcher, FakeLauncherView& view) {
                  launcher.OnResetKeyboard();
                  view.SetKeyName(9, "F1");
                  view.SetKeycode(9, "1073741882");
                  view.SetFullscreen(false);
                  launcher.OnResetController();
                  view.SetButtonNumber(2, "0");
                  view.SetLanguage("English");
                },
                File2()));
}

TEST_F(SettingsCommandsProgramTest, AnswersWithItsOutputAndExitStatuses) {
  MakeFolder(Folder1());
  WriteWholeFile(File1(), "[Video]\r\nFullscreen=1\r\n");

  const ProgramRun show = Launch({"show"});
  EXPECT_EQ(show.exit_status, 0u) << show.err;
  EXPECT_THAT(show.out, StartsWith("file: " + File1() +
                                   "\nvideo-mode: 800x600 @ 60Hz\n"
                                   "fullscreen: on\n"));
  const ProgramRun json = Launch({"show", "--json"});
  EXPECT_EQ(json.exit_status, 0u) << json.err;
  EXPECT_THAT(json.out, HasSubstr("\"fullscreen\": true,\n"));

  const ProgramRun dry = Launch({"--dry-run", "set", "fullscreen", "off"});
  EXPECT_EQ(dry.exit_status, 0u) << dry.err;
  EXPECT_THAT(dry.out, HasSubstr("Fullscreen = 0\r\n"));
  EXPECT_EQ(ReadWholeFile(File1()), "[Video]\r\nFullscreen=1\r\n");

  const ProgramRun wrong = Launch({"set", "fullscreen", "perhaps"});
  EXPECT_EQ(wrong.exit_status, 2u);
  EXPECT_EQ(wrong.err,
            "quillmoor-launcher: 'fullscreen' takes on or off, not "
            "'perhaps'\n");
  EXPECT_EQ(wrong.out, "");

  const ProgramRun list = Launch({"--list-settings-files"});
  EXPECT_EQ(list.exit_status, 0u) << list.err;
  EXPECT_THAT(list.out, HasSubstr("* found  " + File1() + "\n"));

  const ProgramRun help = Launch({"--help"});
  EXPECT_EQ(help.exit_status, 0u);
  EXPECT_THAT(help.out, HasSubstr("bind keyboard ACTION KEY"));

  // A read-only file is refused by the save, as in the window.
  ASSERT_TRUE(
      SetFileAttributesW(Widen(File1()).c_str(), FILE_ATTRIBUTE_READONLY));
  const ProgramRun refused = Launch({"set", "fullscreen", "off"});
  SetFileAttributesW(Widen(File1()).c_str(), FILE_ATTRIBUTE_NORMAL);
  EXPECT_EQ(refused.exit_status, 1u);
  EXPECT_EQ(refused.err,
            "quillmoor-launcher: Unable to write to " + File1() + "\n");
  EXPECT_EQ(ReadWholeFile(File1()), "[Video]\r\nFullscreen=1\r\n");
}

}  // namespace
}  // namespace qlm
