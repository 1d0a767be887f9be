// The settings commands: reading each change and its errors, and running
// them on real files in a fresh folder, where every save is held byte for
// byte against the window's own save of the same values.
#include "launcher/settings_commands.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#ifndef _WIN32
#include <unistd.h>
#endif

#include <filesystem>
#include <string>
#include <vector>

#include "launcher/command_line.h"
#include "launcher/fake_launcher_view.h"
#include "launcher/launcher.h"
#include "launcher/settings_commands_test_support.h"
#include "settings/portable_test_support.h"
#include "settings/settings_test_support.h"

namespace qlm {
namespace {

namespace fs = std::filesystem;
using settings_commands_test::kPlayersFile;
using settings_commands_test::SettingsCommandsFolderTest;
using settings_commands_test::WindowSave;
using settings_test::ReadWholeFile;
using settings_test::WriteWholeFile;
using ::testing::HasSubstr;
using ::testing::StartsWith;

// Takes the words by value so that a case can be written as a braced list, and hands ReadChange
// the named vector. The words are views: the text behind them must outlive the call, as the string
// literals of these tests do.
ChangeReading ReadWords(std::vector<std::string_view> words) {
  return ReadChange(words);
}

// The defaults let a row name just the fields its kind uses, and they are expectations too: the
// row for fullscreen OFF expects `on` to be false. For a key, `value` is the keycode as decimal
// text and `key_name` the name shown beside it, so "bind keyboard left a" expects "97" and "A".
SettingsChange Change(ChangeKind kind, int slot = 0, std::string value = {},
                      std::string key_name = {}, bool on = false) {
  return SettingsChange{kind, slot, std::move(value), std::move(key_name), on};
}

// The expected changes hold the control's full text, not the words as typed: "1024X614" has to
// come out as "1024x614 @ 60Hz", and language "6" as "Russian".
TEST(ReadChangeTest, TakesEachFormAsTheWindowsControlWould) {
  using K = ChangeKind;
  // `used` counts the words a change takes up, its command word included. It tells where the next
  // change begins, so words that follow a complete change are neither an error nor counted: "more"
  // in the third row leaves it at 3, and "set" after "reset CONTROLLER" leaves it at 2.
  struct Case {
    std::vector<std::string_view> words;
    SettingsChange change;
    std::size_t used;
  };
  // Slots run from 0 in the order Left, Right, Up, Down, Select, Cancel, Menu, Chat, Zoom, Map,
  // Pause, for keyboard and controller alike. "Prev page" and "Zoom" both name slot 8, one as the
  // caption and one as the settings key.
  const Case cases[] = {
      {{"set", "video-mode", "1920x1080"},
       Change(K::kVideoMode, 0, "1920x1080 @ 60Hz"),
       3},
      {{"set", "video-mode", "1024X614"},
       Change(K::kVideoMode, 0, "1024x614 @ 60Hz"),
       3},
      {{"SET", "Video-Mode", "800x600 @ 60hz", "more"},
       Change(K::kVideoMode, 0, "800x600 @ 60Hz"),
       3},
      {{"set", "fullscreen", "on"}, Change(K::kFullscreen, 0, "", "", true), 3},
      {{"set", "fullscreen", "OFF"}, Change(K::kFullscreen), 3},
      {{"set", "pause-in-background", "1"},
       Change(K::kPauseInBackground, 0, "", "", true),
       3},
      {{"set", "pause-in-background", "false"},
       Change(K::kPauseInBackground),
       3},
      {{"set", "language", "deutsch"}, Change(K::kLanguage, 0, "Deutsch"), 3},
      {{"set", "language", "6"}, Change(K::kLanguage, 0, "Russian"), 3},
      // Key names in the table's spelling, in any letter case; "=" is the
      // later of its two rows, as in the window.
      {{"bind", "keyboard", "left", "a"}, Change(K::kKey, 0, "97", "A"), 4},
      {{"bind", "keyboard", "Cancel", "num 5"},
       Change(K::kKey, 5, "1073741917", "Num 5"),
       4},
      {{"bind", "keyboard", "Menu", "LShift"},
       Change(K::kKey, 6, "1073742049", "LShift"),
       4},
      {{"bind", "keyboard", "Map", "="}, Change(K::kKey, 9, "61", "="), 4},
      {{"bind", "keyboard", "Pause", "backpace"},
       Change(K::kKey, 10, "8", "Backpace"),
       4},
      // A lone digit is the digit's key; longer numbers are keycodes, also
      // those of characters the table has no name for.
      {{"bind", "keyboard", "Up", "8"}, Change(K::kKey, 2, "56", "8"), 4},
      {{"bind", "keyboard", "Up", "13"}, Change(K::kKey, 2, "13", "Enter"), 4},
      {{"bind", "keyboard", "Up", "246"},
       Change(K::kKey, 2, "246", "\xC3\xB6"),
       4},
      // An action by its settings key or by its caption.
      {{"bind", "controller", "chat", "20"}, Change(K::kButton, 7, "20"), 4},
      {{"bind", "Controller", "Prev page", "07"},
       Change(K::kButton, 8, "7"),
       4},
      {{"bind", "controller", "Zoom", "0"}, Change(K::kButton, 8, "0"), 4},
      {{"reset", "keyboard"}, Change(K::kResetKeyboard), 2},
      {{"reset", "CONTROLLER", "set"}, Change(K::kResetController), 2},
  };
  // The trace puts the words of the row into a failure message, as the rows share the same
  // expectations.
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.words));
    const ChangeReading reading = ReadWords(c.words);
    // This has to be an ASSERT: the next line dereferences the optional, which is undefined when
    // it is empty. A failure here ends the whole test, so the rows after it are not run.
    ASSERT_TRUE(reading.change) << reading.error;
    EXPECT_EQ(*reading.change, c.change);
    EXPECT_EQ(reading.used, c.used);
    EXPECT_EQ(reading.error, "");
  }
}

