// The program itself, run as a player runs it from a shell without any
// display: the settings commands change the file exactly as the window's
// save does for the same values, and answer with the documented output and
// exit statuses.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "launcher/settings_commands_test_support.h"
#include "settings/path_text.h"
#include "settings/settings_test_support.h"

extern char** environ;

namespace qlm {
namespace {

using settings_test::ReadWholeFile;
using settings_test::WriteWholeFile;

class SettingsCommandsProcessTest
    : public settings_commands_test::SettingsCommandsFolderTest {
 protected:
  // Runs the program with `arguments`, without a display, its output into
  // files of the test's folder.
  CommandOutcome RunCommands(
      const std::vector<std::string>& arguments) override {
    const std::string out_path = ProgramOutputPath();
    const std::string err_path = ProgramErrorPath();
    std::vector<char*> argv;
    std::string program = QLM_LAUNCHER_PROGRAM;
    argv.push_back(program.data());
    std::vector<std::string> copies = arguments;
    for (std::string& argument : copies) argv.push_back(argument.data());
    argv.push_back(nullptr);
    std::vector<std::string> environment;
    for (char** entry = environ; *entry != nullptr; ++entry) {
      const std::string_view text = *entry;
      if (!text.starts_with("DISPLAY=") && !text.starts_with("WAYLAND_")) {
        environment.emplace_back(text);
      }
    }
    std::vector<char*> envp;
    for (std::string& entry : environment) envp.push_back(entry.data());
    envp.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, out_path.c_str(),
                                     O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_addopen(&actions, 2, err_path.c_str(),
                                     O_WRONLY | O_CREAT | O_TRUNC, 0600);
    pid_t child = 0;
    const int spawned = posix_spawn(&child, program.c_str(), &actions, nullptr,
                                    argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    const CommandOutcome no_answer{-1, {}, {}};
    if (spawned != 0) {
      ADD_FAILURE() << "cannot start " << program;
      return no_answer;
    }
    int status = 0;
    if (waitpid(child, &status, 0) != child || !WIFEXITED(status)) {
      ADD_FAILURE() << "the program did not exit normally";
      return no_answer;
    }
    return ProgramAnswer(WEXITSTATUS(status));
  }
};

TEST_F(SettingsCommandsProcessTest, SavesWhatTheWindowSavesForTheSameValues) {
  ExpectEveryScenarioSavesAsTheWindowDoes();
}

TEST_F(SettingsCommandsProcessTest, AnswersWithItsOutputAndExitStatuses) {
  ExpectAnswersAsDocumented();

  // The text of a UTF-16 file comes out whole, NUL bytes and all.
  const std::string unicode = JoinPath(root(), "unicode.ini");
  WriteWholeFile(unicode, std::string("\xFF\xFE[\0V\0]\0\r\0\n\0", 12));
  const CommandOutcome dry_unicode = RunCommands(
      {"--settings-file", unicode, "--dry-run", "set", "fullscreen", "on"});
  EXPECT_EQ(dry_unicode.exit_status, 0) << dry_unicode.err;
  EXPECT_EQ(RunCommands({"--settings-file", unicode, "set", "fullscreen", "on"})
                .exit_status,
            0);
  EXPECT_EQ(dry_unicode.out, ReadWholeFile(unicode));
  EXPECT_GT(dry_unicode.out.size(), 200u);
}

}  // namespace
}  // namespace qlm
