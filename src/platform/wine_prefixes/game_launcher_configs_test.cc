/*
 * Feeds literal YAML and JSON text to the five config readers and compares the answers, so no file
 * is opened. Two tables pair a text with the prefix or prefixes expected from it, and a last test
 * calls the three readers of a single folder directly. kHome is passed as the home folder
 * throughout, which makes the expansion of "~" predictable. The rows on nesting are built from
 * kMaxConfigNesting and so move with the bound when it is changed.
 */
#include "platform/wine_prefixes/game_launcher_configs.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace qlm {
namespace {

using ::testing::ElementsAreArray;

// Absolute, as an expanded path must be to count: "~/Games/q" becomes "/home/p/Games/q" and is
// kept, while "~bob/q" is left unexpanded, stays relative and is dropped.
constexpr const char* kHome = "/home/p";

TEST(GameLauncherConfigsTest, ReadsTheLutrisGamePrefix) {
  struct Case {
    const char* what;
    // A std::string because the binary row holds a NUL: its 8 bytes are counted by hand, where a
    // plain C string would end after the first two.
    std::string yaml;
    // std::nullopt is distinct from an empty string; the rows for '' and for a bare `prefix:`
    // expect it, so a caller is never handed an empty path.
    std::optional<std::string> prefix;
  };
  // The top-level mapping counts as one level of nesting. With the bound at 64, `x:` followed by
  // 64 brackets makes 65 levels and is refused, while 63 brackets make 64 and pass. The refused
  // row has a good `prefix: /p` ahead of the brackets, which shows that the whole file is turned
  // down and not just the deep key.
  const Case cases[] = {
      {"as Lutris writes it",
       "game:\n  arch: win64\n  exe: /home/p/Games/quillmoor/drive_c/QLM.exe\n"
       "  prefix: /home/p/Games/quillmoor\nsystem: {}\nwine:\n  version: "
       "lutris-7.2-2-x86_64\n",
       "/home/p/Games/quillmoor"},
      {"quoted, with blanks", "game:\n  prefix: '/home/p/My Games/q m'\n",
       "/home/p/My Games/q m"},
      {"flow style", "{game: {prefix: \"/p\"}}", "/p"},
      {"the home folder's tilde", "game:\n  prefix: ~/Games/q\n",
       "/home/p/Games/q"},
      {"a tilde alone", "game:\n  prefix: \"~\"\n", "/home/p"},
      {"another user's tilde", "game:\n  prefix: ~bob/q\n", std::nullopt},
      {"relative", "game:\n  prefix: Games/q\n", std::nullopt},
      {"empty", "game:\n  prefix: ''\n", std::nullopt},
      {"null", "game:\n  prefix:\n", std::nullopt},
      {"a list", "game:\n  prefix: [/a, /b]\n", std::nullopt},
      {"no prefix (a native game)", "game:\n  exe: /usr/games/q\n",
       std::nullopt},
      {"the runner's section only", "wine:\n  prefix: /p\n", std::nullopt},
      {"game is no mapping", "game: /p\n", std::nullopt},
      {"a list at the top", "- game:\n    prefix: /p\n", std::nullopt},
      {"a scalar document", "just text", std::nullopt},
      {"empty file", "", std::nullopt},
      {"malformed YAML", "game:\n  prefix: [/p\n", std::nullopt},
      {"bad indentation", "game:\n  prefix: /p\n    exe: x\n", std::nullopt},
      {"binary", std::string("\xff\xfe\0\x01game", 8), std::nullopt},
      {"nested past any sense", std::string(5000, '[') + std::string(5000, ']'),
       std::nullopt},
      {"valid, but nested deeper than any Lutris file",
       "game:\n  prefix: /p\nx: " + std::string(kMaxConfigNesting, '[') +
           std::string(kMaxConfigNesting, ']') + "\n",
       std::nullopt},
      {"nested as deep as allowed",
       "game:\n  prefix: /p\nx: " + std::string(kMaxConfigNesting - 1, '[') +
           std::string(kMaxConfigNesting - 1, ']') + "\n",
       "/p"},
      {"no prefix: the folder above drive_c of the executable",
       "game:\n  exe: /home/p/Games/q/drive_c/Program Files/Q/QLM.exe\n",
       "/home/p/Games/q"},
      {"no prefix, the executable below the home folder's tilde",
       "game:\n  exe: ~/Games/q/drive_c/QLM.exe\n", "/home/p/Games/q"},
      {"no prefix, a drive_c within a drive_c: the nearer",
       "game:\n  exe: /a/drive_c/b/drive_c/QLM.exe\n", "/a/drive_c/b"},
      {"the prefix line wins over the executable",
       "game:\n  exe: /a/drive_c/QLM.exe\n  prefix: /b\n", "/b"},
      {"no prefix, an executable relative to the game's folder",
       "game:\n  exe: drive_c/QLM.exe\n", std::nullopt},
      {"no prefix, an executable outside any drive_c",
       "game:\n  exe: /opt/q/QLM.exe\n", std::nullopt},
  };
  for (const Case& c : cases) {
    // Names the row in a failure message; EXPECT_EQ then lets the remaining rows run.
    SCOPED_TRACE(c.what);
    EXPECT_EQ(LutrisGamePrefix(c.yaml, kHome), c.prefix);
  }
}

// A key that is missing or null takes the default, but a value that is there and unusable takes
// nothing. In the row with games a to h, "", 3, "rel/x" and the path with a NUL yield no entry, c
// and e yield "/default" and g yields "/ok".
TEST(GameLauncherConfigsTest, ReadsTheHeroicGamePrefixes) {
  struct Case {
    const char* what;
    std::string json;
    // Compared in order: "zeta" comes before "alpha" in its row, so a reader that sorted the keys
    // would fail.
    std::vector<std::string> prefixes;
  };
  const Case cases[] = {
      {"as Heroic writes it",
       R"({
  "Quillmoor": {
    "autoInstallDxvk": true,
    "winePrefix": "/home/p/Games/Heroic/Prefixes/default/Quillmoor",
    "wineVersion": {"bin": "/usr/bin/wine", "name": "Wine Default", "type": "wine"},
    "enviromentOptions": []
  },
  "version": "v0",
  "explicit": true
})",
       {"/home/p/Games/Heroic/Prefixes/default/Quillmoor"}},
      {"two games, in file order",
       R"({"zeta": {"winePrefix": "/z"}, "alpha": {"winePrefix": "/a"}})",
       {"/z", "/a"}},
      {"the home folder's tilde",
       R"({"g": {"winePrefix": "~/Prefixes/g"}})",
       {"/home/p/Prefixes/g"}},
      {"prefixes that are none, and games that name none",
       R"({"a": {"winePrefix": ""}, "b": {"winePrefix": 3},
           "c": {"winePrefix": null}, "d": {"winePrefix": "rel/x"},
           "e": {"wineprefix": "/wrong/case"}, "f": "/not/an/object",
           "g": {"winePrefix": "/ok"}, "h": {"winePrefix": "/nul\u0000x"}})",
       // c and e name none: the default.
       {"/default", "/default", "/ok"}},
      {"the prefix at the top level is no game's",
       R"({"winePrefix": "/top"})",
       {}},
      {"an array", R"([{"winePrefix": "/a"}])", {}},
      {"malformed JSON", R"({"g": {"winePrefix": "/a"})", {}},
      {"trailing garbage", R"({"g": {"winePrefix": "/a"}} x)", {}},
      {"comments are no JSON", "// c\n{\"g\": {\"winePrefix\": \"/a\"}}", {}},
      {"empty file", "", {}},
      {"nested past any sense",
       std::string(100000, '[') + std::string(100000, ']'),
       {}},
      {"valid, but nested deeper than any Heroic file",
       R"({"g": {"winePrefix": "/a"}, "x": )" +
           std::string(kMaxConfigNesting, '[') +
           std::string(kMaxConfigNesting, ']') + "}",
       {}},
      {"a game without a prefix of its own takes the default",
       R"({"a": {"wineVersion": {"winePrefix": "/inner"}},
           "b": {"winePrefix": null}, "c": {"winePrefix": "/c"},
           "version": "v0"})",
       {"/default", "/default", "/c"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The default goes to the refused texts too, so their empty lists also show that it is added
    // for a game object and not for a file that could not be read.
    EXPECT_THAT(HeroicGamePrefixes(c.json, kHome, "/default"),
                ElementsAreArray(c.prefixes));
  }
  // Without a default, a game that names no prefix has none.
  EXPECT_THAT(HeroicGamePrefixes(R"({"a": {"x": 1}})", kHome),
              ::testing::IsEmpty());
}

