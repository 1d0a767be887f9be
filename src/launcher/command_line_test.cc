/*
 * Checks the launcher's command line at two levels: how ParseCommandLine reads the arguments, and
 * what DecideStart then answers in exit status, file and texts. The parser runs over a table whose
 * action, file and error text must match exactly, and the help text is compared with the README
 * when the build names that file. The DecideStart tests are built off Windows and go through
 * Decide, which puts a program name before the arguments. They run with a made-up home, where the
 * files and folders put in place beforehand decide the outcome. The listing tests share a fixture
 * that fixes the time zone and builds the expected lines from the same path helpers that place the
 * files.
 */
#include "launcher/command_line.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "settings/settings_test_support.h"

#ifndef _WIN32
#include "platform/wine_prefixes/fake_home_test_support.h"
#endif

namespace qlm {
namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;
using ::testing::StartsWith;

TEST(CommandLineTest, AcceptsTheWindowsFormsAndTheLoneOptions) {
  // Has no line end, unlike its namesake in the DecideStart test: the parser's error is the bare
  // message, and DecideStart puts "quillmoor-launcher: " before it and a newline after it.
  const std::string see_help = "; see 'quillmoor-launcher --help'";
  struct Case {
    std::vector<std::string_view> arguments;
    CommandAction action;
    // Compared for usage errors too, where the table expects it empty even if a file was read
    // first: "--settings-file a b" gives "", not "a".
    std::string settings_file;
    std::string error;
  };
  using A = CommandAction;
  // The argument after --settings-file is taken as the file whatever it looks like, so "--help"
  // and "--" become file names there. In the form with "=", the value starts after the first one:
  // "--settings-file=a=b" names "a=b". An empty value counts as missing in both forms.
  const Case cases[] = {
      {{}, A::kStartWindow, "", ""},
      {{"--settings-file", "/a/QLM.ini"}, A::kStartWindow, "/a/QLM.ini", ""},
      {{"--settings-file", "-odd name"}, A::kStartWindow, "-odd name", ""},
      {{"--settings-file", "--help"}, A::kStartWindow, "--help", ""},
      {{"--settings-file=rel/QLM.ini"}, A::kStartWindow, "rel/QLM.ini", ""},
      {{"--settings-file=a=b"}, A::kStartWindow, "a=b", ""},
      {{"--list-settings-files"}, A::kListSettingsFiles, "", ""},
      {{"--help"}, A::kHelp, "", ""},
      {{"-h"}, A::kHelp, "", ""},
      {{"--version"}, A::kVersion, "", ""},
      {{"--settings-file"},
       A::kUsageError,
       "",
       "option '--settings-file' needs a file"},
      {{"--settings-file", ""},
       A::kUsageError,
       "",
       "option '--settings-file' needs a file"},
      {{"--settings-file="},
       A::kUsageError,
       "",
       "option '--settings-file' needs a file"},
      {{"--settings-file", "a", "b"},
       A::kUsageError,
       "",
       "unknown command 'b'; accepted: show, set, bind, reset; see "
       "'quillmoor-launcher --help'"},
      {{"--settings-file", "a", "--settings-file=b"},
       A::kUsageError,
       "",
       "option '--settings-file' is given twice"},
      {{"--settings-file", "a", "--help"},
       A::kUsageError,
       "",
       "option '--help' stands alone, without other arguments"},
      {{"--help", "--version"},
       A::kUsageError,
       "",
       "unexpected argument '--version'"},
      {{"--list-settings-files", "x"},
       A::kUsageError,
       "",
       "unexpected argument 'x'"},
      {{"--settings"},
       A::kUsageError,
       "",
       "unknown option '--settings'" + see_help},
      {{"--settings-files=x"},
       A::kUsageError,
       "",
       "unknown option '--settings-files=x'" + see_help},
      {{"--HELP"}, A::kUsageError, "", "unknown option '--HELP'" + see_help},
      {{"-display", ":1"},
       A::kUsageError,
       "",
       "unknown option '-display'" + see_help},
      {{"-"}, A::kUsageError, "", "unknown option '-'" + see_help},
      {{"QLM.ini"},
       A::kUsageError,
       "",
       "unknown command 'QLM.ini'; accepted: show, set, bind, reset" +
           see_help},
      {{""},
       A::kUsageError,
       "",
       "unknown command ''; accepted: show, set, bind, reset" + see_help},
      // "--" ends the options: what follows it is read as commands.
      {{"--"}, A::kStartWindow, "", ""},
      {{"--settings-file", "a", "--"}, A::kStartWindow, "a", ""},
      {{"--settings-file", "--"}, A::kStartWindow, "--", ""},
      {{"--", "--help"},
       A::kUsageError,
       "",
       "unknown command '--help'; accepted: show, set, bind, reset" + see_help},
      {{"--", "--settings-file", "a"},
       A::kUsageError,
       "",
       "unknown command '--settings-file'; accepted: show, set, bind, reset" +
           see_help},
      {{"--", "--"},
       A::kUsageError,
       "",
       "unknown command '--'; accepted: show, set, bind, reset" + see_help},
  };
  for (const Case& c : cases) {
    std::string trace;
    for (std::string_view argument : c.arguments) {
      // The brackets keep empty arguments visible in a failure: "--settings-file" followed by ""
      // is traced as "[--settings-file][]", while the option alone is "[--settings-file]".
      trace += "[" + std::string(argument) + "]";
    }
    SCOPED_TRACE(trace);
    const CommandLine command = ParseCommandLine(c.arguments);
    EXPECT_EQ(command.action, c.action);
    EXPECT_EQ(command.settings.settings_file, c.settings_file);
    EXPECT_EQ(command.error, c.error);
  }
}

#ifdef QLM_README_FILE
// The commands and examples of --help stand in the README as they are.
TEST(CommandLineTest, HelpListsTheCommandsAndExamplesOfTheReadme) {
  const std::string readme =
      settings_test::ReadWholeFile(std::string(QLM_README_FILE));
  const std::string help(HelpText());
  const std::size_t begin = help.find("Commands (");
  const std::size_t end = help.find("\n\nOptions:");
  // These must stop the test rather than just record a failure, because substr throws when it is
  // given npos as its start.
  ASSERT_NE(begin, std::string::npos);
  ASSERT_NE(end, std::string::npos);
  // The + 1 keeps the first of the two newlines before "Options:", so the block ends its own last
  // line and the README's closing fence can follow directly.
  const std::string block = help.substr(begin, end - begin + 1);
  EXPECT_THAT(readme, HasSubstr("```\n" + block + "```\n"));
  // An example of every command.
  const std::string examples = block.substr(block.find("Examples:"));
  // The spaces and the newline are part of the match. " show\n" needs an example where the line
  // ends after the verb, so " show --json" cannot stand in for it.
  for (const char* verb :
       {" show\n", " show --json", " set video-mode ", " set fullscreen ",
        " set pause-in-background ", " set language ", " bind keyboard ",
        " bind controller ", " reset "}) {
    EXPECT_THAT(examples, HasSubstr(verb)) << "no example of" << verb;
  }
}
#endif

#ifndef _WIN32
// Where the settings file is looked for on Linux: in a made-up home's Wine
// prefixes.
using settings_test::FakeHome;

// Runs DecideStart on `arguments` after a program name.
StartDecision Decide(std::vector<const char*> arguments) {
  // DecideStart expects argv to begin with the program's name, and argc has to count it. No null
  // pointer ends this array, so argc alone tells where it stops.
  arguments.insert(arguments.begin(), "/usr/bin/quillmoor-launcher");
  return DecideStart(static_cast<int>(arguments.size()), arguments.data());
}

TEST(CommandLineTest, AnswersWithoutAWindowOrStartsOne) {
  FakeHome home;
  const std::string folder = home.MakeFolder(home.root() + "/mine");
  // The folder is made but the file is not. A named file that does not exist yet is accepted as
  // long as its folder does, in contrast to the /nowhere case below.
  const std::string named = folder + "/QLM.ini";
  const std::string see_help = "; see 'quillmoor-launcher --help'\n";
  struct Case {
    // Plain pointers, some of them into `named` and `folder`, so those strings must stay alive and
    // unchanged while the table is in use.
    std::vector<const char*> arguments;
    // Empty when the window is to start, which is a different answer from status 0, where the
    // program ends successfully.
    std::optional<int> exit_status;
    std::string settings_file, out, err;
  };
  const Case cases[] = {
      {{}, std::nullopt, "", "", ""},
      {{"--settings-file", named.c_str()}, std::nullopt, named, "", ""},
      {{"--version"},
       0,
       "",
       "quillmoor-launcher " QLM_PROJECT_VERSION "\n",
       ""},
      {{"--bogus"},
       2,
       "",
       "",
       "quillmoor-launcher: unknown option '--bogus'" + see_help},
      {{"--settings-file"},
       2,
       "",
       "",
       "quillmoor-launcher: option '--settings-file' needs a file\n"},
      {{"--settings-file", "/nowhere/at/all/QLM.ini"},
       1,
       "",
       "",
       "quillmoor-launcher: Cannot use /nowhere/at/all/QLM.ini: the folder "
       "/nowhere/at/all does not exist\n"},
      {{"--settings-file", folder.c_str()},
       1,
       "",
       "",
       "quillmoor-launcher: Cannot use " + folder + ": it is a folder\n"},
  };
  for (const Case& c : cases) {
    // The check for an empty list comes first because the first case has no arguments[0] to read.
    SCOPED_TRACE(c.arguments.empty() ? "no argument" : c.arguments[0]);
    const StartDecision outcome = Decide(c.arguments);
    EXPECT_EQ(outcome.exit_status, c.exit_status);
    EXPECT_EQ(outcome.settings_file, c.settings_file);
    EXPECT_EQ(outcome.out, c.out);
    EXPECT_EQ(outcome.err, c.err);
  }

  const StartDecision help = Decide({"--help"});
  EXPECT_EQ(help.exit_status, 0);
  EXPECT_THAT(help.out,
              StartsWith("Usage: quillmoor-launcher [--settings-file FILE]\n"));
  // Looks for pieces of the text, so the wording around them may change without breaking this
  // test.
  for (const char* option :
       {"--settings-file FILE", "--list-settings-files", "--help", "--version",
        "--dry-run", "show --json", "set video-mode", "set fullscreen",
        "set pause-in-background", "set language", "bind keyboard",
        "bind controller", "reset keyboard|controller"}) {
    EXPECT_THAT(help.out, HasSubstr(option));
  }
  EXPECT_EQ(help.err, "");
}

// What --list-settings-files prints for a player's home, with times in UTC.
class ListSettingsFilesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const char* tz = std::getenv("TZ");
    // Copied into a string before setenv runs, since changing the variable may invalidate the
    // pointer getenv returned.
    if (tz != nullptr) saved_tz_ = tz;
    setenv("TZ", "UTC", 1);
    // Makes the C library take up the new zone now; not every local time function rereads TZ by
    // itself.
    tzset();
  }
  void TearDown() override {
    // An unset TZ and an empty one mean different zones, so a variable that was not set is removed
    // again rather than set to "".
    if (saved_tz_) {
      setenv("TZ", saved_tz_->c_str(), 1);
    } else {
      unsetenv("TZ");
    }
    tzset();
  }

  std::string List() {
    const StartDecision outcome = Decide({"--list-settings-files"});
    // EXPECT rather than ASSERT, because a fatal assertion cannot be used in a function that
    // returns a value. The text is handed back even after a failure, so the caller's comparison
    // still shows it.
    EXPECT_EQ(outcome.exit_status, 0);
    EXPECT_EQ(outcome.err, "");
    return outcome.out;
  }
  // One line: the mark, and when the file was modified if it is there.
  static std::string Line(char mark, const std::string& file,
                          std::string_view modified = {}) {
    // No time stands for a file that is not there. "absent" takes one space after it and "found"
    // two, so the paths line up in one column.
    if (modified.empty())
      return std::string(1, mark) + " absent " + file + "\n";
    return std::string(1, mark) + " found  " + file + "  (modified " +
           std::string(modified) + ")\n";
  }
  // The lines for one prefix where neither file is.
  static std::string Absent(const std::string& prefix, std::string_view user) {
    // The ProgramData file comes before the LocalAppData one in each prefix. Both lines get a
    // blank mark, so a prefix that holds the marked file has to be written out with Line.
    return Line(' ', FakeHome::ProgramDataFile(prefix)) +
           Line(' ', FakeHome::LocalAppDataFile(prefix, user));
  }

  std::optional<std::string> saved_tz_;
  // Must stay declared before p_, whose initializer calls it: members are initialized in the order
  // of their declaration.
  FakeHome home_;
  const FakeHome::Prefixes p_ = home_.MakeOneOfEach();
};