TEST(ReadChangeTest, NamesTheProblemAndTheAcceptedWordsInOneLine) {
  // Only the start of a message is compared. A row can therefore stop where a long list of
  // accepted words begins, once another row has spelled out that list.
  struct Case {
    std::vector<std::string_view> words;
    std::string error;  // the start of the message
  };
  // Messages quote the word as it was given, with its spaces or its emptiness, but name the
  // setting in its own spelling: "Pause-In-Background" is answered as 'pause-in-background'.
  // Leading zeros are treated differently by the two kinds of binding: the key "013" is refused
  // here, while the controller button "07" is read as 7 in the test above. 4294967296 is 2 to the
  // power of 32, so a reading that wrapped at 32 bits would take it for 0.
  const Case cases[] = {
      {{"set"},
       "'set' needs a setting and a value (set NAME VALUE); settings: "
       "video-mode, fullscreen, pause-in-background, language"},
      {{"set", "volume", "3"},
       "unknown setting 'volume'; accepted: video-mode, fullscreen, "
       "pause-in-background, language"},
      {{"set", "video-mode", "1920x1200"},
       "unknown video mode '1920x1200'; accepted: 800x600, 1024x614, "
       "1024x768, 1280x720, 1280x768, 1280x960, 1280x1024, 1366x768, "
       "1440x900, 1600x900, 1680x1050, 1920x1080"},
      {{"set", "video-mode", " 800x600"}, "unknown video mode ' 800x600'"},
      {{"set", "fullscreen", "maybe"},
       "'fullscreen' takes on or off, not 'maybe'"},
      {{"set", "Pause-In-Background", ""},
       "'pause-in-background' takes on or off, not ''"},
      {{"set", "language", "Klingon"},
       "unknown language 'Klingon'; accepted: English (0), Francais (1), "
       "Italiano (2), Deutsch (3), Espanol (4), Portugues (5), Russian (6)"},
      {{"set", "language", "7"}, "unknown language '7'"},
      {{"bind"}, "'bind' needs keyboard or controller"},
      {{"bind", "mouse", "Left", "1"},
       "'bind' takes keyboard or controller, not 'mouse'"},
      {{"bind", "keyboard", "Left"},
       "'bind keyboard' needs an action and a key (bind keyboard ACTION KEY)"},
      {{"bind", "controller", "Jump", "1"},
       "unknown action 'Jump'; accepted: Left, Right, Up, Down, Select, "
       "Cancel, Menu, Chat, Zoom, Map, Pause"},
      {{"bind", "keyboard", "Left", "Backspace"},
       "unknown key 'Backspace' (did you mean \"Backpace\"?); accepted: a "
       "keycode or one of \"Backpace\", \"Tab\", \"Enter\""},
      {{"bind", "keyboard", "Left", "num5"},
       "unknown key 'num5' (did you mean \"Num 5\"?); accepted: "},
      {{"bind", "keyboard", "Left", "pagedown"},
       "unknown key 'pagedown' (did you mean \"Page Down\"?); "},
      {{"bind", "keyboard", "Left", "F25"}, "unknown key 'F25'; "},
      {{"bind", "keyboard", "Left", "Escape"}, "unknown key 'Escape'; "},
      // Codes the window cannot show, and numbers in other forms.
      {{"bind", "keyboard", "Left", "1073741900"}, "unknown key '1073741900'"},
      {{"bind", "keyboard", "Left", "013"}, "unknown key '013'"},
      {{"bind", "keyboard", "Left", "+13"}, "unknown key '+13'"},
      {{"bind", "keyboard", "Left", "1073742107"}, "unknown key '1073742107'"},
      {{"bind", "keyboard", "Left", "4294967296"}, "unknown key '4294967296'"},
      {{"bind", "controller", "Left", "21"},
       "controller button '21' is not a number from 0 to 20"},
      {{"bind", "controller", "Left", "-1"},
       "controller button '-1' is not a number from 0 to 20"},
      {{"bind", "controller", "Left", "A"},
       "controller button 'A' is not a number from 0 to 20"},
      {{"reset"}, "'reset' needs keyboard or controller"},
      {{"reset", "all"}, "'reset' takes keyboard or controller, not 'all'"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.words));
    const ChangeReading reading = ReadWords(c.words);
    EXPECT_FALSE(reading.change);
    EXPECT_THAT(reading.error, StartsWith(c.error));
    // The whole message is searched, not just the part that the row spells out, since the lists of
    // accepted names follow later in it.
    EXPECT_EQ(reading.error.find('\n'), std::string::npos);
  }
  // Every name of the key name table is offered, each once.
  const std::string keys = ReadWords({"bind", "keyboard", "Left", "x y"}).error;
  // "x y" is no key name, so its error carries the list of names. These four are samples from it,
  // not the full table.
  for (const char* name : {"\"Num 5\"", "\"LShift\"", "\"Sleep\"", "\"=\""}) {
    EXPECT_THAT(keys, HasSubstr(name));
  }
  // Equal first and last positions mean a single occurrence, but only because the loop above has
  // shown that there is one: for an absent name both searches would give npos and compare equal as
  // well.
  EXPECT_EQ(keys.find("\"=\""), keys.rfind("\"=\""));
}

