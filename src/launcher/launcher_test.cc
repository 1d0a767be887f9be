// The launcher's behaviour on a window kept in memory: start-up with and
// without a settings file, loading, saving, the resets, About, Open and the
// binding captures, with the settings folders in a fresh temporary folder.
#include "launcher/launcher.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#ifndef _WIN32
#include <sys/stat.h>
#include <unistd.h>
#endif

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <initializer_list>
#include <iterator>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "launcher/fake_launcher_view.h"
#include "launcher/player_texts_test_support.h"
#ifndef _WIN32
#include "platform/wine_prefixes/fake_home_test_support.h"
#endif
#include "settings/binding_slots.h"
#include "settings/portable_test_support.h"
#include "settings/settings_reader.h"
#include "settings/settings_test_support.h"

namespace qlm {
namespace {

namespace fs = std::filesystem;
using settings_test::PathOf;
using settings_test::ReadWholeFile;
using settings_test::Utf8;
using settings_test::WriteWholeFile;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::StartsWith;
using Kind = ShownBox::Kind;

constexpr CaptureSlot Keyboard(int slot) {
  return {BindingColumn::kKeyboard, slot};
}
constexpr CaptureSlot Controller(int slot) {
  return {BindingColumn::kController, slot};
}

constexpr char kTitle[] = "quillmoor-launcher";

// The captions of both capture buttons of each slot.
constexpr const char* kCaptions[kSlotCount] = {
    "Left", "Right",  "Up",        "Down", "Select", "Cancel",
    "Menu", "Change", "Prev page", "Map",  "Pause"};

// What both resets put in each slot.
struct Defaults {
  const char* key_name;
  const char* keycode;
  const char* button;
};
constexpr Defaults kDefaults[kSlotCount] = {{"Left", "1073741904", "13"},
                                            {"Right", "1073741903", "14"},
                                            {"Up", "1073741906", "11"},
                                            {"Down", "1073741905", "12"},
                                            {"Enter", "13", "0"},
                                            {"Space", "32", "1"},
                                            {"Tab", "9", "3"},
                                            {"C", "99", "2"},
                                            {"Z", "122", "9"},
                                            {"M", "109", "10"},
                                            {"Esc", "27", "6"}};

// A launcher on a window in memory, with services the test answers.
struct Rig {
  explicit Rig(LauncherOptions options)
      : launcher(std::make_unique<Launcher>(view, services.services(),
                                            std::move(options))) {
    view.set_launcher(launcher.get());
  }

  EventLog log;
  FakeLauncherView view{log};
  FakeLauncherServices services{log};
  std::unique_ptr<Launcher> launcher;
};

// The settings folders in a fresh temporary folder, as the environment of a
// player names them (under Wine, or on Windows with the system's
// separators), below a user name with letters outside ASCII.
class LauncherTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // "Jürgen Ωmega".
    root_ = PathOf(settings_test::MakeFreshFolder(
        "qlm-launcher-J\xC3\xBCrgen \xCE\xA9mega-"));
    ASSERT_FALSE(root_.empty());
    program_data_ = root_ / "ProgramData";
    local_app_data_ = root_ / "Local";
    fs::create_directories(program_data_);
    fs::create_directories(local_app_data_);
    settings_test::SetEnv("ProgramData", Utf8(program_data_));
    settings_test::SetEnv("LocalAppData", Utf8(local_app_data_));
  }
  void TearDown() override {
    rig_.reset();
    fs::remove_all(root_);
  }

  fs::path StorageFile() const {
    return program_data_ / "Steam" / "RLD!" / "604829" / "storage" / "QLM.ini";
  }
  fs::path LocalFile() const { return local_app_data_ / "QLM" / "QLM.ini"; }

  // The path the launcher uses, with every separator a '/': on Windows the
  // library joins its parts with '/' to folders that come with '\', which
  // names the same file. Elsewhere the text is compared as it is.
  std::string LocationPath() { return Slashed(launcher().location().path); }
  static std::string Slashed(std::string path) {
#ifdef _WIN32
    std::replace(path.begin(), path.end(), '\\', '/');
#endif
    return path;
  }
  static std::string Slashed(const fs::path& path) {
    return Slashed(Utf8(path));
  }

  static LauncherOptions Options(CaptureDelays delays = {}) {
    LauncherOptions options;
    options.application_title = kTitle;
    options.capture_delays = delays;
    return options;
  }

  // Makes a launcher and runs its start-up.
  void Start(CaptureDelays delays = {}) {
    rig_ = std::make_unique<Rig>(Options(delays));
    rig_->launcher->Start();
  }

  Launcher& launcher() { return *rig_->launcher; }
  FakeLauncherView& view() { return rig_->view; }
  FakeLauncherServices& services() { return rig_->services; }

  // Clicks the capture button of `capture` and lets its timer tick.
  void Capture(CaptureSlot capture) {
    launcher().OnCaptureClick(capture);
    view().FireTimer(capture);
  }

  fs::path root_, program_data_, local_app_data_;
  std::unique_ptr<Rig> rig_;
};

TEST_F(LauncherTest, StartWithAFilePlaysFillsLoadsThenShowsWithoutABox) {
  WriteWholeFile(StorageFile(),
                 "[Video]\nWindowWidth=\"1600\"\nWindowHeight = '1200'\n"
                 "Fullscreen=1 ; on\nPauseInBG=$1\n[Keyboard]\nLeft=\"97\"\n"
                 "Select=abc\nPause=43\n[Joystick]\nLeft=7\nMap=\n[Other]\n5\n"
                 "[Language]\n 2\n1\n");
  WriteWholeFile(LocalFile(), "[Video]\nFullscreen=0\n");  // never looked at
  Start();
  EXPECT_THAT(rig_->log.events(),
              ElementsAre("sound", "list entry", "control set", "show"));
  EXPECT_EQ(services().sound.plays, 1);
  EXPECT_TRUE(view().boxes().empty());
  EXPECT_EQ(view().beeps(), 0);
  EXPECT_TRUE(view().shown());
  EXPECT_EQ(LocationPath(), Slashed(StorageFile()));
  EXPECT_FALSE(launcher().location().missing);
  EXPECT_THAT(
      view().video_mode_entries(),
      ElementsAre("800x600 @ 60Hz", "1024x614 @ 60Hz", "1024x768 @ 60Hz",
                  "1280x720 @ 60Hz", "1280x768 @ 60Hz", "1280x960 @ 60Hz",
                  "1280x1024 @ 60Hz", "1366x768 @ 60Hz", "1440x900 @ 60Hz",
                  "1600x900 @ 60Hz", "1680x1050 @ 60Hz", "1920x1080 @ 60Hz"));
  EXPECT_THAT(view().language_entries(),
              ElementsAre("English", "Francais", "Italiano", "Deutsch",
                          "Espanol", "Portugues", "Russian"));

  EXPECT_EQ(view().VideoMode(), "1600x1200 @ 60Hz");
  EXPECT_TRUE(view().Fullscreen());
  EXPECT_FALSE(view().PauseInBackground());
  // The topmost digit line of [Language], blanks around it not counting.
  EXPECT_EQ(view().Language(), "Italiano");
  struct Row {
    int slot;
    const char* key_name;
    const char* keycode;
    const char* button;
  };
  const Row rows[] = {
      {0, "A", "97", "7"},         {4, "", "abc", "..."},
      {10, "=", "43", "..."},       // as stored, not rewritten
      {5, "Backpace", "8", "..."},  // absent: the window's design key
      {9, "M", "109", ""},          // stored empty
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.slot);
    EXPECT_EQ(view().KeyName(row.slot), row.key_name);
    EXPECT_EQ(view().Keycode(row.slot), row.keycode);
    EXPECT_EQ(view().ButtonNumber(row.slot), row.button);
  }
}

