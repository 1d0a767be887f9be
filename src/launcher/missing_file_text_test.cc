/*
 * Holds the texts built from a FirstSavePlan to exact strings, with plans filled in by hand so
 * that no folder or prefix has to exist. The first test feeds WhereLookedText one plan for each
 * wording it can choose. The second checks how MissingFileWarningText stacks the sentence on
 * places looked in, the file the first save creates and the hint on options below the fixed
 * warning.
 */
#include "launcher/missing_file_text.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace qlm {
namespace {

// A plan as a search for Wine prefixes would leave it: every other field stays at its default, so
// no file is set until a test sets one.
FirstSavePlan Discovered(std::vector<FoundPrefix> prefixes) {
  FirstSavePlan plan;
  plan.prefixes = std::move(prefixes);
  return plan;
}

TEST(MissingFileTextTest, SaysWhereTheLauncherLookedInALineOrTwo) {
  FirstSavePlan named;
  named.named_by_environment = true;
  named.folders = {"C:\\ProgramData\\Steam\\RLD!\\604829\\storage",
                   "C:\\Users\\p\\AppData\\Local\\QLM"};
  // No folders, but the flag is set. The flag has to pick the wording here, since an empty plan
  // without it reads "Found no Wine prefix to look in."
  FirstSavePlan named_none;
  named_none.named_by_environment = true;
  std::vector<FoundPrefix> many;
  // With the two added below this makes 300 + 1 + 1 = 302 prefixes, too many to name one by one,
  // so the text gives a count for each kind.
  for (int i = 0; i < 300; ++i) {
    many.push_back(
        {"/s/compatdata/" + std::to_string(i) + "/pfx", PrefixMaker::kSteam});
  }
  many.push_back({"/h/Games/q", PrefixMaker::kGameLauncher});
  many.push_back({"/h/.wine", PrefixMaker::kPlainWine});
  struct Case {
    const char* what;
    FirstSavePlan plan;
    std::string text;
  };
  const Case cases[] = {
      {"the folders the environment names", named,
       "Looked in C:\\ProgramData\\Steam\\RLD!\\604829\\storage and "
       "C:\\Users\\p\\AppData\\Local\\QLM."},
      {"no folder named", named_none,
       "The environment names no folder to look in."},
      {"no prefix", Discovered({}), "Found no Wine prefix to look in."},
      {"one prefix, named", Discovered({{"/h/.wine", PrefixMaker::kPlainWine}}),
       "Looked in the Wine prefix /h/.wine."},
      {"two prefixes, named",
       Discovered({{"/a/pfx", PrefixMaker::kSteam},
                   {"/h/.wine", PrefixMaker::kPlainWine}}),
       "Looked in the Wine prefixes /a/pfx and /h/.wine."},
      {"many: counted by kind, the player's own named", Discovered(many),
       "Looked in 302 Wine prefixes: 300 of Steam, 1 of Lutris, Heroic or "
       "Bottles and /h/.wine."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(WhereLookedText(c.plan), c.text);
  }
}

TEST(MissingFileTextTest, AddsWhatHappensNextBelowTheWarning) {
  FirstSavePlan found = Discovered({{"/h/.wine", PrefixMaker::kPlainWine}});
  found.file = "/h/.wine/drive_c/users/p/AppData/Local/QLM/QLM.ini";
  const std::string warning(kMissingFileWarning);
  // Without a plan the warning stands alone, even though the second argument asks for the hint.
  EXPECT_EQ(MissingFileWarningText(nullptr, true), warning);
  EXPECT_EQ(MissingFileWarningText(&found, false),
            warning +
                "\n\nLooked in the Wine prefix /h/.wine.\nThe first save "
                "creates /h/.wine/drive_c/users/p/AppData/Local/QLM/QLM.ini.");
  // Built on the text for false, so this check says that true adds exactly one more line at the
  // end and alters nothing above it.
  EXPECT_EQ(MissingFileWarningText(&found, true),
            MissingFileWarningText(&found, false) +
                "\nIf your QLM.ini is elsewhere: quillmoor-launcher "
                "--list-settings-files shows every place looked in, and "
                "--settings-file FILE uses the file you name.");
  // With neither a prefix nor a file, the advice to start the game once replaces both the line on
  // places looked in and the hint that true adds.
  const FirstSavePlan never_run = Discovered({});
  EXPECT_EQ(MissingFileWarningText(&never_run, true),
            warning +
                "\n\nQuillmoor has not made its settings folder yet, so the "
                "launcher cannot tell which of its two folders the game will "
                "read. Start Quillmoor once, close it, then click \"Save "
                "options\". Or start the launcher with --settings-file FILE "
                "to name the file.");
}

}  // namespace
}  // namespace qlm