// A settings file, the values it holds, and every command and window that
// reads or saves it, in a fresh folder that the environment names.
class SettingsCommandsTest : public SettingsCommandsFolderTest {
 protected:
  // Runs the commands inside the test process through DecideStart, the decision made from the
  // arguments alone. An answer without an exit status fails the expectation and is given status
  // -1, which no test here expects, so the caller's own check of the status fails as well.
  static CommandOutcome Run(std::vector<std::string_view> arguments) {
    const StartDecision decision = DecideStart(arguments);
    EXPECT_TRUE(decision.exit_status);
    return {decision.exit_status.value_or(-1), decision.out, decision.err};
  }

  // The bridge from the shared scenarios, which hold strings, to Run, which takes views. The views
  // borrow from `arguments`, which lives until Run has returned.
  CommandOutcome RunCommands(
      const std::vector<std::string>& arguments) override {
    return Run({arguments.begin(), arguments.end()});
  }
};

// The base class walks its scenarios and comes back through RunCommands for each, so this suite
// contributes only its way of starting the commands.
TEST_F(SettingsCommandsTest, ChangesSaveWhatTheWindowSavesForTheSameValues) {
  ExpectEveryScenarioSavesAsTheWindowDoes();
}

TEST_F(SettingsCommandsTest, NamedFileIsTheOneReadAndSaved) {
  MakeFolder(Folder1());
  // A decoy in the place where the file is looked for by default. Its Fullscreen = 1 differs from
  // the default, so if the commands read it in spite of --settings-file, the value would turn up
  // in the named file and the comparison with the window's save would fail.
  WriteWholeFile(File1(), "[Video]\r\nFullscreen = 1\r\n");
  const std::string named = JoinPath(root(), "mine.ini");
  const CommandOutcome first =
      Run({"--settings-file", named, "set", "language", "Francais"});
  ASSERT_EQ(first.exit_status, 0) << first.err;
  EXPECT_EQ(ReadWholeFile(File1()), "[Video]\r\nFullscreen = 1\r\n");
  const std::string by_command = ReadWholeFile(named);
  // The window must start as the commands did, with no file under this name. Left in place, the
  // commands' own save would be read by the window, and the comparison would no longer be one of
  // two first saves.
  fs::remove(settings_test::PathOf(named));

  LauncherOptions options;
  // The window gets the named file through its options, the counterpart of --settings-file.
  options.settings_file = named;
  EXPECT_EQ(by_command, WindowSave(
                            [](Launcher&, FakeLauncherView& view) {
                              view.SetLanguage("Francais");
                            },
                            named, options));
}

