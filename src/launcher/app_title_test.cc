#include "launcher/app_title.h"

#include <gtest/gtest.h>

namespace qlm {
namespace {

TEST(ApplicationTitleTest, FileNameCutAtFirstFullStopAndLowered) {
  struct Case {
    const char* path;
    const char* title;
  };
  const Case cases[] = {
      {"Setup.Tool.exe", "Setup"},
      {"ABC.exe", "Abc"},
      {"/usr/bin/quillmoor-launcher", "quillmoor-launcher"},  // first kept
      {"build/QUILLMOOR-LAUNCHER", "Quillmoor-launcher"},
      {"./my.dir/x.y", "x"},  // the folder's full stop does not count
      {".hidden", ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ApplicationTitle(c.path), c.title) << c.path;
  }
}

// Windows names the program's folder with backslashes; elsewhere a
// backslash is a letter of the name like any other.
TEST(ApplicationTitleTest, FolderSeparatorsAreTheSystems) {
#ifdef _WIN32
  constexpr const char* kTitle = "Setup";
#else
  constexpr const char* kTitle = "C:\\games\\setup";
#endif
  EXPECT_EQ(ApplicationTitle("C:\\Games\\Setup.Tool.exe"), kTitle);
}

TEST(WithFullStopTest, AppendsAfterCharactersAboveFullStop) {
  struct Case {
    const char* message;
    const char* shown;
  };
  const Case cases[] = {
      {"Unable to write to /x/QLM.ini", "Unable to write to /x/QLM.ini."},
      {"Cannot read MyWave", "Cannot read MyWave."},
      {"Already ends.", "Already ends."},
      {"Ends with a question?", "Ends with a question?."},  // '?' > '.'
      {"Ends with a bang!", "Ends with a bang!"},           // '!' < '.'
      {"(code 5)", "(code 5)"},                             // ')' < '.'
      {"slash/", "slash/."},                                // '/' > '.'
      {"", ""},
      {"caf\xe9", "caf\xe9."},  // a high byte compares as unsigned
  };
  for (const Case& c : cases) {
    EXPECT_EQ(WithFullStop(c.message), c.shown) << c.message;
  }
}

}  // namespace
}  // namespace qlm
