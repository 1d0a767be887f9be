// The window against the platform's private-profile reader, which is how a
// Windows game reads its INI file (Wine's through the peer on Linux, the
// process's own in the Windows build): on a corpus of small files, the
// window shows what that reader returns, and a save changes for it only
// what the player changed, leaving every other key reading as it did.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <filesystem>
#include <iterator>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "launcher/window_values.h"
#include "profile-peer/profile_peer_client.h"
#include "settings/binding_slots.h"
#include "settings/ini_text.h"
#include "settings/languages.h"
#include "settings/portable_test_support.h"
#include "settings/settings_location.h"
#include "settings/settings_reader.h"
#include "settings/settings_saver.h"
#include "settings/video_modes.h"

namespace qlm {
namespace {

namespace fs = std::filesystem;
using peer::ProfilePeer;
using settings_test::MakeFreshFolder;
using settings_test::PathOf;
using settings_test::Utf8;

const fs::path kCorpus = PathOf(QLM_PROFILE_CORPUS_DIR);

std::vector<fs::path> CorpusFiles() {
  std::vector<fs::path> files;
  for (const auto& entry : fs::directory_iterator(kCorpus)) {
    files.push_back(entry.path());
  }
  std::sort(files.begin(), files.end());
  return files;
}

// A switch as the integer read gives it: nullopt when the reader falls back
// on the caller's default, which two different defaults give away.
std::optional<bool> PeerSwitch(ProfilePeer& peer, std::string_view key) {
  const unsigned with_two = peer.Int("Video", key, 2);
  const unsigned with_three = peer.Int("Video", key, 3);
  if (with_two == 2 && with_three == 3) return std::nullopt;
  return with_two != 0;
}

// What the game reads of every value the launcher owns.
StoredSettings PeerRead(ProfilePeer& peer, const fs::path& file) {
  peer.UseFile(Utf8(file));
  StoredSettings read;
  read.window_width = peer.String("Video", "WindowWidth");
  read.window_height = peer.String("Video", "WindowHeight");
  read.fullscreen = PeerSwitch(peer, "Fullscreen");
  read.pause_in_bg = PeerSwitch(peer, "PauseInBG");
  for (int slot = 0; slot < kSlotCount; ++slot) {
    const std::string_view key = kBindingSlots[slot].settings_key;
    read.keyboard[slot] = peer.String("Keyboard", key);
    read.joystick[slot] = peer.String("Joystick", key);
  }
  for (const std::string& line : peer.Section("Language")) {
    if (line.size() == 1 && line[0] >= '0' && line[0] <= '6') {
      read.language_index = line[0];
      break;
    }
  }
  return read;
}

std::string Show(const std::optional<std::string>& value) {
  return value ? ::testing::PrintToString(*value) : "(absent)";
}
std::string Show(const std::optional<bool>& value) {
  return value ? (*value ? "on" : "off") : "(absent)";
}
std::string Show(const std::optional<char>& value) {
  return value ? std::string(1, *value) : "(absent)";
}

// Compares what the launcher reads or wrote with what the game reads, value
// by value, naming each that differs.
void ExpectSameReading(const StoredSettings& ours, const StoredSettings& game) {
  const auto expect = [](const auto& a, const auto& b, std::string_view what) {
    EXPECT_TRUE(a == b) << what << ": " << Show(a) << " where the game reads "
                        << Show(b);
  };
  expect(ours.window_width, game.window_width, "WindowWidth");
  expect(ours.window_height, game.window_height, "WindowHeight");
  expect(ours.fullscreen, game.fullscreen, "Fullscreen");
  expect(ours.pause_in_bg, game.pause_in_bg, "PauseInBG");
  for (int slot = 0; slot < kSlotCount; ++slot) {
    const std::string key(kBindingSlots[slot].settings_key);
    expect(ours.keyboard[slot], game.keyboard[slot], "Keyboard " + key);
    expect(ours.joystick[slot], game.joystick[slot], "Joystick " + key);
  }
  expect(ours.language_index, game.language_index, "language");
}

// What the window shows once it has loaded `file` at start-up.
WindowValues LoadedValues(const fs::path& file) {
  WindowValues values;
  values.settings.video_mode = std::string(kVideoModes[0].text);
  values.settings.language = std::string(kLanguages[0].name);
  for (int slot = 0; slot < kSlotCount; ++slot) {
    values.settings.keycodes[slot] = kBindingSlots[slot].design_keycode;
    values.settings.buttons[slot] = "...";
  }
  ApplyStoredSettings(ReadSettingsFile(Utf8(file)), values);
  return values;
}

// What reading must give after a save of `values`: every value written,
// controller slots showing "..." excepted.
StoredSettings Written(const SettingsValues& values,
                       const StoredSettings& before) {
  StoredSettings written = before;
  if (const VideoMode* mode = FindVideoMode(values.video_mode)) {
    written.window_width = std::string(mode->width);
    written.window_height = std::string(mode->height);
  }
  written.fullscreen = values.fullscreen;
  written.pause_in_bg = values.pause_in_bg;
  for (int slot = 0; slot < kSlotCount; ++slot) {
    written.keyboard[slot] = values.keycodes[slot];
    // A label on "..." has no button: its key stays as the file had it.
    if (values.buttons[slot] != kNoButtonText) {
      written.joystick[slot] = values.buttons[slot];
    }
  }
  written.language_index = LanguageIndexOf(values.language);
  return written;
}

// True for the keys a save writes (the language goes in as the key "test").
bool OwnedKey(const ProfilePeer::Entry& entry) {
  const auto is = [](std::string_view a, std::string_view b) {
    return EqualsIgnoreCase(a, b);
  };
  if (is(entry.section, "Video")) {
    return is(entry.key, "WindowWidth") || is(entry.key, "WindowHeight") ||
           is(entry.key, "Fullscreen") || is(entry.key, "PauseInBG");
  }
  if (is(entry.section, "Keyboard") || is(entry.section, "Joystick")) {
    for (const BindingSlot& slot : kBindingSlots) {
      if (is(entry.key, slot.settings_key)) return true;
    }
  }
  return is(entry.section, "Language") && is(entry.key, "test");
}

class WindowValuesPeerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const std::string folder = MakeFreshFolder(
        std::string("qlm-peer-") +
        ::testing::UnitTest::GetInstance()->current_test_info()->name() + "-");
    ASSERT_FALSE(folder.empty());
    folder_ = PathOf(folder);
  }
  void TearDown() override {
    if (!folder_.empty()) fs::remove_all(folder_);
  }