TEST_F(SettingsCommandsTest, DryRunPrintsTheSaveAndChangesNothing) {
  MakeFolder(Folder1());
  WriteWholeFile(File1(), std::string(kPlayersFile));
  // The dry run comes before the real save with the same words, so both start from the same bytes
  // and their results can be compared.
  const CommandOutcome dry = Run({"--dry-run", "set", "fullscreen", "off",
                                  "bind", "keyboard", "Map", "F1"});
  EXPECT_EQ(dry.exit_status, 0) << dry.err;
  EXPECT_EQ(ReadWholeFile(File1()), kPlayersFile);
  const CommandOutcome saved =
      Run({"set", "fullscreen", "off", "bind", "keyboard", "Map", "F1"});
  EXPECT_EQ(saved.exit_status, 0) << saved.err;
  // The output is exactly the text of the file, with no heading and no extra line end around it.
  EXPECT_EQ(dry.out, ReadWholeFile(File1()));
  // The player's file has LF line ends and no Map line. The save adds one for F1 with its keycode
  // 1073741882, and writes it with a CRLF end.
  EXPECT_THAT(dry.out, HasSubstr("Map = 1073741882\r\n"));

  // Without a file: the first save's text, and no file made.
  fs::remove_all(settings_test::PathOf(Folder1()));
  // With the first folder gone and this one empty, File2() is where a first save would go.
  MakeFolder(Folder2());
  // The option stands after the change here and before it above: both places are accepted.
  // Resetting the controller when nothing is stored changes no value, so the text must equal that
  // of a first save of the defaults.
  const CommandOutcome first = Run({"reset", "controller", "--dry-run"});
  EXPECT_EQ(first.exit_status, 0) << first.err;
  EXPECT_EQ(first.out, settings_test::kFirstSaveText);
  EXPECT_TRUE(fs::is_empty(settings_test::PathOf(Folder2())));
}

