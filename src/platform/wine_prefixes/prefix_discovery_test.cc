/*
 * Lays out home folders on disk with FakeHome, runs the real discovery over them and compares the
 * list it returns, then does the same for the user folders PrefixUsers picks. Most discovery tests
 * compare the whole list, because the order of the programs, the spelling of the paths and the
 * dropping of duplicates are part of the result; the layout table asks just for one entry.
 * Discovery identifies folders by what the file system says of them, so links, loops, FIFOs and
 * permissions are made for real. USER, XDG_CONFIG_HOME and XDG_DATA_HOME belong to the whole
 * process, so a test that changes them affects whatever runs after it.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/wine_prefixes/fake_home_test_support.h"
#include "settings/wine_prefixes.h"

namespace qlm {
namespace {

namespace fs = std::filesystem;
using settings_test::FakeHome;
using ::testing::ElementsAreArray;

// A prefix as "<maker> <path>", so that a failure shows both.
std::vector<std::string> Listed(const std::vector<FoundPrefix>& prefixes) {
  std::vector<std::string> listed;
  for (const FoundPrefix& prefix : prefixes) {
    // A maker that is neither kSteam nor kGameLauncher is shown as "plain".
    const char* maker = prefix.maker == PrefixMaker::kSteam ? "steam"
                        : prefix.maker == PrefixMaker::kGameLauncher
                            ? "launcher"
                            : "plain";
    listed.push_back(std::string(maker) + " " + prefix.path);
  }
  return listed;
}

// GoogleTest builds a new fixture object for each test, so every test starts with a FakeHome of
// its own and no layout carries over.
class PrefixDiscoveryTest : public ::testing::Test {
 protected:
  std::string Home(std::string_view relative) const {
    return home_.Home(relative);
  }
  // For second disks and for folders that discovery reaches because a library list, a config file
  // or a link names them, not because it looks there by itself.
  std::string Outside(std::string_view relative) const {
    return home_.root() + "/" + std::string(relative);
  }
  // Reads the disk anew at each call, so a test must finish its layout first.
  std::vector<std::string> Discover() const {
    return Listed(DiscoverWinePrefixes(home_.home()));
  }

  FakeHome home_;
};

constexpr const char* kNativeSteam = ".local/share/Steam";
constexpr const char* kFlatpakSteam =
    ".var/app/com.valvesoftware.Steam/.local/share/Steam";

// The list follows the order of Run: Steam, Lutris, Heroic, Bottles, then ~/.wine. Within Steam,
// an installation's own library comes before those it lists. Several prefixes here can be reached
// in two ways, and the exact comparison at the end fails if one of them shows up twice.
TEST_F(PrefixDiscoveryTest, FindsEveryKindOfPrefixInOrderEachOnce) {
  // Native Steam, reached first through Steam's own link, with a second
  // library on another disk in the current libraryfolders.vdf.
  const std::string native = home_.MakeFolder(Home(kNativeSteam));
  // The parent folder has to exist first, since create_directory_symlink makes the link alone.
  home_.MakeFolder(Home(".steam"));
  // Both links and ~/.local/share/Steam are one folder with one identity. Discovery takes the
  // first spelling it tries, .steam/steam, and skips the other two.
  fs::create_directory_symlink(native, Home(".steam/steam"));
  fs::create_directory_symlink(native, Home(".steam/root"));
  const std::string disk2 = home_.MakeFolder(Outside("disk2/SteamLibrary"));
  // Entry "0" names the installation itself, as a library list may. It resolves to a library that
  // was already visited and adds nothing.
  home_.Write(native + "/steamapps/libraryfolders.vdf",
              "\"libraryfolders\"\n{\n\t\"0\"\n\t{\n\t\t\"path\"\t\t\"" +
                  native + "\"\n\t}\n\t\"1\"\n\t{\n\t\t\"path\"\t\t\"" + disk2 +
                  "\"\n\t\t\"label\"\t\t\"\"\n\t}\n}\n");
  // Created out of order on purpose: the expected list has 30, 200, 1000, which is neither the
  // order of creation nor that of the text, where "1000" would come first.
  for (const char* app : {"1000", "30", "200"}) {
    home_.MakeProtonPrefix(native, app);
  }
  home_.MakeProtonPrefix(disk2, "500");
  // Flatpak Steam with the older libraryfolders.vdf, naming a library of its
  // own and the one native Steam already listed.
  const std::string flatpak = home_.MakeFolder(Home(kFlatpakSteam));
  const std::string disk3 = home_.MakeFolder(Outside("disk3/Flatpak Library"));
  // The older format puts the path straight after the number. disk2 was visited through native
  // Steam, and the set of visited libraries spans the installations, so app 500 stays listed once
  // and disk3 alone is new.
  home_.Write(flatpak + "/steamapps/libraryfolders.vdf",
              "\"LibraryFolders\"\n{\n\t\"TimeNextStatsReport\"\t\t\"1\"\n"
              "\t\"1\"\t\t\"" +
                  disk3 + "\"\n\t\"2\"\t\t\"" + disk2 + "\"\n}\n");
  home_.MakeProtonPrefix(flatpak, "70");
  home_.MakeProtonPrefix(disk3, "80");
  // Lutris, in both of its folders.
  home_.Write(Home(".config/lutris/games/quillmoor-1700000000.yml"),
              "game:\n  exe: drive_c/QLM.exe\n  prefix: ~/Games/quillmoor\n");
  // The config names this folder with a tilde, so it is found only if "~" is expanded with the
  // home folder passed to discovery.
  home_.MakePrefix(Home("Games/quillmoor"), {FakeHome::kUser});
  // The config folder is visited before the data folder, which puts quillmoor ahead of this one.
  home_.Write(Home(".local/share/lutris/games/other-1.yml"),
              "game:\n  prefix: " + Outside("lutris2/other") + "\n");
  home_.MakePrefix(Outside("lutris2/other"), {FakeHome::kUser});
  home_.Write(Home(".config/lutris/games/notes.txt"),
              "game:\n  prefix: " + Outside("not-read") + "\n");
  // A real prefix, so that its absence from the list can come only from the .txt suffix of the
  // file that names it.
  home_.MakePrefix(Outside("not-read"), {});
  // Heroic: a game run with Proton, named by its config and also lying in
  // Heroic's default folder; a game of the Flatpak; an older default prefix.
  const std::string heroic = Home("Games/Heroic/Prefixes");
  // The config names the folder above pfx. AddHeroicPrefix finds drive_c in pfx and lists that
  // instead, and the later scan of Heroic's default place reaches the same pfx again and drops it.
  home_.MakePrefix(heroic + "/default/Quillmoor/pfx", {"steamuser"});
  home_.Write(Home(".config/heroic/GamesConfig/Quillmoor.json"),
              R"({"Quillmoor": {"winePrefix": ")" + heroic +
                  R"(/default/Quillmoor", "wineVersion": {"type": "proton"}},
                 "version": "v0", "explicit": true})");
  home_.MakePrefix(Outside("heroic-flatpak/Game"), {FakeHome::kUser});
  home_.Write(Home(".var/app/com.heroicgameslauncher.hgl/config/heroic/"
                   "GamesConfig/Game.json"),
              R"({"Game": {"winePrefix": ")" + Outside("heroic-flatpak/Game") +
                  R"("}})");
  // Lies directly in Prefixes, as older Heroic versions place it, and is listed as it stands
  // because it has no pfx inside.
  home_.MakePrefix(heroic + "/Old Game", {FakeHome::kUser});
  // Neither this folder nor a pfx below it holds a drive_c, so the scan of "default" passes over
  // it.
  home_.MakeFolder(heroic + "/default/not a prefix/drive_d");
  // Bottles, native and Flatpak, and ~/.wine.
  home_.MakePrefix(Home(".local/share/bottles/bottles/Gaming"), {"player"});
  home_.MakePrefix(
      Home(".var/app/com.usebottles.bottles/data/bottles/bottles/Other"),
      {"player"});
  home_.MakePrefix(Home(".wine"), {FakeHome::kUser});

  // Paths keep the spelling by which they were first reached, so native Steam's prefixes are
  // expected through the link and not below .local/share.
  const std::string via_link = Home(".steam/steam");
  EXPECT_THAT(
      Discover(),
      ElementsAreArray({
          "steam " + via_link + "/steamapps/compatdata/30/pfx",
          "steam " + via_link + "/steamapps/compatdata/200/pfx",
          "steam " + via_link + "/steamapps/compatdata/1000/pfx",
          "steam " + disk2 + "/steamapps/compatdata/500/pfx",
          "steam " + flatpak + "/steamapps/compatdata/70/pfx",
          "steam " + disk3 + "/steamapps/compatdata/80/pfx",
          "launcher " + Home("Games/quillmoor"),
          "launcher " + Outside("lutris2/other"),
          "launcher " + heroic + "/default/Quillmoor/pfx",
          "launcher " + Outside("heroic-flatpak/Game"),
          "launcher " + heroic + "/Old Game",
          "launcher " + Home(".local/share/bottles/bottles/Gaming"),
          "launcher " +
              Home(".var/app/com.usebottles.bottles/data/bottles/bottles/"
                   "Other"),
          "plain " + Home(".wine"),
      }));
}

TEST_F(PrefixDiscoveryTest, WithNothingThereOnlyTheWineFolderIsListed) {
  EXPECT_THAT(Discover(), ElementsAreArray({"plain " + Home(".wine")}));
  // Without a home folder and without an exported prefix Run returns before it looks anywhere, so
  // not even .wine is listed.
  EXPECT_TRUE(DiscoverWinePrefixes("").empty());
}

// Whatever is broken, missing, hostile or circular is passed over, and the
// rest is still found.
TEST_F(PrefixDiscoveryTest, SkipsWhatCannotBeReadAndGoesOn) {
  const std::string native = home_.MakeFolder(Home(kNativeSteam));
  home_.MakeProtonPrefix(native, "10");
  // A libraryfolders.vdf cut short inside its only entry: that entry is no
  // library, and the installation's own library still counts.
  const std::string lost = home_.MakeFolder(Outside("lost/SteamLibrary"));
  // Holds a prefix that would be listed as app 11 if the unfinished entry were accepted as a
  // library.
  home_.MakeProtonPrefix(lost, "11");
  home_.Write(native + "/steamapps/libraryfolders.vdf",
              "\"libraryfolders\" { \"1\" { \"path\" \"" + lost + "\"");
  // A Flatpak installation whose libraryfolders.vdf is a FIFO, which must not
  // block, and whose libraries hold a link loop, a link to a prefix already
  // found, a file and an unreadable entry.
  const std::string flatpak = home_.MakeFolder(Home(kFlatpakSteam));
  home_.MakeFolder(flatpak + "/steamapps");
  // Opening a FIFO for reading normally waits for a writer, and none comes here; a reader that
  // opened it that way would hang the test instead of failing it.
  ASSERT_EQ(mkfifo((flatpak + "/steamapps/libraryfolders.vdf").c_str(), 0644),
            0);
  const std::string compatdata = flatpak + "/steamapps/compatdata";
  home_.MakeFolder(compatdata);
  fs::create_directory_symlink(compatdata + "/loop", compatdata + "/loop");
  // A link is resolved before it is listed, so 12 has the identity of app 10, which native Steam
  // has already claimed.
  fs::create_directory_symlink(native + "/steamapps/compatdata/10",
                               compatdata + "/12");
  // The folder list says that this is neither a folder nor a link, and such an entry is dropped
  // without a further look.
  home_.Write(compatdata + "/13", "a file");
  // A game folder is taken as Steam lists it, without a look inside: one
  // without pfx is a prefix that holds nothing.
  home_.MakeFolder(compatdata + "/14");
  home_.MakeProtonPrefix(flatpak, "15");
  // The Debian installation is a link loop.
  home_.MakeFolder(Home(".steam"));
  // This place is tried before ~/.local/share/Steam, so a loop that ended the search instead of
  // being skipped would cost app 10 as well.
  fs::create_directory_symlink(Home(".steam/debian-installation"),
                               Home(".steam/debian-installation"));
  // Lutris files that are no game files, among good ones.
  const std::string lutris = Home(".config/lutris/games");
  // These names end in .yml and pass the suffix check; it is reading them as config files that has
  // to give nothing.
  home_.MakeFolder(lutris + "/folder.yml");
  ASSERT_EQ(mkfifo((lutris + "/fifo.yml").c_str(), 0644), 0);
  home_.Write(lutris + "/broken.yml", "game: [\n");
  // The prefix line is valid and comes first, and the rest is one comment of 1048576 characters.
  // Reading just the start of the file would list "huge", so its absence shows that the size rules
  // out the whole file.
  home_.Write(lutris + "/huge.yml", "game:\n  prefix: " + Outside("huge") +
                                        "\n#" + std::string(1 << 20, 'x'));
  home_.MakePrefix(Outside("huge"), {});
  // The config is well formed but its folder does not exist. Add lists a path only when it leads
  // to a folder, unlike AddPlainPrefix.
  home_.Write(lutris + "/missing.yml",
              "game:\n  prefix: " + Outside("gone") + "\n");
  fs::create_directory_symlink(Outside("loop"), Outside("loop"));
  home_.Write(lutris + "/loop.yml",
              "game:\n  prefix: " + Outside("loop") + "\n");
  // Steam's pfx folders are not in the set of reached prefixes; this one is recognised through its
  // parent, the game folder of app 10.
  home_.Write(lutris + "/steam.yml",  // a Steam prefix again
              "game:\n  prefix: " + native + "/steamapps/compatdata/10/pfx\n");
  home_.Write(lutris + "/good.yml",
              "game:\n  prefix: " + Outside("lutris-good") + "\n");
  home_.MakePrefix(Outside("lutris-good"), {});
  // Heroic: broken JSON, and a JSON file that is a link loop.
  const std::string heroic = Home(".config/heroic/GamesConfig");
  home_.Write(heroic + "/broken.json", "{\"g\": {\"winePrefix\": ");
  home_.MakeFolder(heroic);
  // Opening this link fails with too many levels of links, which has to count as an unreadable
  // file like any other.
  fs::create_symlink(heroic + "/loop.json", heroic + "/loop.json");
  // ~/.wine is a link to a bottle: it counts once, as the bottle.
  const std::string bottle =
      home_.MakePrefix(Home(".local/share/bottles/bottles/B"), {});
  // AddBottles runs before AddPlainPrefix, so the bottle's folder has been reached by then and the
  // list ends without a "plain" entry.
  fs::create_directory_symlink(bottle, Home(".wine"));

  EXPECT_THAT(Discover(),
              ElementsAreArray({
                  "steam " + native + "/steamapps/compatdata/10/pfx",
                  "steam " + compatdata + "/14/pfx",
                  "steam " + compatdata + "/15/pfx",
                  "launcher " + Outside("lutris-good"),
                  "launcher " + bottle,
              }));
}

// Steam's prefixes are known by their game folders; another way to one of
// them still leads to it once.
TEST_F(PrefixDiscoveryTest, AProtonPrefixNamedElsewhereCountsOnceAsSteams) {
  // Steam prefixes are recorded by the identity of the game folder above pfx. A later path counts
  // as one of them when its parent is such a folder and the path itself is that folder's pfx; both
  // halves are needed here, since the Lutris prefix shares the parent but is another folder.
  const std::string native = home_.MakeFolder(Home(kNativeSteam));
  const std::string pfx = home_.MakeProtonPrefix(native, "7");
  const std::string game = native + "/steamapps/compatdata/7";
  // Heroic names it through a link to the game folder; Lutris names a
  // prefix of its own that lies in that game folder; ~/.wine links to it.
  fs::create_directory_symlink(game, Outside("game-link"));
  // "game-link/pfx/.." is resolved by the file system to the real game folder 7, so the detour
  // through the link does not hide which prefix this is.
  home_.Write(
      Home(".config/heroic/GamesConfig/g.json"),
      R"({"g": {"winePrefix": ")" + Outside("game-link") + R"(/pfx"}})");
  const std::string beside = home_.MakePrefix(game + "/lutris", {});
  home_.Write(Home(".config/lutris/games/g.yml"),
              "game:\n  prefix: " + beside + "\n");
  // The ".." of ~/.wine is looked up after the link is followed, which gives game folder 7 and not
  // the home folder.
  fs::create_directory_symlink(pfx, Home(".wine"));

  EXPECT_THAT(Discover(), ElementsAreArray({
                              "steam " + pfx,
                              "launcher " + beside,
                          }));
}

TEST_F(PrefixDiscoveryTest, ALinkLoopForTheWineFolderIsStillItsPlace) {
  // A link to itself leads to no folder and so has no identity to compare; AddPlainPrefix then
  // lists the path as it does a missing one.
  fs::create_directory_symlink(Home(".wine"), Home(".wine"));
  EXPECT_THAT(Discover(), ElementsAreArray({"plain " + Home(".wine")}));
}

// Root reads every folder whatever its permissions, so the discovery runs
// with the effective ids of the user nobody and its group, as a player's
// would.
TEST_F(PrefixDiscoveryTest, AnUnreadableFolderIsSkipped) {
  const std::string native = home_.MakeFolder(Home(kNativeSteam));
  home_.MakeProtonPrefix(native, "1");
  const std::string other = home_.MakeFolder(Outside("other/SteamLibrary"));
  home_.MakeProtonPrefix(other, "2");
  home_.Write(native + "/steamapps/libraryfolders.vdf",
              "\"libraryfolders\" { \"1\" { \"path\" \"" + other + "\" } }");
  const std::string lutris = Home(".config/lutris/games");
  home_.Write(lutris + "/q.yml", "game:\n  prefix: " + Outside("l") + "\n");
  home_.MakePrefix(Outside("l"), {});
  // Everything else readable by all, whatever the umask.
  const auto readable = fs::perms::others_read | fs::perms::others_exec;
  fs::permissions(home_.root(), readable, fs::perm_options::add);
  for (const auto& entry : fs::recursive_directory_iterator(home_.root())) {
    // fs::permissions follows links, so without this check the change would fall on a link's
    // target instead of the entry being walked.
    if (!entry.is_symlink()) {
      fs::permissions(entry.path(), readable, fs::perm_options::add);
    }
  }
  // Has to come after the loop, which would give the read permission back. Taking away every
  // permission shuts out the owner as well, so the test also works when it is not run as root.
  fs::permissions(other + "/steamapps/compatdata", fs::perms::none);
  fs::permissions(lutris + "/q.yml", fs::perms::none);

  // Kept from before the switch, because geteuid() gives another answer afterwards and the way
  // back depends on it.
  const bool as_root = geteuid() == 0;
  constexpr uid_t kNobody = 65534;
  constexpr gid_t kNoGroup = 65534;
  if (as_root) {
    // The group goes first: once the effective user is nobody, the process may no longer change
    // its group at will.
    ASSERT_EQ(setegid(kNoGroup), 0);
    ASSERT_EQ(seteuid(kNobody), 0);
  }
  // Discovery alone runs as nobody. The expectation and the end of the fixture come after the ids
  // are back, when the closed folders can be reached again.
  const std::vector<std::string> found = Discover();
  if (as_root) {
    // The reverse order on the way back: user 0 has to be regained before the group can be set.
    ASSERT_EQ(seteuid(0), 0);
    ASSERT_EQ(setegid(0), 0);
  }
  EXPECT_THAT(found, ElementsAreArray({
                         "steam " + native + "/steamapps/compatdata/1/pfx",
                         "plain " + Home(".wine"),
                     }));
}

// The name the user database gives the user the test runs as.
std::string DatabaseLogin() {
  // Asks the user database alone, as LoginName does once $USER is unset. The name is copied into
  // the returned string, because a later call to getpwuid may overwrite the entry. Empty when the
  // user has no entry.
  const passwd* entry = getpwuid(geteuid());
  return entry != nullptr && entry->pw_name != nullptr ? entry->pw_name : "";
}

// PrefixUsers looks for the login's folder and for steamuser and returns those that exist, the
// login first. With neither there, a game launcher's prefix is searched for other users, and the
// login's name is the last resort. A Steam prefix skips all of this and answers steamuser.
TEST_F(PrefixDiscoveryTest, PicksTheUserFoldersTheGameWritesTo) {
  const std::string database_login = DatabaseLogin();
  // Without a name the rows that unset $USER would have nothing to expect, so the test stops here.
  ASSERT_FALSE(database_login.empty());
  struct Case {
    const char* what;
    PrefixMaker maker;
    std::vector<std::string> folders;  // below drive_c/users
    // std::nullopt unsets the variable for the row, which sends PrefixUsers to the user database.
    std::optional<std::string> login;  // $USER
    // The order counts: the login's folder comes before steamuser even where `folders` names them
    // the other way round.
    std::vector<std::string> users;
  };
  // Added to a user's name it makes the folder that marks who ran the game. With alice empty and
  // bob holding it, bob is chosen although alice comes first by name; without it in either, alice
  // would be.
  const std::string qlm = "/AppData/Local/QLM";
  const Case cases[] = {
      {"Steam's, whatever it holds",
       PrefixMaker::kSteam,
       {"player"},
       "player",
       {"steamuser"}},
      {"plain: the login's and Proton's, both",
       PrefixMaker::kPlainWine,
       {"steamuser", "player"},
       "player",
       {"player", "steamuser"}},
      {"plain: made by Steam",
       PrefixMaker::kPlainWine,
       {"steamuser"},
       "player",
       {"steamuser"}},
      {"plain: not made yet",
       PrefixMaker::kPlainWine,
       {},
       "player",
       {"player"}},
      {"plain: no $USER: the user database's login",
       PrefixMaker::kPlainWine,
       {"bob"},
       std::nullopt,
       {database_login}},
      {"plain: no $USER, the database login's folder and Proton's",
       PrefixMaker::kPlainWine,
       {"steamuser", database_login},
       std::nullopt,
       {database_login, "steamuser"}},
      {"plain: another user's folder is not looked at",
       PrefixMaker::kPlainWine,
       {"bob"},
       "player",
       {"player"}},
      {"launcher: the login's",
       PrefixMaker::kGameLauncher,
       {"alice", "player"},
       "player",
       {"player"}},
      {"launcher: the login's and Proton's, both",
       PrefixMaker::kGameLauncher,
       {"Public", "player", "steamuser"},
       "player",
       {"player", "steamuser"}},
      {"launcher: run with Proton",
       PrefixMaker::kGameLauncher,
       {"Public", "steamuser"},
       "player",
       {"steamuser"}},
      {"launcher: the first of others",
       PrefixMaker::kGameLauncher,
       {"bob", "alice", "Public"},
       "player",
       {"alice"}},
      {"launcher: the one that ran the game",
       PrefixMaker::kGameLauncher,
       {"alice", "bob" + qlm},
       "player",
       {"bob"}},
      {"launcher: only Public",
       PrefixMaker::kGameLauncher,
       {"Public"},
       "player",
       {"player"}},
      {"launcher: no $USER and nothing there",
       PrefixMaker::kGameLauncher,
       {},
       std::nullopt,
       {database_login}},
  };
  const std::string prefix = Outside("prefix");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Clears the users the row before left behind; a leftover "player" folder would change the
    // answer of later rows.
    fs::remove_all(prefix);
    home_.MakePrefix(prefix, {});
    for (const std::string& folder : c.folders) {
      home_.MakeFolder(prefix + "/drive_c/users/" + folder);
    }
    if (c.login) {
      // The 1 replaces a value that is already set; with 0 the row would run under the login of
      // the row before.
      setenv("USER", c.login->c_str(), 1);
    } else {
      unsetenv("USER");
    }
    EXPECT_THAT(PrefixUsers(prefix, c.maker), ElementsAreArray(c.users));
  }

  // Wine links the login's folder to Proton's in some prefixes: one folder,
  // looked at once.
  setenv("USER", "player", 1);
  // kSteam is left out, since it is answered without looking at the users' folders.
  for (const PrefixMaker maker :
       {PrefixMaker::kPlainWine, PrefixMaker::kGameLauncher}) {
    fs::remove_all(prefix);
    home_.MakePrefix(prefix, {"steamuser"});
    // The target is relative and so is resolved from drive_c/users. Both names then have one
    // identity, and the login's is the one returned.
    fs::create_directory_symlink("steamuser", prefix + "/drive_c/users/player");
    EXPECT_THAT(PrefixUsers(prefix, maker), ElementsAreArray({"player"}));
  }
}

// Homes laid out the way Steam, Lutris, Heroic and Bottles write them
// today: each finds the prefix the game runs in.
TEST(PrefixDiscoveryLayoutTest, FindsThePrefixInEachLayout) {
  struct Case {
    const char* what;
    // Builds the layout in `home`; returns the prefix discovery must list,
    // as "<maker> <path>".
    std::function<std::string(FakeHome&)> arrange;
  };
  // Writes the nested format, numbered from "0": {steam, disk} gives entry "0" with steam's path
  // and entry "1" with disk's. Paths go in without escaping, so they must hold no quotes or
  // backslashes.
  const auto library_list = [](const std::vector<std::string>& paths) {
    std::string vdf = "\"libraryfolders\"\n{\n";
    for (std::size_t i = 0; i < paths.size(); ++i) {
      vdf += "\t\"" + std::to_string(i) + "\"\n\t{\n\t\t\"path\"\t\t\"" +
             paths[i] + "\"\n\t}\n";
    }
    // The closing brace of the whole list comes last; the row with a late fault relies on this to
    // find where to insert.
    return vdf + "}\n";
  };
  const Case cases[] = {
      {"Lutris from Flathub, in its data folder",
       [](FakeHome& h) {
         const std::string prefix = h.MakePrefix(h.root() + "/q", {});
         h.Write(h.Home(".var/app/net.lutris.Lutris/data/lutris/games/q.yml"),
                 "game:\n  prefix: " + prefix + "\n");
         return "launcher " + prefix;
       }},
      {"Lutris from Flathub, in its older config folder",
       [](FakeHome& h) {
         const std::string prefix = h.MakePrefix(h.root() + "/q", {});
         h.Write(h.Home(".var/app/net.lutris.Lutris/config/lutris/games/q.yml"),
                 "game:\n  prefix: " + prefix + "\n");
         return "launcher " + prefix;
       }},
      {"a Lutris game without a prefix line: the folder above drive_c",
       [](FakeHome& h) {
         // The config has no prefix line, so the answer is cut from `exe`: "~" is expanded, and
         // everything from /drive_c on is dropped, which leaves Games/quillmoor in the home
         // folder.
         const std::string prefix = h.MakePrefix(h.Home("Games/quillmoor"), {});
         h.Write(h.Home(".local/share/lutris/games/q.yml"),
                 "game:\n  exe: ~/Games/quillmoor/drive_c/Program "
                 "Files/Quillmoor/QLM.exe\nwine:\n  version: lutris-ge\n");
         return "launcher " + prefix;
       }},
      {"Bottles' custom_bottles_path",
       [](FakeHome& h) {
         // The config names the folder above this one. Discovery takes the entries of that folder
         // as bottles, so the prefix has to lie one level below the path in data.yml.
         const std::string prefix =
             h.MakePrefix(h.root() + "/disk/Bottles/Quillmoor", {});
         h.Write(h.Home(".local/share/bottles/data.yml"),
                 "custom_bottles_path: " + h.root() +
                     "/disk/Bottles\nstartup_view: page_library\n");
         return "launcher " + prefix;
       }},
      {"Bottles' custom_bottles_path, Flatpak",
       [](FakeHome& h) {
         const std::string prefix =
             h.MakePrefix(h.root() + "/disk/Bottles/Quillmoor", {});
         h.Write(
             h.Home(".var/app/com.usebottles.bottles/data/bottles/data.yml"),
             "custom_bottles_path: " + h.root() + "/disk/Bottles\n");
         return "launcher " + prefix;
       }},
      {"a bottle made in a folder of its own",
       [](FakeHome& h) {
         const std::string prefix =
             h.MakePrefix(h.root() + "/elsewhere/Quillmoor", {});
         // The folder in the bottles folder holds just this file; the prefix listed is the one its
         // Path names.
         h.Write(
             h.Home(".local/share/bottles/bottles/Quillmoor/placeholder.yml"),
             "Path: " + prefix + "\nCustom_Path: true\n");
         return "launcher " + prefix;
       }},
      {"a Steam library listed in config/libraryfolders.vdf only",
       [&](FakeHome& h) {
         const std::string steam = h.MakeFolder(h.Home(".local/share/Steam"));
         const std::string disk = h.MakeFolder(h.root() + "/disk2/Steam");
         h.Write(steam + "/config/libraryfolders.vdf",
                 library_list({steam, disk}));
         // Only disk has app 604829, so the row passes only if the list in config is read.
         return "steam " + h.MakeProtonPrefix(disk, "604829");
       }},
      {"a stale steamapps list does not hide a library the other lists",
       [&](FakeHome& h) {
         const std::string steam = h.MakeFolder(h.Home(".local/share/Steam"));
         const std::string disk2 = h.MakeFolder(h.root() + "/disk2/Steam");
         const std::string disk3 = h.MakeFolder(h.root() + "/disk3/Steam");
         h.Write(steam + "/steamapps/libraryfolders.vdf",
                 library_list({steam, disk2}));
         // disk3 is missing from the steamapps list. Discovery joins the lists instead of stopping
         // at the first one it can read, and this row fails if it stops.
         h.Write(steam + "/config/libraryfolders.vdf",
                 library_list({steam, disk2, disk3}));
         return "steam " + h.MakeProtonPrefix(disk3, "604829");
       }},
      {"a fault late in the list keeps the libraries before it",
       [&](FakeHome& h) {
         const std::string steam = h.MakeFolder(h.Home(".local/share/Steam"));
         const std::string disk = h.MakeFolder(h.root() + "/disk2/Steam");
         std::string vdf = library_list({steam, disk});
         // rfind finds the brace that closes the list, so the broken entry "2" lands after the
         // complete entries "0" and "1". Its path is followed by a bare word and the entry is
         // never closed, yet disk, from entry "1", must still be found.
         vdf.insert(vdf.rfind('}'), "\t\"2\"\n\t{\n\t\t\"path\" oops\n");
         h.Write(steam + "/steamapps/libraryfolders.vdf", vdf);
         return "steam " + h.MakeProtonPrefix(disk, "604829");
       }},
      {"an old installation and library spelled SteamApps",
       [&](FakeHome& h) {
         const std::string steam = h.MakeFolder(h.Home(".local/share/Steam"));
         const std::string disk = h.MakeFolder(h.root() + "/old/Steam");
         h.Write(steam + "/SteamApps/libraryfolders.vdf",
                 "\"LibraryFolders\"\n{\n\t\"1\"\t\t\"" + disk + "\"\n}\n");
         // Spelled out because the folder is SteamApps here. AddProtonPrefixes reports
         // steamapps/compatdata as no folder, which makes discovery go on to the second spelling.
         return "steam " +
                h.MakePrefix(disk + "/SteamApps/compatdata/604829/pfx",
                             {"steamuser"});
       }},
      {"a library Flatpak's Steam made inside its sandbox",
       [&](FakeHome& h) {
         const std::string sandbox = h.Home(".var/app/com.valvesoftware.Steam");
         const std::string steam =
             h.MakeFolder(sandbox + "/.local/share/Steam");
         // Named by its path inside the sandbox, where it is the home's.
         h.Write(steam + "/steamapps/libraryfolders.vdf",
                 library_list({h.home() + "/.local/share/Steam",
                               h.home() + "/SteamLibrary"}));
         // The list says SteamLibrary directly in the home folder. As the installation lies in the
         // sandbox, ListedLibraries also tries the same tail below the sandbox's folder, and that
         // is where the library exists.
         return "steam " +
                h.MakeProtonPrefix(sandbox + "/SteamLibrary", "604829");
       }},
      {"Heroic's default prefix, for a game that names none",
       [](FakeHome& h) {
         const std::string prefix = h.MakePrefix(h.root() + "/moved/Q", {});
         h.Write(h.Home(".config/heroic/config.json"),
                 "{\"defaultSettings\": {\"winePrefix\": \"" + prefix +
                     "\", \"wineVersion\": {\"type\": \"wine\"}}, "
                     "\"version\": \"v0\"}");
         // The game object has no "winePrefix" and takes the default from config.json. "version"
         // and "explicit" are no objects and so count as no games.
         h.Write(h.Home(".config/heroic/GamesConfig/Quillmoor.json"),
                 "{\"Quillmoor\": {\"autoInstallDxvk\": true}, "
                 "\"version\": \"v0\", \"explicit\": true}");
         return "launcher " + prefix;
       }},
      {"Lutris' games where XDG_CONFIG_HOME moved them",
       [](FakeHome& h) {
         const std::string config = h.MakeFolder(h.root() + "/xdg-config");
         // Set while the layout is built, since discovery reads the variable when it runs; the
         // loop below unsets it after the row.
         setenv("XDG_CONFIG_HOME", config.c_str(), 1);
         const std::string prefix = h.MakePrefix(h.root() + "/q", {});
         h.Write(config + "/lutris/games/q.yml",
                 "game:\n  prefix: " + prefix + "\n");
         return "launcher " + prefix;
       }},
      {"Heroic's games where XDG_CONFIG_HOME moved them",
       [](FakeHome& h) {
         const std::string config = h.MakeFolder(h.root() + "/xdg-config");
         setenv("XDG_CONFIG_HOME", config.c_str(), 1);
         const std::string prefix = h.MakePrefix(h.root() + "/q", {});
         h.Write(config + "/heroic/GamesConfig/q.json",
                 "{\"q\": {\"winePrefix\": \"" + prefix + "\"}}");
         return "launcher " + prefix;
       }},
      {"Bottles where XDG_DATA_HOME moved it",
       [](FakeHome& h) {
         const std::string data = h.MakeFolder(h.root() + "/xdg-data");
         setenv("XDG_DATA_HOME", data.c_str(), 1);
         return "launcher " + h.MakePrefix(data + "/bottles/bottles/Q", {});
       }},
      {"Lutris' games where XDG_DATA_HOME moved them",
       [](FakeHome& h) {
         const std::string data = h.MakeFolder(h.root() + "/xdg-data");
         setenv("XDG_DATA_HOME", data.c_str(), 1);
         const std::string prefix = h.MakePrefix(h.root() + "/q", {});
         // Lutris keeps games in a config and a data folder, and each follows its own XDG
         // variable, hence a row for both.
         h.Write(data + "/lutris/games/q.yml",
                 "game:\n  prefix: " + prefix + "\n");
         return "launcher " + prefix;
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A new home for each row, so that no row can pass on the layout of another.
    FakeHome home;
    // Has to run before discovery: it writes the files, may set the XDG variables and gives the
    // entry to look for.
    const std::string expected = c.arrange(home);
    EXPECT_THAT(Listed(DiscoverWinePrefixes(home.home())),
                ::testing::Contains(expected));
    // Reached even when the expectation fails, as EXPECT_THAT does not leave the loop. Left set,
    // the variables would send the next row to this row's folders as well.
    unsetenv("XDG_CONFIG_HOME");
    unsetenv("XDG_DATA_HOME");
  }
}

// However many game folders a library holds, the game's own and Steam's
// shortcuts are never passed over, and the cap takes the rest by name.
TEST_F(PrefixDiscoveryTest, ACrowdedLibraryStillYieldsTheGamesOwnPrefix) {
  // The ordinary apps are 1 to 10050, 50 more than the cap. The game's 604829 would sort behind
  // all of them and be cut, as would the shortcut 3000000000, which is above 2147483648 (2^31),
  // where shortcut ids begin.
  const std::string native = home_.MakeFolder(Home(kNativeSteam));
  const std::string compatdata = native + "/steamapps/compatdata";
  constexpr int kCrowd = 10050;  // above the cap of 10000
  home_.MakeFolder(compatdata);
  // Counts down so that the folders are not created in the order expected of the list. Empty
  // folders are enough, because a game folder is listed without a look at its pfx.
  for (int app = kCrowd; app >= 1; --app) {
    ASSERT_EQ(mkdir((compatdata + "/" + std::to_string(app)).c_str(), 0755), 0);
  }
  const std::string game = home_.MakeProtonPrefix(native, "604829");
  const std::string shortcut = home_.MakeProtonPrefix(native, "3000000000");
  const std::vector<std::string> found = Discover();
  // An assertion, because the lines below index the first three entries.
  ASSERT_GE(found.size(), 3u);
  // The game's folder is looked up by name before the folder is listed, so it comes first; the
  // shortcut follows, ahead of the ordinary apps.
  EXPECT_EQ(found[0], "steam " + game);
  EXPECT_EQ(found[1], "steam " + shortcut);
  EXPECT_EQ(found[2], "steam " + compatdata + "/1/pfx");
  // App 10000 is the last one under the cap and 10001 the first one cut. That holds for order by
  // number; sorted as text, 10001 would come near the front and stay.
  EXPECT_THAT(found, ::testing::Contains("steam " + compatdata + "/10000/pfx"));
  EXPECT_THAT(found, ::testing::Not(::testing::Contains("steam " + compatdata +
                                                        "/10001/pfx")));
}

// Config files nested past any sense are refused quickly, and the rest is
// still found.
TEST_F(PrefixDiscoveryTest, HostileConfigsAreRefusedAndTheRestFound) {
  // 81920 brackets, below the size at which a file goes unread, so it is the nesting bound of 64
  // that has to stop this one.
  home_.Write(Home(".config/lutris/games/deep.yml"),
              "game: " + std::string(80 * 1024, '['));
  // 1 MB is refused unread; 200 KB is read and refused at the nesting bound.
  home_.Write(Home(".config/heroic/GamesConfig/deep.json"),
              std::string(1 << 20, '['));
  home_.Write(Home(".config/heroic/GamesConfig/deeper.json"),
              std::string(200 * 1024, '['));
  home_.Write(Home(".config/heroic/config.json"), std::string(1 << 20, '{'));
  // With no custom path to be had from this file, discovery goes on to the "bottles" folder beside
  // it, which does not exist here either.
  home_.Write(Home(".local/share/bottles/data.yml"),
              "custom_bottles_path: " + std::string(80 * 1024, '{'));
  const std::string good = home_.MakePrefix(Outside("good"), {});
  // Lies in the same folder as deep.yml, so a refused file must not end the walk through its
  // neighbours.
  home_.Write(Home(".config/lutris/games/good.yml"),
              "game:\n  prefix: " + good + "\n");
  EXPECT_THAT(Discover(),
              ElementsAreArray({"launcher " + good, "plain " + Home(".wine")}));
}

}  // namespace
}  // namespace qlm