  // Saves `values` over a copy of `file` and checks what the game reads:
  // the values written, and every other key as it read before.
  void SaveAndCompare(const fs::path& file, const SettingsValues& values,
                      std::string_view variant) {
    SCOPED_TRACE(variant);
    const fs::path copy = folder_ / PathOf(Utf8(file.stem()) + "-" +
                                           std::string(variant) + ".ini");
    fs::copy_file(file, copy);
    const StoredSettings before = PeerRead(peer_, file);
    peer_.UseFile(Utf8(file));
    const std::vector<ProfilePeer::Entry> foreign_before = peer_.Dump();

    SettingsLocation location{Utf8(copy), false};
    SaveSettings(values, location);

    ExpectSameReading(Written(values, before), PeerRead(peer_, copy));
    peer_.UseFile(Utf8(copy));
    for (const ProfilePeer::Entry& entry : foreign_before) {
      if (OwnedKey(entry)) continue;
      EXPECT_EQ(peer_.String(entry.section, entry.key), entry.value)
          << "[" << entry.section << "] " << entry.key;
    }
  }

  ProfilePeer peer_;
  fs::path folder_;
};

TEST_F(WindowValuesPeerTest, ReaderFindsWhatTheGameReads) {
  for (const fs::path& file : CorpusFiles()) {
    SCOPED_TRACE(Utf8(file.filename()));
    ExpectSameReading(ReadSettingsFile(Utf8(file)), PeerRead(peer_, file));
  }
}

