// Test helpers: a fresh folder per test with the environment variables that
// locate the settings file pointed into it, restored afterwards; the values
// a save takes at start-up without a file. Whole-file reads and writes come
// with settings/portable_test_support.h.
#ifndef QLM_SETTINGS_SETTINGS_TEST_SUPPORT_H_
#define QLM_SETTINGS_SETTINGS_TEST_SUPPORT_H_

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "settings/path_text.h"
#include "settings/portable_test_support.h"
#include "settings/reset_defaults.h"
#include "settings/settings_saver.h"

namespace qlm::settings_test {

// The 31 lines a first save writes with the values shown at start-up.
inline constexpr std::string_view kFirstSaveText =
    "[Video]\r\n"
    "WindowWidth = 800\r\n"
    "WindowHeight = 600\r\n"
    "Fullscreen = 0\r\n"
    "PauseInBG = 0\r\n"
    "[Keyboard]\r\n"
    "Left = 1073741904\r\n"
    "Right = 1073741903\r\n"
    "Up = 1073741906\r\n"
    "Down = 1073741905\r\n"
    "Select = 13\r\n"
    "Cancel = 32\r\n"
    "Menu = 9\r\n"
    "Chat = 99\r\n"
    "Zoom = 122\r\n"
    "Map = 109\r\n"
    "Pause = 27\r\n"
    "[Joystick]\r\n"
    "Left = 13\r\n"
    "Right = 14\r\n"
    "Up = 11\r\n"
    "Down = 12\r\n"
    "Select = 0\r\n"
    "Cancel = 1\r\n"
    "Menu = 3\r\n"
    "Chat = 2\r\n"
    "Zoom = 9\r\n"
    "Map = 10\r\n"
    "Pause = 6\r\n"
    "[Language]\r\n"
    "0\r\n";

// How the file errors a player reads begin, each followed by the path,
// spelled out once for the tests that check them.
inline constexpr char kCannotOpenFile[] = "Cannot open file ";
inline constexpr char kUnableToWriteTo[] = "Unable to write to ";
inline constexpr char kCannotCreateFile[] = "Cannot create file ";

// The values of the window after a start without a settings file. Inline,
// so that the tests that touch no file need none of the helpers below.
inline SettingsValues StartUpValues() {
  SettingsValues values;
  values.video_mode = "800x600 @ 60Hz";
  for (int slot = 0; slot < kSlotCount; ++slot) {
    values.keycodes[slot] = DefaultKeyboardBinding(slot).keycode;
    values.buttons[slot] = DefaultControllerButton(slot);
  }
  values.language = "English";
  return values;
}

// Names in `folder` that are temporary files of a save of "QLM.ini".
std::vector<std::string> TemporaryFilesIn(const std::string& folder);

// Gives each test its own folder and an environment in which ProgramData and
// LocalAppData point into it (their folders are not made until asked for),
// and so does WINEPREFIX.
// Every variable that decides where the file lies (in any letter case) is
// saved before the test and put back after it.
class SettingsFolderTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  const std::string& root() const { return root_; }
  std::string ProgramData() const { return JoinPath(root_, "ProgramData"); }
  std::string LocalAppData() const { return JoinPath(root_, "LocalAppData"); }
  std::string Folder1() const;  // the storage folder under ProgramData
  std::string Folder2() const;  // the QLM folder under LocalAppData
  std::string File1() const { return JoinPath(Folder1(), "QLM.ini"); }
  std::string File2() const { return JoinPath(Folder2(), "QLM.ini"); }

  void MakeFolder(const std::string& path) const;
  // Removes every variable of the given name whatever its letter case.
  static void UnsetAnyCase(std::string_view name);

 private:
  std::string root_;
  std::vector<std::pair<std::string, std::string>> saved_environment_;
};

}  // namespace qlm::settings_test

#endif  // QLM_SETTINGS_SETTINGS_TEST_SUPPORT_H_