// Keycodes the key name table cannot name show as the character they stand
// for, so that the player sees which key is bound.
TEST_F(LauncherTest, KeycodesTheTableCannotNameShowTheirCharacter) {
  WriteWholeFile(StorageFile(),
                 "[Keyboard]\r\nLeft=246\r\nRight=41\r\nUp=1092\r\n"
                 "Down=1073741824\r\nSelect=0246\r\nCancel=8\r\n");
  Start();
  struct Shown {
    const char* keycode;
    const char* name;
  };
  const Shown shown[] = {
      // O with diaeresis, a right parenthesis, Cyrillic ef.
      {"246", "\xC3\xB6"},
      {"41", ")"},
      {"1092", "\xD1\x84"},
      // No key the game knows, and no keycode as the launcher writes them.
      {"1073741824", ""},
      {"0246", ""},
      // The table's name.
      {"8", "Backpace"},
  };
  for (int slot = 0; slot < static_cast<int>(std::size(shown)); ++slot) {
    SCOPED_TRACE(slot);
    EXPECT_EQ(view().Keycode(slot), shown[slot].keycode);
    EXPECT_EQ(view().KeyName(slot), shown[slot].name);
  }
}

// Half a stored size is shown as it is, matches no mode, and a save leaves
// the stored line alone rather than writing the first mode's size.
TEST_F(LauncherTest, HalfAStoredSizeIsShownAndKeptBySaving) {
  WriteWholeFile(StorageFile(), "[Video]\r\nWindowWidth=1920\r\n");
  Start();
  EXPECT_EQ(view().VideoMode(), "1920x @ 60Hz");
  launcher().OnSave();
  const std::string saved = ReadWholeFile(StorageFile());
  EXPECT_TRUE(
      saved.starts_with("[Video]\r\nWindowWidth=1920\r\nFullscreen = 0\r\n"))
      << saved;
  EXPECT_EQ(saved.find("WindowHeight"), std::string::npos) << saved;
}

TEST_F(LauncherTest, StartWithoutAFileWarnsBeforeTheWindowThenPutsDefaults) {
  fs::create_directories(LocalFile().parent_path());
  Start();
  // The warning is waited for before anything else happens.
  EXPECT_THAT(rig_->log.events(), ElementsAre("beep", "box", "control set",
                                              "sound", "list entry", "show"));
  ASSERT_EQ(view().boxes().size(), 1u);
  const ShownBox& warning = view().boxes()[0];
  EXPECT_EQ(warning.kind, Kind::kUntilClosed);
  EXPECT_EQ(warning.caption, player_texts::kCaption);
  EXPECT_THAT(warning.text,
              StartsWith(std::string(player_texts::kMissingFileWarning) +
                         "\n\nLooked in "));
  EXPECT_EQ(warning.icon, MessageIcon::kNone);
  EXPECT_FALSE(warning.window_shown);
  EXPECT_EQ(view().beeps(), 1);
  EXPECT_TRUE(view().shown());
  EXPECT_TRUE(launcher().location().missing);
  EXPECT_EQ(launcher().location().path, "");
  for (int slot = 0; slot < kSlotCount; ++slot) {
    SCOPED_TRACE(kCaptions[slot]);
    EXPECT_EQ(view().KeyName(slot), kDefaults[slot].key_name);
    EXPECT_EQ(view().Keycode(slot), kDefaults[slot].keycode);
    EXPECT_EQ(view().ButtonNumber(slot), kDefaults[slot].button);
  }
}

