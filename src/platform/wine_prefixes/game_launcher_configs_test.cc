#include "platform/wine_prefixes/game_launcher_configs.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace qlm {
namespace {

using ::testing::ElementsAreArray;

constexpr const char* kHome = "/home/p";

TEST(GameLauncherConfigsTest, ReadsTheLutrisGamePrefix) {
  struct Case {
    const char* what;
    std::string yaml;
    std::optional<std::string> prefix;
  };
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
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(LutrisGamePrefix(c.yaml, kHome), c.prefix);
  }
}

TEST(GameLauncherConfigsTest, ReadsTheHeroicGamePrefixes) {
  struct Case {
    const char* what;
    std::string json;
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
      {"prefixes that are none",
       R"({"a": {"winePrefix": ""}, "b": {"winePrefix": 3},
           "c": {"winePrefix": null}, "d": {"winePrefix": "rel/x"},
           "e": {"wineprefix": "/wrong/case"}, "f": "/not/an/object",
           "g": {"winePrefix": "/ok"}, "h": {"winePrefix": "/nul\u0000x"}})",
       {"/ok"}},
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
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_THAT(HeroicGamePrefixes(c.json, kHome),
                ElementsAreArray(c.prefixes));
  }
}

}  // namespace
}  // namespace qlm
