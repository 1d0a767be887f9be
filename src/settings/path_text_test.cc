// Splitting and joining paths where the settings file lies, with the
// separators and roots of the system the launcher runs on.
#include "settings/path_text.h"

#include <gtest/gtest.h>

#include <string>

namespace qlm {
namespace {

TEST(PathTextTest, SplitsAtTheLastSeparatorAndKeepsTheRoot) {
  struct Case {
    std::string path;
    std::string folder;
    std::string base_name;
  };
  const Case cases[] = {
      {"/home/player/QLM.ini", "/home/player", "QLM.ini"},
      {"/QLM.ini", "/", "QLM.ini"},
      {"QLM.ini", ".", "QLM.ini"},
      {"mine/QLM.ini", "mine", "QLM.ini"},
#ifdef _WIN32
      {"C:\\Users\\player\\QLM.ini", "C:\\Users\\player", "QLM.ini"},
      // As the environment names a folder and the library goes on below it.
      {"C:\\ProgramData/Steam/QLM.ini", "C:\\ProgramData/Steam", "QLM.ini"},
      {"C:\\QLM.ini", "C:\\", "QLM.ini"},
      {"C:/QLM.ini", "C:/", "QLM.ini"},
      {"\\\\server\\share\\QLM.ini", "\\\\server\\share", "QLM.ini"},
#else
      // A backslash is a letter of a name on POSIX systems.
      {"/home/a\\b.ini", "/home", "a\\b.ini"},
#endif
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    EXPECT_EQ(FolderOf(c.path), c.folder);
    EXPECT_EQ(BaseNameOf(c.path), c.base_name);
  }
}

// Parts are joined with the system's separator, as the system shows paths
// to a player; a folder that ends in a separator keeps it alone.
TEST(PathTextTest, JoinsWithOneSeparator) {
  EXPECT_EQ(JoinPath("/", "QLM.ini"), "/QLM.ini");
#ifdef _WIN32
  EXPECT_EQ(JoinPath("C:\\", "QLM.ini"), "C:\\QLM.ini");
  EXPECT_EQ(JoinPath("C:/Users/", "QLM.ini"), "C:/Users/QLM.ini");
  EXPECT_EQ(JoinPath("C:\\Users", "QLM.ini"), "C:\\Users\\QLM.ini");
  EXPECT_EQ(JoinPath("C:/Users", "QLM.ini"), "C:/Users\\QLM.ini");
#else
  EXPECT_EQ(JoinPath("/home/player", "QLM.ini"), "/home/player/QLM.ini");
  EXPECT_EQ(JoinPath("/home/a\\", "b.ini"), "/home/a\\/b.ini");
#endif
}

TEST(PathTextTest, AbsoluteInTheSystemsOwnWay) {
  struct Case {
    std::string path;
    bool absolute;
  };
  const Case cases[] = {
      {"relative/folder", false},
      {"", false},
      {"%ProgramData%/Steam", false},
#ifdef _WIN32
      {"C:\\ProgramData", true},
      {"C:/ProgramData", true},
      {"\\\\server\\share", true},
      {"C:ProgramData", false},  // relative to drive C's working folder
      {"/ProgramData", false},   // on the working folder's drive
#else
      {"/home/player", true},         {"C:\\ProgramData", false},
#endif
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    EXPECT_EQ(IsAbsolutePath(c.path), c.absolute);
  }
}

TEST(PathTextTest, Utf8PathsNameTheFileTheyWrite) {
  // "Jürgen Ωmega": the letters must come through unchanged either way.
  const std::string name = "J\xC3\xBCrgen \xCE\xA9mega";
  const std::filesystem::path path = PathFromUtf8(name);
  EXPECT_EQ(path, std::filesystem::path(u8"J\u00FCrgen \u03A9mega"));
  EXPECT_EQ(Utf8FromPath(path), name);
}

}  // namespace
}  // namespace qlm