// A save without a change in the window: whatever the game read before, it
// reads after, the launcher's own keys included.
TEST_F(WindowValuesPeerTest, SaveOfWhatWasLoadedChangesNothingTheGameReads) {
  for (const fs::path& file : CorpusFiles()) {
    SCOPED_TRACE(Utf8(file.filename()));
    const StoredSettings before = PeerRead(peer_, file);
    const WindowValues values = LoadedValues(file);
    SaveAndCompare(file, values.settings, "untouched");

    // The values written are those the game read: nothing it read changes.
    const StoredSettings written = Written(values.settings, before);
    const auto same_where_read = [](const auto& read, const auto& after,
                                    std::string_view what) {
      if (read) {
        EXPECT_TRUE(read == after)
            << what << " read " << Show(read) << " before the save, "
            << Show(after) << " after";
      }
    };
    same_where_read(before.window_width, written.window_width, "WindowWidth");
    same_where_read(before.window_height, written.window_height,
                    "WindowHeight");
    same_where_read(before.fullscreen, written.fullscreen, "Fullscreen");
    same_where_read(before.pause_in_bg, written.pause_in_bg, "PauseInBG");
    for (int slot = 0; slot < kSlotCount; ++slot) {
      same_where_read(before.keyboard[slot], written.keyboard[slot],
                      kBindingSlots[slot].settings_key);
      same_where_read(before.joystick[slot], written.joystick[slot],
                      kBindingSlots[slot].settings_key);
    }
    same_where_read(before.language_index, written.language_index, "language");
  }
}

// A save after the player changed everything, some values awkward ones: the
// game reads each exactly as written, and every foreign key as before.
TEST_F(WindowValuesPeerTest, SaveOfChangedValuesIsReadExactlyAsWritten) {
  const std::array<std::string, kSlotCount> keycodes = {
      "97",  "1073741906", "",   " 7 ", "'q'", "\"x\"",
      "a=b", "0 ; A",      "\t", "\"",  "13"};
  for (const fs::path& file : CorpusFiles()) {
    SCOPED_TRACE(Utf8(file.filename()));
    SettingsValues values = LoadedValues(file).settings;
    values.video_mode = "1280x720 @ 60Hz";
    values.fullscreen = !values.fullscreen;
    values.pause_in_bg = !values.pause_in_bg;
    values.keycodes = keycodes;
    for (int slot = 0; slot < kSlotCount; ++slot) {
      values.buttons[slot] = std::to_string(slot + 3);
    }
    values.language = "Deutsch";
    SaveAndCompare(file, values, "changed");
  }
}

// Controller slots that the file gives no button show "..."; a save keeps
// what the game read for them (no key at all, or the dots a line holds),
// never the button 0 it would make of written dots.
TEST_F(WindowValuesPeerTest, ControllerSlotsShowingDotsReadAsBeforeASave) {
  struct File {
    std::string_view name;
    std::string_view text;
  };
  const File files[] = {
      {"no-joystick", "[Video]\r\nFullscreen=1\r\n"},
      {"half-joystick", "[Joystick]\r\nLeft=2\r\nUp=11\r\nSelect=0\r\n"},
      {"dots-joystick", "[Joystick]\r\nLeft=...\r\nRight=...\r\nMap = 3\r\n"},
  };
  constexpr int kBoundSlot = 1;  // Right, which the player binds to 4
  constexpr int kAbsent = 99;    // the default a reader gives a missing key
  for (const File& file : files) {
    SCOPED_TRACE(file.name);
    const fs::path path = folder_ / PathOf(std::string(file.name) + ".ini");
    settings_test::WriteWholeFile(path, file.text);
    SettingsValues values = LoadedValues(path).settings;
    values.buttons[kBoundSlot] = "4";
    peer_.UseFile(Utf8(path));
    std::array<unsigned, kSlotCount> before{};
    for (int slot = 0; slot < kSlotCount; ++slot) {
      before[slot] =
          peer_.Int("Joystick", kBindingSlots[slot].settings_key, kAbsent);
    }

    SaveAndCompare(path, values, "saved");

    peer_.UseFile(
        Utf8(folder_ / PathOf(std::string(file.name) + "-saved.ini")));
    for (int slot = 0; slot < kSlotCount; ++slot) {
      const std::string_view key = kBindingSlots[slot].settings_key;
      EXPECT_EQ(peer_.Int("Joystick", key, kAbsent),
                slot == kBoundSlot ? 4u : before[slot])
          << key;
    }
  }
}

}  // namespace
}  // namespace qlm