TEST_F(SettingsCommandsTest, ShowPrintsWhatTheWindowShows) {
  MakeFolder(Folder1());
  // The added section gives the three ways a controller line can read: the shared number 3 for
  // Left and Right, a value that is present but empty for Up, and no line at all for the remaining
  // actions. They are shown as "3, shared with Right", "none" and "..." in turn.
  WriteWholeFile(File1(), std::string(kPlayersFile) +
                              "[Joystick]\nLeft=3\nRight=3\nUp=\n");
  const CommandOutcome text = Run({"show"});
  EXPECT_EQ(text.exit_status, 0) << text.err;
  EXPECT_EQ(text.err, "");
  // The stored values meet the defaults here. Left=97 is shown with its name as "A (97)", while
  // Cancel=abc has no name and is shown as it is stored, "unnamed key (abc)". Actions the file
  // leaves out, such as Select, show their default key. The 2 under [Language] becomes "Italiano".
  EXPECT_EQ(text.out, "file: " + File1() +
                          "\n"
                          "video-mode: 1280x720 @ 60Hz\n"
                          "fullscreen: on\n"
                          "pause-in-background: off\n"
                          "language: Italiano\n"
                          "keyboard Left: A (97)\n"
                          "keyboard Right: Right (1073741903)\n"
                          "keyboard Up: Up (1073741906)\n"
                          "keyboard Down: Down (1073741905)\n"
                          "keyboard Select: Enter (13)\n"
                          "keyboard Cancel: unnamed key (abc)\n"
                          "keyboard Menu: Tab (9)\n"
                          "keyboard Chat: C (99)\n"
                          "keyboard Zoom: Z (122)\n"
                          "keyboard Map: M (109)\n"
                          "keyboard Pause: Esc (27)\n"
                          "controller Left: 3, shared with Right\n"
                          "controller Right: 3, shared with Left\n"
                          "controller Up: none\n"
                          "controller Down: ...\n"
                          "controller Select: ...\n"
                          "controller Cancel: ...\n"
                          "controller Menu: ...\n"
                          "controller Chat: ...\n"
                          "controller Zoom: ...\n"
                          "controller Map: ...\n"
                          "controller Pause: ...\n");

  const CommandOutcome json = Run({"show", "--json"});
  EXPECT_EQ(json.exit_status, 0) << json.err;
  std::string file_json;
  // The path is escaped by hand for the comparison, because a Windows path is full of backslashes
  // and each has to be doubled inside a JSON string.
  for (const char c : File1()) {
    if (c == '\\' || c == '"') file_json += '\\';
    file_json += c;
  }
  EXPECT_THAT(json.out,
              StartsWith("{\n  \"file\": \"" + file_json +
                         "\",\n"
                         "  \"file_exists\": true,\n"
                         "  \"video_mode\": \"1280x720 @ 60Hz\",\n"
                         "  \"fullscreen\": true,\n"
                         "  \"pause_in_background\": false,\n"
                         "  \"language\": \"Italiano\",\n"
                         "  \"keyboard\": {\n"
                         "    \"Left\": {\"key\": \"A\", "
                         "\"keycode\": \"97\", \"shared\": false},\n"));
  // Pause closes the keyboard object without a trailing comma, which JSON would not allow. The
  // empty Up button is an empty string here, where the text form says "none".
  EXPECT_THAT(
      json.out,
      HasSubstr("    \"Pause\": {\"key\": \"Esc\", \"keycode\": "
                "\"27\", \"shared\": false}\n"
                "  },\n"
                "  \"controller\": {\n"
                "    \"Left\": {\"button\": \"3\", \"shared\": true},\n"
                "    \"Right\": {\"button\": \"3\", \"shared\": true},\n"
                "    \"Up\": {\"button\": \"\", \"shared\": false},\n"));
  // Matching the end shows that all the objects are closed and that nothing follows the last
  // brace. A button the file has no line for keeps the "..." of the text form.
  EXPECT_THAT(json.out, testing::EndsWith(
                            "    \"Pause\": {\"button\": \"...\", \"shared\": "
                            "false}\n  }\n}\n"));
}