TEST_F(ListSettingsFilesTest, MarksTheFileTheLauncherUsesAndShowsTimes) {
  // A game folder of Steam's without a prefix in it is none to list.
  home_.MakeFolder(home_.Home(".local/share/Steam/steamapps/compatdata/1"));
  // The last argument is the modification time in seconds since 1970, so 100 is listed as
  // 00:01:40, 200 as 00:03:20 and 300 as 00:05:00. The newest file is in the Lutris prefix,
  // neither first nor last in the list, so picking by position would mark the wrong line.
  home_.PutSettingsFile(FakeHome::LocalAppDataFile(p_.steam, "steamuser"), 100);
  home_.PutSettingsFile(FakeHome::ProgramDataFile(p_.lutris), 300);
  home_.PutSettingsFile(FakeHome::LocalAppDataFile(p_.wine, "player"), 200);
  EXPECT_EQ(List(),
            "Where QLM.ini is looked for, in order:\n" +
                Line(' ', FakeHome::ProgramDataFile(p_.steam)) +
                Line(' ', FakeHome::LocalAppDataFile(p_.steam, "steamuser"),
                     "1970-01-01 00:01:40") +
                Absent(p_.second_library, "steamuser") +
                Absent(p_.flatpak_steam, "steamuser") +
                Line('*', FakeHome::ProgramDataFile(p_.lutris),
                     "1970-01-01 00:05:00") +
                Line(' ', FakeHome::LocalAppDataFile(p_.lutris, "player")) +
                Absent(p_.heroic, "steamuser") + Absent(p_.bottle, "player") +
                Line(' ', FakeHome::ProgramDataFile(p_.wine)) +
                Line(' ', FakeHome::LocalAppDataFile(p_.wine, "player"),
                     "1970-01-01 00:03:20") +
                "* the file the launcher uses: of those found, the one "
                "modified last\n");
}