// Without a file, the warning says where the launcher looked and where the
// first save goes: the game's storage folder when it is there, else its own
// folder. When the game has made neither, it says so, and the save creates
// nothing.
TEST_F(LauncherTest, FirstSaveGoesToTheGamesFolderOrSaysItMustRunFirst) {
  struct Case {
    const char* what;
    bool storage_folder;
    bool local_folder;
    bool command_line_help;
  };
  const Case cases[] = {
      {"storage folder only", true, false, false},
      {"the game's own folder only", false, true, false},
      {"both: the storage folder", true, true, true},
      {"neither", false, false, false},
      {"neither, with the command line's help", false, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fs::remove_all(program_data_);
    fs::remove_all(local_app_data_);
    fs::create_directories(program_data_);
    fs::create_directories(local_app_data_);
    if (c.storage_folder) fs::create_directories(StorageFile().parent_path());
    if (c.local_folder) fs::create_directories(LocalFile().parent_path());
    LauncherOptions options = Options();
    options.command_line_help = c.command_line_help;
    rig_ = std::make_unique<Rig>(std::move(options));
    launcher().Start();
    launcher().OnSave();

    ASSERT_EQ(view().boxes().size(), 2u);
    const std::string& warning = view().boxes()[0].text;
    const ShownBox& outcome = view().boxes()[1];
    const std::string where = "Looked in " + Utf8(StorageFile().parent_path()) +
                              " and " + Utf8(LocalFile().parent_path()) + ".";
    if (c.storage_folder || c.local_folder) {
      const fs::path created = c.storage_folder ? StorageFile() : LocalFile();
      std::string expected = std::string(player_texts::kMissingFileWarning) +
                             "\n\n" + where + "\nThe first save creates " +
                             Utf8(created) + ".";
      if (c.command_line_help) {
        expected +=
            "\nIf your QLM.ini is elsewhere: quillmoor-launcher "
            "--list-settings-files shows every place looked in, and "
            "--settings-file FILE uses the file you name.";
      }
      EXPECT_EQ(Slashed(warning), Slashed(expected));
      EXPECT_EQ(outcome.text, player_texts::kSaved);
      EXPECT_EQ(ReadWholeFile(created), settings_test::kFirstSaveText);
      EXPECT_EQ(LocationPath(), Slashed(created));
      continue;
    }
    std::string hint =
        "Quillmoor has not made its settings folder yet, so the launcher "
        "cannot tell which of its two folders the game will read. Start "
        "Quillmoor once, close it, then click \"Save options\".";
    std::string error =
        "Cannot create QLM.ini: Quillmoor has not made its settings folder "
        "yet. Start Quillmoor once, close it, then click \"Save options\" "
        "again";
    if (c.command_line_help) {
      hint +=
          " Or start the launcher with --settings-file FILE to name the "
          "file.";
      error +=
          ", or start the launcher with --settings-file FILE to name "
          "the file";
    }
    EXPECT_EQ(warning,
              std::string(player_texts::kMissingFileWarning) + "\n\n" + hint);
    EXPECT_EQ(outcome,
              (ShownBox{Kind::kModal, kTitle, error + ".", MessageIcon::kError,
                        /*window_shown=*/true}));
    EXPECT_EQ(launcher().location().path, "");
    // Nothing is made: neither folder, nor the file.
    EXPECT_TRUE(fs::is_empty(program_data_));
    EXPECT_TRUE(fs::is_empty(local_app_data_));
  }
}

// A file the player named and that is not there yet: the warning's own
// text, and the first save creates it.
TEST_F(LauncherTest, ANamedFileNotThereYetGetsThePlainWarning) {
  LauncherOptions options = Options();
  options.settings_file = Utf8(root_ / "mine.ini");
  options.command_line_help = true;
  rig_ = std::make_unique<Rig>(std::move(options));
  launcher().Start();
  ASSERT_EQ(view().boxes().size(), 1u);
  EXPECT_EQ(view().boxes()[0].text, player_texts::kMissingFileWarning);
  launcher().OnSave();
  EXPECT_EQ(ReadWholeFile(root_ / "mine.ini"), settings_test::kFirstSaveText);
}

TEST_F(LauncherTest, FirstSaveWritesTheGamesFileAndReportsSuccessWithABeep) {
  fs::create_directories(LocalFile().parent_path());
  Start();
  launcher().OnSave();
  EXPECT_EQ(ReadWholeFile(LocalFile()), settings_test::kFirstSaveText);
  EXPECT_EQ(LocationPath(), Slashed(LocalFile()));
  EXPECT_TRUE(launcher().location().missing);  // set once, never cleared
  EXPECT_EQ(view().boxes().back(),
            (ShownBox{Kind::kModal, kTitle, player_texts::kSaved,
                      MessageIcon::kNone, /*window_shown=*/true}));
  EXPECT_EQ(view().boxes().size(), 2u);  // the warning, then the success
  EXPECT_EQ(view().beeps(), 2);
  const std::vector<std::string>& events = rig_->log.events();
  ASSERT_GE(events.size(), 2u);
  EXPECT_THAT(std::vector(events.end() - 2, events.end()),
              ElementsAre("beep", "box"));
}

#ifndef _WIN32
// On Linux, where nothing in the environment names the folders: the
// warning sums up the prefixes looked in, and the first save goes where the
// game has made its folder, or nowhere.
TEST(DiscoveredLauncherTest, WarnsWithThePrefixesAndSavesWhereTheGameRan) {
  settings_test::FakeHome home;
  const settings_test::FakeHome::Prefixes p = home.MakeOneOfEach();
  const std::string created =
      settings_test::FakeHome::ProgramDataFile(p.second_library);
  home.MakeFolder(fs::path(created).parent_path().string());
  LauncherOptions options;
  options.application_title = kTitle;
  options.command_line_help = true;
  Rig rig(options);
  rig.launcher->Start();
  rig.launcher->OnSave();
  ASSERT_EQ(rig.view.boxes().size(), 2u);
  EXPECT_EQ(rig.view.boxes()[0].text,
            std::string(player_texts::kMissingFileWarning) +
                "\n\nLooked in 7 Wine prefixes: 3 of Steam, 3 of Lutris, "
                "Heroic or Bottles and " +
                home.Home(".wine") + ".\nThe first save creates " + created +
                ".\nIf your QLM.ini is elsewhere: quillmoor-launcher "
                "--list-settings-files shows every place looked in, and "
                "--settings-file FILE uses the file you name.");
  EXPECT_EQ(rig.view.boxes()[1].text, player_texts::kSaved);
  EXPECT_EQ(ReadWholeFile(created), settings_test::kFirstSaveText);
}

TEST(DiscoveredLauncherTest, WithoutAnyPrefixTheSaveSaysTheGameMustRunFirst) {
  settings_test::FakeHome home;
  LauncherOptions options;
  options.application_title = kTitle;
  options.command_line_help = true;
  Rig rig(options);
  rig.launcher->Start();
  rig.launcher->OnSave();
  ASSERT_EQ(rig.view.boxes().size(), 2u);
  EXPECT_THAT(rig.view.boxes()[0].text,
              HasSubstr("Quillmoor has not made its settings folder yet"));
  EXPECT_THAT(rig.view.boxes()[0].text, HasSubstr("--settings-file FILE"));
  EXPECT_EQ(rig.view.boxes()[1].icon, MessageIcon::kError);
  EXPECT_THAT(rig.view.boxes()[1].text,
              StartsWith("Cannot create QLM.ini: Quillmoor has not made its "
                         "settings folder yet."));
  EXPECT_TRUE(fs::is_empty(home.home()));
}
#endif  // _WIN32

TEST_F(LauncherTest, SaveFailureShowsTheErrorBoxAndNoSuccess) {
  WriteWholeFile(StorageFile(), "[Video]\r\nFullscreen=1\r\n");
  using fs::perms;
  fs::permissions(StorageFile(),
                  perms::owner_read | perms::group_read | perms::others_read);
  Start();
  ASSERT_EQ(LocationPath(), Slashed(StorageFile()));
  launcher().OnSave();
  EXPECT_THAT(view().boxes(), ElementsAre(ShownBox{
                                  Kind::kModal, kTitle,
                                  settings_test::kUnableToWriteTo +
                                      launcher().location().path + ".",
                                  MessageIcon::kError, /*window_shown=*/true}));
  EXPECT_EQ(view().beeps(), 0);
  EXPECT_EQ(ReadWholeFile(StorageFile()), "[Video]\r\nFullscreen=1\r\n");
  // Windows removes no read-only file, the folder's teardown included.
  fs::permissions(StorageFile(), perms::owner_write, fs::perm_options::add);
}

#ifndef _WIN32
// Root reads and writes any file, so while the launcher meets the file the
// process runs with the effective ids of the user nobody, for whom
// permissions count as they do for a player.
class AsPlayer {
 public:
  static constexpr uid_t kPlayer = 65534;
  AsPlayer() {
    if (geteuid() != 0) return;
    active_ = setegid(kPlayer) == 0 && seteuid(kPlayer) == 0;
    EXPECT_TRUE(active_) << "cannot act as nobody";
  }
  ~AsPlayer() {
    if (active_ && (seteuid(0) != 0 || setegid(0) != 0)) std::abort();
  }
  AsPlayer(const AsPlayer&) = delete;
  AsPlayer& operator=(const AsPlayer&) = delete;

 private:
  bool active_ = false;
};

TEST_F(LauncherTest, UnreadableFileShowsAnErrorBoxAndASaveIsRefused) {
  const bool root = geteuid() == 0;
  const std::string path = Utf8(StorageFile());
  const std::string old_text =
      "[Video]\r\nFullscreen=1\r\n[Mods]\r\nkeep=1\r\n";
  // A save in a run that could not read the file would put the window's
  // design values over it, even once the file can be read again.
  const std::string refusal =
      "Cannot save: " + path +
      " could not be read when the launcher started, so the window does not "
      "show what it holds and saving would replace it. Start the launcher "
      "again once the file can be read.";
  struct Case {
    const char* what;
    bool players;  // the player's own file, else another user's
    mode_t mode;
    mode_t mode_at_save;  // 0: unchanged
  };
  const Case cases[] = {
      {"the player's file that the player may write but not read", true, 0200,
       0},
      {"the player's file that becomes readable before the save", true, 0200,
       0600},
      {"another user's file in the player's folder", false, 0600, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    if (!c.players && !root) continue;  // only root makes another's file
    fs::remove(StorageFile());
    WriteWholeFile(StorageFile(), old_text);
    ASSERT_EQ(::chmod(path.c_str(), c.mode), 0);
    if (root) {
      const uid_t owner = c.players ? AsPlayer::kPlayer : 0;
      ASSERT_EQ(::chown(path.c_str(), owner, owner), 0);
      ASSERT_EQ(::chown(StorageFile().parent_path().c_str(), AsPlayer::kPlayer,
                        AsPlayer::kPlayer),
                0);
    }
    struct stat before;
    ASSERT_EQ(::stat(path.c_str(), &before), 0);

    std::vector<ShownBox> boxes;
    bool shown = false;
    {
      AsPlayer player;
      Rig rig(Options());
      rig.launcher->Start();
      EXPECT_FALSE(rig.launcher->location().missing);
      shown = rig.view.shown();
      if (c.mode_at_save != 0) {
        ASSERT_EQ(::chmod(path.c_str(), c.mode_at_save), 0);
      }
      rig.launcher->OnSave();
      boxes = rig.view.boxes();
    }

    EXPECT_TRUE(shown);
    EXPECT_THAT(
        boxes,
        ElementsAre(ShownBox{Kind::kModal, kTitle,
                             settings_test::kCannotOpenFile + path + ".",
                             MessageIcon::kError,
                             /*window_shown=*/false},
                    ShownBox{Kind::kModal, kTitle, refusal, MessageIcon::kError,
                             /*window_shown=*/true}));
    struct stat after;
    ASSERT_EQ(::stat(path.c_str(), &after), 0);
    EXPECT_EQ(after.st_ino, before.st_ino);
    if (c.mode_at_save == 0) {
      EXPECT_EQ(after.st_mode, before.st_mode);
    }
    EXPECT_EQ(after.st_uid, before.st_uid);
    // Only root reads a file without read permission; now that its mode has
    // been checked, its owner may grant that again to compare the content.
    ASSERT_EQ(::chmod(path.c_str(), 0600), 0);
    EXPECT_EQ(ReadWholeFile(StorageFile()), old_text);
    std::vector<std::string> names;
    for (const auto& entry :
         fs::directory_iterator(StorageFile().parent_path())) {
      names.push_back(entry.path().filename());
    }
    EXPECT_EQ(names, std::vector<std::string>{"QLM.ini"});
  }
}
#endif  // _WIN32

TEST_F(LauncherTest, ResetsPutTheirColumnBackAndLeaveTheOther) {
  // Every slot on A and on button 7: all of them shared.
  std::string file = "[Keyboard]\r\n";
  for (const BindingSlot& slot : kBindingSlots) {
    file += std::string(slot.settings_key) + "=97\r\n";
  }
  file += "[Joystick]\r\n";
  for (const BindingSlot& slot : kBindingSlots) {
    file += std::string(slot.settings_key) + "=7\r\n";
  }
  WriteWholeFile(StorageFile(), file);
  Start();

  launcher().OnResetKeyboard();
  for (int slot = 0; slot < kSlotCount; ++slot) {
    SCOPED_TRACE(kCaptions[slot]);
    EXPECT_EQ(view().KeyName(slot), kDefaults[slot].key_name);
    EXPECT_EQ(view().Keycode(slot), kDefaults[slot].keycode);
    EXPECT_FALSE(view().MarkedShared(Keyboard(slot)));
    EXPECT_EQ(view().ButtonNumber(slot), "7");
    EXPECT_TRUE(view().MarkedShared(Controller(slot)));
  }

  launcher().OnResetController();
  for (int slot = 0; slot < kSlotCount; ++slot) {
    SCOPED_TRACE(kCaptions[slot]);
    EXPECT_EQ(view().ButtonNumber(slot), kDefaults[slot].button);
    EXPECT_FALSE(view().MarkedShared(Controller(slot)));
    EXPECT_EQ(view().KeyName(slot), kDefaults[slot].key_name);
    EXPECT_EQ(view().Keycode(slot), kDefaults[slot].keycode);
  }
  EXPECT_TRUE(view().boxes().empty());
}

TEST_F(LauncherTest, AboutShowsTheFixedTextWithoutBlockingTheWindow) {
  WriteWholeFile(StorageFile(), "[Video]\r\n");
  Start();
  launcher().OnAbout();
  EXPECT_THAT(view().boxes(),
              ElementsAre(ShownBox{Kind::kModeless, player_texts::kCaption,
                                   player_texts::kAbout, MessageIcon::kNone,
                                   /*window_shown=*/true}));
  EXPECT_EQ(view().beeps(), 0);
}

// The opener answers long after the click; only a failure is told, in a box
// that leaves the window usable, with the path in sight.
TEST_F(LauncherTest, OpenHandsThePathToTheOpenerAndTellsOnlyAFailure) {
  WriteWholeFile(StorageFile(), "[Video]\r\n");
  for (const bool opened : {true, false}) {
    SCOPED_TRACE(opened ? "opened" : "not opened");
    Start();
    ASSERT_EQ(LocationPath(), Slashed(StorageFile()));
    const std::string path = launcher().location().path;
    const std::string nothing_opened =
        "No program could open the settings file:\n" + path +
        "\n\nOpen it with a text editor of your choice.";
    EXPECT_EQ(NothingOpenedText(path), nothing_opened);
    launcher().OnOpen();
    EXPECT_THAT(services().opener.paths, ElementsAre(path));
    EXPECT_TRUE(view().boxes().empty());  // nothing before the answer
    services().opener.Answer(opened);
    if (opened) {
      EXPECT_TRUE(view().boxes().empty());
    } else {
      EXPECT_THAT(view().boxes(),
                  ElementsAre(ShownBox{Kind::kModeless, player_texts::kCaption,
                                       nothing_opened, MessageIcon::kNone,
                                       /*window_shown=*/true}));
    }
  }
}

TEST_F(LauncherTest, OpenAnsweredAfterTheLauncherIsGoneShowsNothing) {
  WriteWholeFile(StorageFile(), "[Video]\r\n");
  Start();
  launcher().OnOpen();
  rig_->launcher.reset();
  services().opener.Answer(false);
  EXPECT_TRUE(view().boxes().empty());
}

TEST_F(LauncherTest, OpenWithoutAFileSaysThereIsNoneYet) {
  Start();
  launcher().OnOpen();
  EXPECT_TRUE(services().opener.paths.empty());
  ASSERT_EQ(view().boxes().size(), 2u);  // after the start-up warning
  EXPECT_EQ(view().boxes()[1],
            (ShownBox{Kind::kModal, player_texts::kCaption,
                      player_texts::kNoSettingsFileYet, MessageIcon::kNone,
                      /*window_shown=*/true}));
}

// HeldKeys for a test: virtual-key codes with the character each types.
HeldKeys Holding(std::initializer_list<std::pair<std::uint8_t, char32_t>> keys,
                 bool keypad_enter = false) {
  HeldKeys held;
  for (const auto& [code, character] : keys) held.Press(code, character);
  if (keypad_enter) held.PressKeypadEnter();
  return held;
}

TEST_F(LauncherTest, KeyHeldAtTheTickIsBoundInEverySlot) {
  WriteWholeFile(StorageFile(), "[Joystick]\r\nLeft=7\r\n");
  Start();
  struct Case {
    const char* what;
    HeldKeys held;
    const char* name;
    const char* keycode;
  };
  const Case cases[kSlotCount] = {
      {"A", Holding({{65, U'a'}}), "A", "97"},
      {"A and Z", Holding({{65, U'a'}, {90, U'z'}}), "Z", "122"},
      {"Enter and A", Holding({{13, 0}, {65, U'a'}}), "A", "97"},
      {"left Shift and a letter", Holding({{160, 0}, {81, U'q'}}), "LShift",
       "1073742049"},
      {"right Shift and left Ctrl", Holding({{161, 0}, {162, 0}}), "LCtrl",
       "1073742048"},
      {"Backspace", Holding({{8, 0}}), "Backpace", "8"},
      {"keypad Enter", Holding({}, /*keypad_enter=*/true), "NumPadEnter",
       "1073741912"},
      {"keypad divide", Holding({{111, 0}}), "NumPadDivide", "1073741908"},
      {"Space", Holding({{32, U' '}}), "Space", "32"},
      {"F13", Holding({{124, 0}}), "F13", "1073741928"},
      {"o with diaeresis", Holding({{186, U'\u00F6'}}), "\xC3\xB6", "246"},
  };
  for (int slot = 0; slot < kSlotCount; ++slot) {
    const Case& c = cases[slot];
    SCOPED_TRACE(c.what);
    const std::string button = view().ButtonNumber(slot);
    launcher().OnCaptureClick(Keyboard(slot));
    EXPECT_EQ(view().Caption(Keyboard(slot)), player_texts::kPressAnyButton);
    EXPECT_EQ(view().ArmedSeconds(Keyboard(slot)), 2.0);
    EXPECT_FALSE(view().TimerArmed(Controller(slot)));
    // What is held at the click does not count, only what is held at the
    // tick.
    services().keyboard.held = c.held;
    view().FireTimer(Keyboard(slot));
    services().keyboard.held = HeldKeys();
    EXPECT_FALSE(view().TimerArmed(Keyboard(slot)));
    EXPECT_EQ(view().Caption(Keyboard(slot)), kCaptions[slot]);
    EXPECT_EQ(view().KeyName(slot), c.name);
    EXPECT_EQ(view().Keycode(slot), c.keycode);
    // The controller binding of the slot is another matter.
    EXPECT_EQ(view().ButtonNumber(slot), button);
    EXPECT_EQ(view().Caption(Controller(slot)), kCaptions[slot]);
  }
  EXPECT_EQ(services().keyboard.reads, kSlotCount);
  EXPECT_EQ(services().controller.reads, 0);
  EXPECT_TRUE(view().boxes().empty());
}

// Players tap the key after the click: a key counts when it is held at the
// tick or went down after the click, but not a key that was down at the
// click until it is released and pressed again.
TEST_F(LauncherTest, TappedKeyCountsAndAKeyDownAtTheClickDoesNot) {
  WriteWholeFile(StorageFile(), "[Keyboard]\r\nLeft=109\r\n");
  Start();
  struct Case {
    const char* what;
    HeldKeys down_at_click;
    std::function<void(FakeKeyboardState&)> between;  // click to tick
    const char* name;
    const char* keycode;
  };
  const Case cases[] = {
      {"a tap of A released before the tick",
       {},
       [](FakeKeyboardState& keys) { keys.Tap(65, U'a'); },
       "A",
       "97"},
      {"a key held from before the click, released before the tick",
       Holding({{13, 0}}),
       [](FakeKeyboardState& keys) {
         keys.held = HeldKeys();
         keys.Release(13);
       },
       "M", "109"},
      {"a key held from before the click through the tick",
       Holding({{32, U' '}}), [](FakeKeyboardState&) {}, "M", "109"},
      {"a tap of A and a hold of left Shift",
       {},
       [](FakeKeyboardState& keys) {
         keys.Tap(65, U'a');
         keys.held = Holding({{160, 0}});
       },
       "LShift",
       "1073742049"},
      {"the clicking key released, then tapped again", Holding({{13, 0}}),
       [](FakeKeyboardState& keys) {
         keys.held = HeldKeys();
         keys.Release(13);
         keys.Tap(13);
       },
       "Enter", "13"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    view().SetKeyName(0, "M");
    view().SetKeycode(0, "109");
    services().keyboard.held = c.down_at_click;
    launcher().OnCaptureClick(Keyboard(0));
    c.between(services().keyboard);
    view().FireTimer(Keyboard(0));
    services().keyboard.held = HeldKeys();
    EXPECT_EQ(view().KeyName(0), c.name);
    EXPECT_EQ(view().Keycode(0), c.keycode);
    EXPECT_EQ(view().Caption(Keyboard(0)), "Left");
  }
  EXPECT_EQ(view().beeps(), 0);
}

// A key that has no keycode the game can be given is refused where the
// player sees it: the slot keeps its binding and the window beeps.
TEST_F(LauncherTest, KeyWithoutAKeycodeIsRefusedWithABeep) {
  WriteWholeFile(StorageFile(), "[Keyboard]\r\nLeft=109\r\n");
  Start();
  launcher().OnCaptureClick(Keyboard(0));
  services().keyboard.held = Holding({{229, 0}});  // an IME's process key
  view().FireTimer(Keyboard(0));
  services().keyboard.held = HeldKeys();
  EXPECT_EQ(view().KeyName(0), "M");
  EXPECT_EQ(view().Keycode(0), "109");
  EXPECT_EQ(view().beeps(), 1);
  EXPECT_EQ(view().Caption(Keyboard(0)), "Left");
  // The Windows key binds the game's keycode for it.
  launcher().OnCaptureClick(Keyboard(0));
  services().keyboard.held = Holding({{91, 0}});
  view().FireTimer(Keyboard(0));
  EXPECT_EQ(view().KeyName(0), "LGui");
  EXPECT_EQ(view().Keycode(0), "1073742051");
  EXPECT_EQ(view().beeps(), 1);
}

TEST_F(LauncherTest, HighestHeldButtonUpToTwentyIsBoundInEverySlot) {
  WriteWholeFile(StorageFile(), "[Joystick]\r\nLeft=13\r\nRight=abc\r\n");
  Start();
  struct Case {
    std::uint32_t buttons;  // bit k: button k held
    const char* bound;
  };
  const Case cases[kSlotCount] = {
      {0, "13"},  // nothing held: left as it was
      {0, "abc"},
      {1u << 0, "0"},
      {(1u << 2) | (1u << 5), "5"},
      {1u << 20, "20"},
      {(1u << 21) | (1u << 23), "..."},  // above 20: ignored
      {(1u << 20) | (1u << 31), "20"},
      {(1u << 9) | (1u << 10) | (1u << 11), "11"},
      {1u << 1, "1"},
      {0xFFFFFu, "19"},
      {1u << 14, "14"},
  };
  for (int slot = 0; slot < kSlotCount; ++slot) {
    const Case& c = cases[slot];
    SCOPED_TRACE(kCaptions[slot]);
    const std::string key_name = view().KeyName(slot);
    launcher().OnCaptureClick(Controller(slot));
    EXPECT_EQ(view().Caption(Controller(slot)), player_texts::kHoldAnyButton);
    EXPECT_EQ(view().ArmedSeconds(Controller(slot)), 3.0);
    EXPECT_FALSE(launcher().KeyboardCapturePending());
    services().controller.buttons = c.buttons;
    view().FireTimer(Controller(slot));
    services().controller.buttons = 0;
    EXPECT_FALSE(view().TimerArmed(Controller(slot)));
    EXPECT_EQ(view().Caption(Controller(slot)), kCaptions[slot]);
    EXPECT_EQ(view().ButtonNumber(slot), c.bound);
    EXPECT_EQ(view().KeyName(slot), key_name);
  }
  EXPECT_EQ(services().keyboard.reads, 0);
}

TEST_F(LauncherTest, NothingHeldAtTheTickLeavesTheBindingAsItWas) {
  WriteWholeFile(
      StorageFile(),
      "[Keyboard]\r\nLeft=43\r\nRight=abc\r\n[Joystick]\r\nLeft=7\r\n");
  Start();
  for (const CaptureSlot capture : {Keyboard(0), Keyboard(1), Controller(0)}) {
    launcher().OnCaptureClick(capture);
  }
  for (const CaptureSlot capture : {Keyboard(0), Keyboard(1), Controller(0)}) {
    view().FireTimer(capture);
    EXPECT_EQ(view().Caption(capture), kCaptions[capture.slot]);
  }
  EXPECT_EQ(view().KeyName(0), "=");
  EXPECT_EQ(view().Keycode(0), "43");
  EXPECT_EQ(view().KeyName(1), "");
  EXPECT_EQ(view().Keycode(1), "abc");
  EXPECT_EQ(view().ButtonNumber(0), "7");
}

// Keys and buttons held while the launcher starts bind nothing, and a save
// writes back what the file held.
TEST_F(LauncherTest, NothingIsSampledAtStartUp) {
  const std::string stored =
      "[Video]\r\nWindowWidth = 800\r\nWindowHeight = 600\r\n"
      "Fullscreen = 0\r\nPauseInBG = 0\r\n[Keyboard]\r\nLeft = 43\r\n"
      "Right = abc\r\n[Joystick]\r\nLeft = 7\r\n[Language]\r\n0\r\n";
  WriteWholeFile(StorageFile(), stored);
  rig_ = std::make_unique<Rig>(Options());
  services().keyboard.held = Holding({{65, U'a'}});
  services().controller.buttons = 1u << 5;
  launcher().Start();
  EXPECT_EQ(services().keyboard.reads, 0);
  EXPECT_EQ(services().controller.reads, 0);
  EXPECT_EQ(view().KeyName(0), "=");
  EXPECT_EQ(view().Keycode(0), "43");
  EXPECT_EQ(view().Keycode(1), "abc");
  EXPECT_EQ(view().ButtonNumber(0), "7");
  launcher().OnSave();
  const std::string saved = ReadWholeFile(StorageFile());
  EXPECT_THAT(saved, HasSubstr("\r\nLeft = 43\r\nRight = abc\r\n"));
  EXPECT_THAT(saved, HasSubstr("[Joystick]\r\nLeft = 7\r\n"));
}

// A controller slot the file gives no button shows "...", which the game
// would read as button 0: saving leaves that slot's key as the file has it,
// while a slot the player bound is written.
TEST_F(LauncherTest, SaveLeavesControllerSlotsShowingDotsAsTheFileHasThem) {
  struct Case {
    std::string_view what;
    std::string stored;
    std::string joystick_after;  // the [Joystick] part of the saved file
  };
  const Case cases[] = {
      {"no [Joystick] section", "[Video]\r\nFullscreen=1\r\n",
       "[Joystick]\r\nRight = 4\r\n"},
      {"half of its keys", "[Joystick]\r\nLeft=2\r\nUp=11\r\nSelect=0\r\n",
       "[Joystick]\r\nLeft = 2\r\nUp = 11\r\nSelect = 0\r\nRight = 4\r\n"},
      {"a literal dots value",
       "[Joystick]\r\nLeft=...\r\nRight=...\r\nMap = 3\r\n",
       "[Joystick]\r\nLeft=...\r\nRight = 4\r\nMap = 3\r\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    WriteWholeFile(StorageFile(), c.stored);
    Start();
    services().controller.buttons = 1u << 4;
    Capture(Controller(1));
    launcher().OnSave();
    ASSERT_EQ(view().boxes().back().text, player_texts::kSaved);
    const std::string saved = ReadWholeFile(StorageFile());
    const std::size_t joystick = saved.find("[Joystick]");
    ASSERT_NE(joystick, std::string::npos) << saved;
    const std::size_t end = saved.find("[", joystick + 1);
    EXPECT_EQ(saved.substr(joystick, end - joystick), c.joystick_after);
    EXPECT_EQ(saved.find("= ...\r\n"), std::string::npos) << saved;
  }
}

TEST_F(LauncherTest, CapturesOfBothColumnsWaitTheirOwnDelaysIndependently) {
  WriteWholeFile(StorageFile(), "[Video]\r\n");
  Start(CaptureDelays{0.25, 0.5});
  launcher().OnCaptureClick(Keyboard(4));
  launcher().OnCaptureClick(Controller(4));
  EXPECT_EQ(view().ArmedSeconds(Keyboard(4)), 0.25);
  EXPECT_EQ(view().ArmedSeconds(Controller(4)), 0.5);
  services().keyboard.held = Holding({{66, U'b'}});
  services().controller.buttons = 1u << 4;
  view().FireTimer(Keyboard(4));
  EXPECT_EQ(view().KeyName(4), "B");
  EXPECT_EQ(view().Caption(Keyboard(4)), "Select");
  EXPECT_EQ(view().Caption(Controller(4)), player_texts::kHoldAnyButton);
  EXPECT_EQ(view().ButtonNumber(4), "...");
  view().FireTimer(Controller(4));
  EXPECT_EQ(view().ButtonNumber(4), "4");
  EXPECT_EQ(view().Caption(Controller(4)), "Select");
}

// Without a timer to spare, a click says so in the error box, and the button
// shows its caption again rather than wait for a tick that never comes.
TEST_F(LauncherTest, ClickWithoutATimerShowsTheErrorAndRestoresTheCaption) {
  WriteWholeFile(StorageFile(), "[Video]\r\n");
  Start();
  view().set_timers_fail(true);
  for (const CaptureSlot capture : {Keyboard(2), Controller(5)}) {
    launcher().OnCaptureClick(capture);
    EXPECT_EQ(view().Caption(capture), kCaptions[capture.slot]);
    EXPECT_FALSE(view().TimerArmed(capture));
    EXPECT_EQ(view().boxes().back(),
              (ShownBox{Kind::kModal, kTitle, "Not enough timers available.",
                        MessageIcon::kError, /*window_shown=*/true}));
  }
  EXPECT_EQ(view().boxes().size(), 2u);
  // Once a timer can be had, the capture works.
  view().set_timers_fail(false);
  launcher().OnCaptureClick(Keyboard(2));
  services().keyboard.Tap(66, U'b');
  view().FireTimer(Keyboard(2));
  EXPECT_EQ(view().KeyName(2), "B");
}

TEST_F(LauncherTest, SecondClickDoesNotPostponeTheTick) {
  WriteWholeFile(StorageFile(), "[Video]\r\n");
  Start();
  for (const CaptureSlot capture : {Keyboard(3), Controller(3)}) {
    SCOPED_TRACE(capture.column == BindingColumn::kKeyboard ? "keyboard"
                                                            : "controller");
    const std::size_t arms_before = view().arms().size();
    launcher().OnCaptureClick(capture);
    launcher().OnCaptureClick(capture);
    EXPECT_EQ(view().arms().size(), arms_before + 1);
    EXPECT_TRUE(view().TimerArmed(capture));
  }
}

TEST_F(LauncherTest, ResetWhileACaptureIsPendingDoesNotCancelIt) {
  WriteWholeFile(StorageFile(),
                 "[Keyboard]\r\nLeft=97\r\n[Joystick]\r\nLeft=7\r\n");
  Start();
  launcher().OnCaptureClick(Keyboard(0));
  launcher().OnCaptureClick(Controller(0));
  launcher().OnResetKeyboard();
  launcher().OnResetController();
  EXPECT_EQ(view().KeyName(0), "Left");
  EXPECT_EQ(view().ButtonNumber(0), "13");
  EXPECT_EQ(view().Caption(Keyboard(0)), player_texts::kPressAnyButton);
  EXPECT_EQ(view().Caption(Controller(0)), player_texts::kHoldAnyButton);
  services().keyboard.held = Holding({{66, U'b'}});
  services().controller.buttons = 1u << 8;
  view().FireTimer(Keyboard(0));
  view().FireTimer(Controller(0));
  EXPECT_EQ(view().KeyName(0), "B");
  EXPECT_EQ(view().Keycode(0), "98");
  EXPECT_EQ(view().ButtonNumber(0), "8");
}

TEST_F(LauncherTest, KeyboardCapturePendingFollowsTheKeyboardColumnOnly) {
  WriteWholeFile(StorageFile(), "[Video]\r\n");
  Start();
  EXPECT_FALSE(launcher().KeyboardCapturePending());
  launcher().OnCaptureClick(Controller(7));
  EXPECT_FALSE(launcher().KeyboardCapturePending());
  launcher().OnCaptureClick(Keyboard(7));
  EXPECT_TRUE(launcher().KeyboardCapturePending());
  view().FireTimer(Keyboard(7));
  EXPECT_FALSE(launcher().KeyboardCapturePending());
}

TEST_F(LauncherTest, LauncherGoneCancelsItsPendingCaptures) {
  WriteWholeFile(StorageFile(), "[Video]\r\n");
  Start();
  launcher().OnCaptureClick(Keyboard(2));
  launcher().OnCaptureClick(Controller(10));
  rig_->launcher.reset();
  EXPECT_FALSE(view().TimerArmed(Keyboard(2)));
  EXPECT_FALSE(view().TimerArmed(Controller(10)));
}

TEST_F(LauncherTest, SharedBindingsAreMarkedAndUnmarked) {
  WriteWholeFile(StorageFile(),
                 "[Keyboard]\r\nLeft=97\r\nRight=97\r\nUp=98\r\n"
                 "[Joystick]\r\nLeft=3\r\nRight=4\r\nUp=4\r\nDown=4\r\n");
  Start();
  const auto marked = [&](BindingColumn column) {
    std::vector<int> slots;
    for (int slot = 0; slot < kSlotCount; ++slot) {
      if (view().MarkedShared({column, slot})) slots.push_back(slot);
    }
    return slots;
  };
  // Slots 1 to 3 share button 4; the others still show "..." and bind
  // nothing.
  EXPECT_THAT(marked(BindingColumn::kKeyboard), ElementsAre(0, 1));
  EXPECT_THAT(marked(BindingColumn::kController), ElementsAre(1, 2, 3));
  // Each is told which others share it, for the non-colour sign.
  EXPECT_THAT(view().SharedWith(Keyboard(0)), ElementsAre(1));
  EXPECT_THAT(view().SharedWith(Controller(2)), ElementsAre(1, 3));
  EXPECT_THAT(view().SharedWith(Controller(0)), ElementsAre());

  // A capture that binds Up to A as well makes it a third.
  launcher().OnCaptureClick(Keyboard(2));
  services().keyboard.held = Holding({{65, U'a'}});
  view().FireTimer(Keyboard(2));
  EXPECT_THAT(marked(BindingColumn::kKeyboard), ElementsAre(0, 1, 2));
  // One that takes Right off button 4 leaves Up and Down sharing it.
  services().controller.buttons = 1u << 9;
  Capture(Controller(1));
  EXPECT_THAT(marked(BindingColumn::kController), ElementsAre(2, 3));

  // The defaults share nothing.
  launcher().OnResetKeyboard();
  EXPECT_THAT(marked(BindingColumn::kKeyboard), ElementsAre());
  EXPECT_THAT(marked(BindingColumn::kController), ElementsAre(2, 3));
  launcher().OnResetController();
  EXPECT_THAT(marked(BindingColumn::kController), ElementsAre());
}

// The game rewrites its file while the window is open: a save keeps what
// the game changed among the values the player did not touch, and the
// window then shows it.
TEST_F(LauncherTest, SaveKeepsWhatTheGameChangedMeanwhileAndShowsIt) {
  WriteWholeFile(
      StorageFile(),
      "[Video]\r\nWindowWidth=800\r\nWindowHeight=600\r\nFullscreen=0"
      "\r\n[Keyboard]\r\nLeft=1073741904\r\n[Language]\r\n0\r\n");
  Start();
  // The player binds Left to A and ticks "Pause game in background".
  launcher().OnCaptureClick(Keyboard(0));
  services().keyboard.held = Holding({{65, U'a'}});
  view().FireTimer(Keyboard(0));
  view().SetPauseInBackground(true);
  // Meanwhile the game changes the video mode, Fullscreen and the language
  // and adds a section of its own.
  WriteWholeFile(
      StorageFile(),
      "[Video]\r\nWindowWidth=1920\r\nWindowHeight=1080\r\nFullscreen=1"
      "\r\n[Keyboard]\r\nLeft=1073741904\r\nRight=100\r\n[Language]\r\n3"
      "\r\n[Game]\r\nlast_level=12\r\n");

  launcher().OnSave();

  ASSERT_EQ(view().boxes().back().text, player_texts::kSaved);
  const std::string saved = ReadWholeFile(StorageFile());
  const StoredSettings stored = ParseSettings(saved);
  EXPECT_EQ(stored.window_width, "1920");
  EXPECT_EQ(stored.window_height, "1080");
  EXPECT_EQ(stored.fullscreen, true);
  EXPECT_EQ(stored.pause_in_bg, true);
  EXPECT_EQ(stored.keyboard[0], "97");
  EXPECT_EQ(stored.keyboard[1], "100");
  EXPECT_EQ(stored.language_index, '3');
  EXPECT_NE(saved.find("last_level=12"), std::string::npos) << saved;
  // The window shows what the game will read.
  EXPECT_EQ(view().VideoMode(), "1920x1080 @ 60Hz");
  EXPECT_TRUE(view().Fullscreen());
  EXPECT_EQ(view().Language(), "Deutsch");
  EXPECT_EQ(view().Keycode(1), "100");
  EXPECT_EQ(view().KeyName(1), "D");
  EXPECT_EQ(view().KeyName(0), "A");
}

// Two launchers open on the same file, each changing a different setting:
// neither save undoes the other, and a later save of either keeps both.
TEST_F(LauncherTest, TwoLaunchersChangesToDifferentSettingsBothSurvive) {
  WriteWholeFile(StorageFile(),
                 "[Video]\r\nFullscreen=0\r\n[Mods]\r\nkeep=1\r\n");
  Start();
  Rig other(Options());
  other.launcher->Start();

  view().SetButtonNumber(2, "17");
  other.view.SetFullscreen(true);
  other.view.SetLanguage("Espanol");
  launcher().OnSave();
  other.launcher->OnSave();
  launcher().OnSave();  // nothing changed here since: the file's values stay

  const std::string saved = ReadWholeFile(StorageFile());
  const StoredSettings stored = ParseSettings(saved);
  EXPECT_EQ(stored.joystick[2], "17");
  EXPECT_EQ(stored.fullscreen, true);
  EXPECT_EQ(stored.language_index, '4');
  EXPECT_NE(saved.find("keep=1"), std::string::npos) << saved;
  EXPECT_TRUE(view().Fullscreen());
  EXPECT_EQ(view().Language(), "Espanol");
  EXPECT_EQ(other.view.ButtonNumber(2), "17");
}

// A launcher started without a file: another launcher creates it first; the
// first save of this one then writes its values onto that file.
TEST_F(LauncherTest, FirstSaveWritesOntoAFileAnotherLauncherMadeMeanwhile) {
  fs::create_directories(StorageFile().parent_path());
  Start();
  view().SetKeycode(4, "32");
  WriteWholeFile(StorageFile(),
                 "[Video]\r\nPauseInBG=1\r\n[Mods]\r\nkeep=1\r\n");
  launcher().OnSave();
  const StoredSettings stored = ParseSettings(ReadWholeFile(StorageFile()));
  EXPECT_EQ(stored.keyboard[4], "32");
  EXPECT_EQ(stored.pause_in_bg, true);
  EXPECT_TRUE(view().PauseInBackground());
}

// What a killed save left beside the file goes at start-up.
TEST_F(LauncherTest, StartUpRemovesTheTemporaryFilesOfAKilledSave) {
  WriteWholeFile(StorageFile(), "[Video]\r\nFullscreen=1\r\n");
  const fs::path stale = StorageFile().parent_path() / ".QLM.ini.tmp-Ab12cD";
  WriteWholeFile(stale, "half a save");
  Start();
  EXPECT_FALSE(fs::exists(stale));
  EXPECT_TRUE(view().Fullscreen());
}

}  // namespace
}  // namespace qlm