TEST_F(SettingsCommandsTest, ShowWithoutAFileShowsTheDefaults) {
  // Only the second folder exists, so the path shown is the one where the first save would create
  // the file.
  MakeFolder(Folder2());
  const CommandOutcome text = Run({"show"});
  EXPECT_EQ(text.exit_status, 0) << text.err;
  EXPECT_THAT(text.out, StartsWith("file: " + File2() +
                                   " (not there yet: these are the defaults, "
                                   "and the first save creates it)\n"
                                   "video-mode: 800x600 @ 60Hz\n"
                                   "fullscreen: off\n"
                                   "pause-in-background: off\n"
                                   "language: English\n"
                                   "keyboard Left: Left (1073741904)\n"));
  EXPECT_THAT(text.out, HasSubstr("keyboard Cancel: Space (32)\n"));
  EXPECT_THAT(text.out, HasSubstr("controller Pause: 6\n"));
  // Showing the defaults must not create the file they would be saved to.
  EXPECT_FALSE(fs::exists(settings_test::PathOf(File2())));

  // Works because show has left the folder empty: fs::remove deletes a folder only when nothing is
  // in it. With neither folder there, no path can be named, and "file" becomes null instead of a
  // string.
  fs::remove(settings_test::PathOf(Folder2()));
  EXPECT_THAT(Run({"show", "--json"}).out,
              StartsWith("{\n  \"file\": null,\n  \"file_exists\": false,\n"));
}

TEST_F(SettingsCommandsTest, JsonStaysValidWhateverTheFileHolds) {
  MakeFolder(Folder1());
  // A quote, a backslash, a tab and a byte that is no UTF-8 in values the
  // window shows as they are stored.
  WriteWholeFile(File1(),
                 "[Video]\r\nWindowWidth=a\"b\\c\r\nWindowHeight=1\t\xFF\r\n"
                 "[Joystick]\r\nLeft=\xC3\xA9\r\n");
  const CommandOutcome json = Run({"show", "--json"});
  EXPECT_EQ(json.exit_status, 0) << json.err;
  EXPECT_THAT(
      json.out,
      HasSubstr("\"video_mode\": \"a\\\"b\\\\cx1\\u0009\\ufffd @ 60Hz\""));
  // These two bytes are valid UTF-8 for one character, so they pass through without being escaped.
  EXPECT_THAT(json.out, HasSubstr("\"Left\": {\"button\": \"\xC3\xA9\""));
}

