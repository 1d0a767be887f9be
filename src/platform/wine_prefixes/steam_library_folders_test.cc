/*
 * Two table-driven tests hand VDF text straight to SteamLibraryFolders, with no file on disk, and
 * compare the paths it returns with those each row expects. The first varies the shape of the list
 * and its entries; the second concentrates on text that breaks off or turns invalid. Rows share no
 * state, so one can be added or moved freely.
 */
#include "platform/wine_prefixes/steam_library_folders.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/wine_prefixes/vdf_reader.h"

namespace qlm {
namespace {

using ::testing::ElementsAreArray;

// Both spellings of the list's name match because VdfNode::Find ignores case. The "contentstatsid"
// row with an absolute path shows that the key alone can rule an entry out.
TEST(SteamLibraryFoldersTest, ReadsTheCurrentAndTheOlderForm) {
  struct Case {
    const char* what;
    std::string vdf;
    std::vector<std::string> folders;
  };
  // Raw strings keep backslashes, so the parser itself must turn \" into a quote; the expected
  // paths are ordinary literals, already unescaped.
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
    // Order and count both matter here, so an extra, missing or swapped folder fails the row.
    EXPECT_THAT(SteamLibraryFolders(c.vdf), ElementsAreArray(c.folders));
  }
}

// Steam rewrites the file in place; one cut short or spoilt near its end
// still names the libraries of its complete entries before the fault.
TEST(SteamLibraryFoldersTest, AFaultKeepsTheCompleteEntriesBeforeIt) {
  struct Case {
    // Doubles as the trace label. It is read up to its first NUL, so a row with an embedded NUL
    // would need a type that carries its length.
    const char* text;
    std::vector<std::string> folders;
  };
  // In the second row "/b" has been read when the text ends, but entry "1" was never closed, so
  // its `complete` stays false and only "/a" is returned. The unclosed list itself does not
  // matter.
  const Case cases[] = {
      {R"("libraryfolders" { "0" { "path" "/a" })", {"/a"}},  // cut short
      {R"("libraryfolders" { "0" { "path" "/a" } "1" { "path" "/b")",
       {"/a"}},  // cut inside the second entry
      {R"("libraryfolders" { "0" { "path" "/a" } "1" { "path" "/b" x } })",
       {"/a"}},  // spoilt inside the second entry
      {R"("libraryfolders" { "0" { "path" "/a" } "1" { "path" "/b" } } })",
       {"/a", "/b"}},  // spoilt after the list
      {"\"LibraryFolders\" { \"1\" \"/a\" } \"", {"/a"}},  // older form
      {R"(libraryfolders { })", {}},
      {"", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_THAT(SteamLibraryFolders(c.text), ElementsAreArray(c.folders));
  }
}

}  // namespace
}  // namespace qlm
