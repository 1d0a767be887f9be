// The launcher's own splitting of its command line against the system's
// CommandLineToArgvW, on command lines with quotes, backslashes and blanks
// in every arrangement that changes the outcome; and the --settings-file
// option read from the arguments.
#include "win32/command_line.h"

#include <gtest/gtest.h>
#include <windows.h>
// After windows.h, whose types it uses.
#include <shellapi.h>

#include <string>
#include <vector>

namespace qlm {
namespace {

std::vector<std::wstring> SystemSplit(const std::wstring& command_line) {
  int count = 0;
  LPWSTR* arguments = CommandLineToArgvW(command_line.c_str(), &count);
  std::vector<std::wstring> split;
  if (arguments == nullptr) return split;
  for (int i = 0; i < count; ++i) split.emplace_back(arguments[i]);
  LocalFree(arguments);
  return split;
}

// Each is split both ways; the program's name comes first in all of them.
const wchar_t* const kCommandLines[] = {
    L"launcher.exe",
    L"launcher.exe ",
    L"launcher.exe a",
    L"launcher.exe a b  c\t d \t",
    L"\"C:\\Program Files\\Quillmoor\\launcher.exe\" a",
    L"\"C:\\Program Files\\Quillmoor\\launcher.exe\"a b",
    L"\"C:\\a\\\" b",
    L"\"unclosed name a b",
    L"C:\\dir\\launcher.exe\\ a",
    L"launcher\t--settings-file x",
    L"x \"\"",
    L"x \"\" \"\"",
    L"x \"a b\" c",
    L"x a\" \"b",
    L"x \"a\"b\"c d\"",
    L"x \"unclosed quote",
    L"x \"unclosed quote with backslash\\",
    L"x a\\b",
    L"x a\\\\b",
    L"x a\\\\\\b c\\",
    L"x a\\\"b",
    L"x a\\\\\"b c\"",
    L"x a\\\\\\\"b",
    L"x a\\\\\\\\\"b c\" d",
    L"x \"C:\\Some Folder\\\\\" next",
    L"x \"C:\\Some Folder\\\" still the same",
    L"x \"a\"\"b\" c",
    L"x \"a\"\"\"b c",
    L"x \"a\"\"\"\"b c",
    L"x \"\"\"",
    L"x \"\"\"\"",
    L"x \"\"\"\"\"",
    L"x \"\"\"\"\"\"",
    L"x a\"\"b c",
    L"x a\"\"\"b c",
    L"x \"a\\\"\"b c",
    L"x \"a\"\\\"b c",
    L"x \"a\"\\\\\"b c\" d",
    L"x \\\"\"a b\"",
    L"x \\\\",
    L"x \\\\\"",
    L"x \\\"",
    L"x \"\\\\\"",
    L"x \"\"a",
    L"x a\"\"",
    L"x \"a\"\t\"b\"",
    L"x --settings-file \"C:\\Users\\Ann Lee\\QLM.ini\"",
    L"x \"--settings-file=C:\\Users\\Ann Lee\\QLM.ini\"",
    L"x --settings-file=\"C:\\with \\\"quote\\\".ini\"",
    L"x \xE9t\xE9 \x65E5\x672C",
};

TEST(SplitCommandLineTest, SplitsAsTheSystemDoes) {
  for (const wchar_t* command_line : kCommandLines) {
    EXPECT_EQ(SplitCommandLine(command_line), SystemSplit(command_line))
        << "command line: "
        << testing::PrintToString(std::wstring(command_line));
  }
}

TEST(SplitCommandLineTest, SplitsSomeKnownLinesSo) {
  using Arguments = std::vector<std::wstring>;
  EXPECT_EQ(SplitCommandLine(L"\"C:\\A B\\l.exe\" --settings-file "
                             L"\"C:\\Ann Lee\\QLM.ini\""),
            (Arguments{L"C:\\A B\\l.exe", L"--settings-file",
                       L"C:\\Ann Lee\\QLM.ini"}));
  EXPECT_EQ(SplitCommandLine(L"l a\\\\\\\"b \"c\\\\\" \"\""),
            (Arguments{L"l", L"a\\\"b", L"c\\", L""}));
  // The quote after a closing one is kept, and the next one opens again.
  EXPECT_EQ(SplitCommandLine(L"l \"a\"\"b\" c"), (Arguments{L"l", L"a\"b c"}));
  EXPECT_TRUE(SplitCommandLine(L"").empty());
}

TEST(SplitCommandLineTest, SplitsTheProgramsOwnCommandLineAsTheSystemDoes) {
  EXPECT_EQ(SplitCommandLine(GetCommandLineW()),
            SystemSplit(GetCommandLineW()));
}

TEST(SettingsFileOptionTest, TakesTheNextArgumentOrTheValueAfterTheSign) {
  EXPECT_EQ(SettingsFileOption({L"l", L"--settings-file", L"C:\\a b.ini"}),
            L"C:\\a b.ini");
  EXPECT_EQ(SettingsFileOption({L"l", L"-v", L"--settings-file=C:\\x.ini"}),
            L"C:\\x.ini");
  // The first one given counts.
  EXPECT_EQ(SettingsFileOption(
                {L"l", L"--settings-file=one", L"--settings-file", L"two"}),
            L"one");
}

TEST(SettingsFileOptionTest, IsEmptyWithoutTheOption) {
  EXPECT_EQ(SettingsFileOption({}), L"");
  EXPECT_EQ(SettingsFileOption({L"--settings-file=program-name"}), L"");
  EXPECT_EQ(SettingsFileOption({L"l", L"--settings-file"}), L"");
  EXPECT_EQ(SettingsFileOption({L"l", L"--settings-files=x"}), L"");
  EXPECT_EQ(SettingsFileOption({L"l", L"--settings-file="}), L"");
}

TEST(SettingsFileOptionTest, TwoDashesEndTheOptions) {
  EXPECT_EQ(SettingsFileOption({L"l", L"--", L"--settings-file", L"x.ini"}),
            L"");
  EXPECT_EQ(SettingsFileOption({L"l", L"--", L"--settings-file=x.ini"}), L"");
  EXPECT_EQ(SettingsFileOption({L"l", L"--settings-file", L"x.ini", L"--"}),
            L"x.ini");
  // The file of the option may itself be named "--".
  EXPECT_EQ(SettingsFileOption({L"l", L"--settings-file", L"--"}), L"--");
}

}  // namespace
}  // namespace qlm