TEST_F(SettingsCommandsTest, ErrorsEndWithTheirStatusAndTouchNothing) {
  MakeFolder(Folder1());
  WriteWholeFile(File1(), std::string(kPlayersFile));
  // The arguments are views, so the path strings declared below have to be named variables that
  // outlive the rows; a temporary would leave its view dangling.
  struct Case {
    std::vector<std::string_view> arguments;
    int exit_status;
    std::string err;
  };
  const std::string missing_folder = JoinPath(root(), "nowhere");
  const std::string in_missing_folder = JoinPath(missing_folder, "QLM.ini");
  // Two statuses are told apart: 2 for words that cannot be understood or combined, 1 for a file
  // that cannot be used. The whole error text is compared, with the program's name in front and a
  // single line end.
  const Case cases[] = {
      // Wrong words: nothing is looked at, even after good changes.
      {{"set", "fullscreen", "on", "set", "language", "Elvish"},
       2,
       "quillmoor-launcher: unknown language 'Elvish'; accepted: English "
       "(0), Francais (1), Italiano (2), Deutsch (3), Espanol (4), Portugues "
       "(5), Russian (6)\n"},
      {{"show", "set", "fullscreen", "on"},
       2,
       "quillmoor-launcher: 'show' cannot be combined with changes: run it "
       "after them\n"},
      {{"--dry-run"},
       2,
       "quillmoor-launcher: option '--dry-run' needs a change (set, bind or "
       "reset)\n"},
      {{"set", "fullscreen", "on", "--json"},
       2,
       "quillmoor-launcher: option '--json' goes with 'show'\n"},
      {{"show", "show"}, 2, "quillmoor-launcher: 'show' is given twice\n"},
      {{"launch"},
       2,
       "quillmoor-launcher: unknown command 'launch'; accepted: show, set, "
       "bind, reset; see 'quillmoor-launcher --help'\n"},
      // A file that cannot be used.
      {{"--settings-file", in_missing_folder, "set", "fullscreen", "on"},
       1,
       "quillmoor-launcher: Cannot use " + in_missing_folder + ": the folder " +
           missing_folder + " does not exist\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.arguments));
    const CommandOutcome outcome = Run(c.arguments);
    EXPECT_EQ(outcome.exit_status, c.exit_status);
    EXPECT_EQ(outcome.err, c.err);
    EXPECT_EQ(outcome.out, "");
    // Checked after every row, so a save made by one of them is reported under that row's own
    // trace.
    EXPECT_EQ(ReadWholeFile(File1()), kPlayersFile);
  }
}

TEST_F(SettingsCommandsTest, FirstSaveWithNowhereToGoFails) {
  // No folder has been made in this test, so there is neither a file to read nor a place to create
  // one.
  const CommandOutcome outcome = Run({"set", "fullscreen", "on"});
  EXPECT_EQ(outcome.exit_status, 1);
  EXPECT_THAT(outcome.err,
              StartsWith("quillmoor-launcher: Cannot create file QLM.ini: "
                         "the game has not made its settings folder yet."));
  // The first line end is also the last character, so the message is a single complete line. The
  // check above compares only its beginning.
  EXPECT_EQ(outcome.err.find('\n'), outcome.err.size() - 1);
  EXPECT_EQ(outcome.out, "");
}

#ifndef _WIN32
TEST_F(SettingsCommandsTest, AFileThatCannotBeReadOrWrittenIsLeftAlone) {
  MakeFolder(Folder1());
  WriteWholeFile(File1(), std::string(kPlayersFile));
  const fs::path path = settings_test::PathOf(File1());
  fs::permissions(path, fs::perms::owner_read | fs::perms::group_read |
                            fs::perms::others_read);
  // This refusal is expected for root as well, as the check for root comes later. Root can open a
  // read-only file for writing, so the refusal cannot depend on a failed open.
  const CommandOutcome read_only = Run({"set", "fullscreen", "off"});
  EXPECT_EQ(read_only.exit_status, 1);
  EXPECT_EQ(read_only.err,
            "quillmoor-launcher: Unable to write to " + File1() + "\n");
  EXPECT_EQ(ReadWholeFile(File1()), kPlayersFile);

  // Root reads the file whatever its permissions.
  if (geteuid() == 0) return;
  fs::permissions(path, fs::perms::none);
  // Each of the three has to read the file first: the dry run must fail too, although it would
  // write nothing, and must not print a save made from defaults.
  for (const std::vector<std::string_view>& arguments :
       {std::vector<std::string_view>{"show"},
        std::vector<std::string_view>{"set", "fullscreen", "off"},
        std::vector<std::string_view>{"--dry-run", "reset", "keyboard"}}) {
    const CommandOutcome outcome = Run(arguments);
    EXPECT_EQ(outcome.exit_status, 1);
    EXPECT_EQ(outcome.err,
              "quillmoor-launcher: Cannot open file " + File1() + "\n");
    EXPECT_EQ(outcome.out, "");
  }
  // Reading has to be allowed again before the test itself can compare the bytes.
  fs::permissions(path, fs::perms::owner_read | fs::perms::owner_write);
  EXPECT_EQ(ReadWholeFile(File1()), kPlayersFile);
}
#endif

}  // namespace
}  // namespace qlm