TEST_F(ListSettingsFilesTest, WithoutAFileMarksTheOneTheFirstSaveCreates) {
  const std::string head = "Where QLM.ini is looked for, in order:\n";
  // The prefixes listed between Steam's and Wine's own, which look the same in both halves of the
  // test.
  const std::string others =
      Absent(p_.second_library, "steamuser") +
      Absent(p_.flatpak_steam, "steamuser") + Absent(p_.lutris, "player") +
      Absent(p_.heroic, "steamuser") + Absent(p_.bottle, "player");

  // The game has not run anywhere yet.
  EXPECT_EQ(List(), head + Absent(p_.steam, "steamuser") + others +
                        Absent(p_.wine, "player") +
                        "No settings file found, and the first \"Save "
                        "options\" cannot create one: Quillmoor has not made "
                        "its settings folder in any of these places yet. "
                        "Start Quillmoor once and close it, or name a file "
                        "with --settings-file FILE.\n");

  // The game's storage folder in one Steam prefix: there.
  home_.MakeFolder(fs::path(FakeHome::ProgramDataFile(p_.steam)).parent_path());
  // The same search again after one folder was added: the mark moves to the file in that folder
  // although the file itself is still absent. The listing must therefore look at the disk afresh
  // on each call.
  EXPECT_EQ(List(),
            head + Line('+', FakeHome::ProgramDataFile(p_.steam)) +
                Line(' ', FakeHome::LocalAppDataFile(p_.steam, "steamuser")) +
                others + Absent(p_.wine, "player") +
                "No settings file found. + the file the first \"Save "
                "options\" creates\n");
}

TEST_F(ListSettingsFilesTest, ListsOnlyThePlaceTheEnvironmentNames) {
  // This file would be found and marked in an ordinary search. Its absence from the expected text
  // shows that the two variables replace the search through the prefixes instead of adding to it.
  home_.PutSettingsFile(FakeHome::LocalAppDataFile(p_.steam, "steamuser"), 100);
  const std::string program_data = home_.root() + "/ProgramData";
  const std::string local = home_.root() + "/Local";
  // Just the second of the two places gets its folder, so the + has to skip the ProgramData line,
  // although that one is looked at first.
  home_.MakeFolder(local + "/QLM");
  setenv("ProgramData", program_data.c_str(), 1);
  setenv("LocalAppData", local.c_str(), 1);
  EXPECT_EQ(List(),
            "Where QLM.ini is looked for, in order:\n" +
                Line(' ', program_data + "/Steam/RLD!/604829/storage/QLM.ini") +
                Line('+', local + "/QLM/QLM.ini") +
                "No settings file found. + the file the first \"Save "
                "options\" creates\n");
}

#endif  // _WIN32

}  // namespace
}  // namespace qlm