// These readers return a plain string, and an empty one means that no folder is named.
TEST(GameLauncherConfigsTest, ReadsTheDefaultsOfHeroicAndBottles) {
  EXPECT_EQ(HeroicDefaultPrefix(R"({"defaultSettings": {"maxWorkers": 0,
              "winePrefix": "~/Games/Heroic/Prefixes/default"},
              "version": "v0"})",
                                kHome),
            "/home/p/Games/Heroic/Prefixes/default");
  EXPECT_EQ(HeroicDefaultPrefix(R"({"defaultSettings": {}})", kHome), "");
  // At the top level the key is no default; it counts inside "defaultSettings".
  EXPECT_EQ(HeroicDefaultPrefix(R"({"winePrefix": "/top"})", kHome), "");
  EXPECT_EQ(HeroicDefaultPrefix(std::string(1 << 20, '{'), kHome), "");

  EXPECT_EQ(BottlesCustomPath("custom_bottles_path: ~/Bottles\n"
                              "update_date: '2024-01-01'\n",
                              kHome),
            "/home/p/Bottles");
  // A quoted empty value gives the same answer as a missing key, which lets AddBottles test for
  // both with empty().
  EXPECT_EQ(BottlesCustomPath("custom_bottles_path: ''\n", kHome), "");
  EXPECT_EQ(BottlesCustomPath("other: 1\n", kHome), "");
  EXPECT_EQ(BottlesPlaceholderPath("Path: /disk/Q\nCustom_Path: true\n", kHome),
            "/disk/Q");
  // A list is no path even when it holds an absolute one. AddBottlesIn then falls back to the
  // folder that holds the placeholder.
  EXPECT_EQ(BottlesPlaceholderPath("Path: [/a]\n", kHome), "");
}

}  // namespace
}  // namespace qlm
