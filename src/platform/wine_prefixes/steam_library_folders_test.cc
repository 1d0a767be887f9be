#include "platform/wine_prefixes/steam_library_folders.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/wine_prefixes/vdf_reader.h"

namespace qlm {
namespace {

using ::testing::ElementsAreArray;

TEST(SteamLibraryFoldersTest, ReadsTheCurrentAndTheOlderForm) {
  struct Case {
    const char* what;
    std::string vdf;
    std::vector<std::string> folders;
  };
  const Case cases[] = {
      {"current form",
       R"("libraryfolders"
{
	"0"
	{
		"path"		"/home/p/.local/share/Steam"
		"label"		""
		"contentid"		"123"
		"totalsize"		"0"
		"apps"
		{
			"228980"		"425611658"
		}
	}
	"1"
	{
		"path"		"/mnt/games/SteamLibrary"
		"label"		"Games"
	}
})",
       {"/home/p/.local/share/Steam", "/mnt/games/SteamLibrary"}},
      {"older form",
       R"("LibraryFolders"
{
	"TimeNextStatsReport"		"1612345678"
	"ContentStatsID"		"-123"
	"1"		"/mnt/games/SteamLibrary"
	"2"		"/media/p/Disk \"2\"/Steam"
})",
       {"/mnt/games/SteamLibrary", "/media/p/Disk \"2\"/Steam"}},
      {"the form between: numbered objects under the old name",
       R"("LibraryFolders" { "contentstatsid" "1" "1" { "path" "/a" "mounted" "1" } })",
       {"/a"}},
      {"file order kept, not number order",
       R"("libraryfolders" { "2" { "path" "/b" } "1" { "path" "/a" } })",
       {"/b", "/a"}},
      {"entries that are no library",
       R"("libraryfolders" {
           "contentstatsid" "/not/a/library"
           "1" { "label" "no path" }
           "2" { "path" { "nested" "/x" } }
           "3" { "path" "relative/path" }
           "4" ""
           "x1" "/not/numbered"
           "5" { "path" "/kept" }
         })",
       {"/kept"}},
      {"no list at all", R"("config" { "1" "/a" })", {}},
      {"a list that is a string", R"("libraryfolders" "/a")", {}},
      {"empty file", "", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_THAT(SteamLibraryFolders(c.vdf), ElementsAreArray(c.folders));
  }
}

TEST(SteamLibraryFoldersTest, MalformedTextIsAnError) {
  const char* broken[] = {
      R"("libraryfolders" { "0" { "path" "/a" })",  // cut short
      R"(libraryfolders { })",
      "\"libraryfolders\" { \"0\" \"/a\" } \"",
  };
  for (const char* text : broken) {
    SCOPED_TRACE(text);
    EXPECT_THROW(SteamLibraryFolders(text), VdfError);
  }
}

}  // namespace
}  // namespace qlm
