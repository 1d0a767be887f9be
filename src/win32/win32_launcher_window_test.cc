// The Windows window on a display: built from a settings file, read back
// through the controls' own texts, driven through its buttons.
#include "win32/win32_launcher_window.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "win32/dpi_scale.h"
#include "win32/wide_text.h"

namespace qlm {
namespace {

// A file in the normal form a save gives, so that saving it unchanged
// writes it back byte for byte.
constexpr char kSettings[] =
    "[Video]\r\nWindowWidth = 1280\r\nWindowHeight = 720\r\n"
    "Fullscreen = 1\r\nPauseInBG = 0\r\n"
    "[Keyboard]\r\nLeft = 1073741904\r\nRight = 1073741903\r\n"
    "Up = 1073741906\r\nDown = 1073741905\r\nSelect = 13\r\nCancel = 32\r\n"
    "Menu = 9\r\nChat = 99\r\nZoom = 122\r\nMap = 109\r\nPause = 13\r\n"
    "[Joystick]\r\nLeft = 13\r\nRight = 14\r\nUp = 11\r\nDown = 12\r\n"
    "Select = 0\r\nCancel = 1\r\nMenu = 3\r\nChat = 2\r\nZoom = 9\r\n"
    "Map = 10\r\nPause = 6\r\n"
    "[Language]\r\n3\r\n";

class NoKeys : public KeyboardState {
 public:
  HeldKeys Held() override { return {}; }
};
class NoController : public ControllerState {
 public:
  std::uint32_t HeldButtons() override { return 0; }
};
class Silence : public StartupSoundPlayer {
 public:
  void Play() override {}
};
class NoOpener : public FileOpening {
 public:
  void Open(const std::string&, Done done) override { done(false); }
};

std::string TextOf(HWND window) {
  wchar_t text[256] = {};
  GetWindowTextW(window, text, 256);
  return Narrow(text);
}

std::string ReadFile(const std::string& path) {
  std::ifstream file(Widen(path).c_str(), std::ios::binary);
  return {std::istreambuf_iterator<char>(file), {}};
}

void ProcessPendingMessages() {
  MSG message;
  while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
    TranslateMessage(&message);
    DispatchMessageW(&message);
  }
}

// The captions of the message boxes closed by CloseMessageBoxes.
std::vector<std::string>& ClosedBoxes() {
  static std::vector<std::string> closed;
  return closed;
}

BOOL CALLBACK CloseIfMessageBox(HWND window, LPARAM) {
  wchar_t window_class[16] = {};
  GetClassNameW(window, window_class, 16);
  if (lstrcmpW(window_class, L"#32770") == 0 && IsWindowVisible(window)) {
    ClosedBoxes().push_back(TextOf(window));
    PostMessageW(window, WM_COMMAND, IDOK, 0);
  }
  return TRUE;
}

// Runs in the message loop of a modal box: answers it with OK.
void CALLBACK CloseMessageBoxes(HWND, UINT, UINT_PTR, DWORD) {
  EnumThreadWindows(GetCurrentThreadId(), CloseIfMessageBox, 0);
}

class WindowTest : public testing::Test {
 protected:
  void SetUp() override {
    wchar_t folder[MAX_PATH] = {};
    GetTempPathW(MAX_PATH, folder);
    path_ = Narrow(folder) + "qlm-window-test-" +
            std::to_string(GetCurrentProcessId()) + ".ini";
    std::ofstream(Widen(path_).c_str(), std::ios::binary) << kSettings;
    LauncherOptions options;
    options.application_title = "Test";
    options.settings_file = path_;
    window_ = std::make_unique<Win32LauncherWindow>(
        LauncherServices{keys_, controller_, sound_, opener_},
        std::move(options));
    ASSERT_NE(window_->window(), nullptr);
    window_->Start();
    ProcessPendingMessages();
    ClosedBoxes().clear();
    box_closer_ = SetTimer(nullptr, 0, 100, CloseMessageBoxes);
  }
  void TearDown() override {
    KillTimer(nullptr, box_closer_);
    window_.reset();
    DeleteFileW(Widen(path_).c_str());
  }

  NoKeys keys_;
  NoController controller_;
  Silence sound_;
  NoOpener opener_;
  std::string path_;
  std::unique_ptr<Win32LauncherWindow> window_;
  UINT_PTR box_closer_ = 0;
};

TEST_F(WindowTest, ShowsTheFileInItsControls) {
  EXPECT_TRUE(IsWindowVisible(window_->window()));
  EXPECT_EQ(TextOf(window_->window()), "Quillmoor launcher");
  EXPECT_EQ(TextOf(window_->control(Control::kVideoModeList)),
            "1280x720 @ 60Hz");
  EXPECT_EQ(TextOf(window_->control(Control::kLanguageList)), "Deutsch");
  EXPECT_EQ(SendMessageW(window_->control(Control::kFullscreenBox), BM_GETCHECK,
                         0, 0),
            BST_CHECKED);
  EXPECT_EQ(
      SendMessageW(window_->control(Control::kPauseBox), BM_GETCHECK, 0, 0),
      BST_UNCHECKED);
  const std::vector<std::string> key_names = {"Left",  "Right", "Up",   "Down",
                                              "Enter", "Space", "Tab",  "C",
                                              "Z",     "M",     "Enter"};
  const std::vector<std::string> buttons = {"13", "14", "11", "12", "0", "1",
                                            "3",  "2",  "9",  "10", "6"};
  for (int slot = 0; slot < kSlotCount; ++slot) {
    const auto& row = window_->slot(slot);
    EXPECT_EQ(TextOf(row.key_name), key_names[slot]) << slot;
    EXPECT_EQ(TextOf(row.button_number), buttons[slot]) << slot;
    EXPECT_EQ(TextOf(row.button_prefix), "Button") << slot;
    EXPECT_FALSE(IsWindowVisible(row.keycode)) << slot;
    EXPECT_EQ(TextOf(row.keyboard_button), kBindingSlots[slot].caption);
  }
  EXPECT_EQ(TextOf(window_->slot(10).keycode), "13");
}

TEST_F(WindowTest, HasTheLayoutsClientAreaAtItsDpi) {
  RECT client{};
  GetClientRect(window_->window(), &client);
  const int dpi = DpiOf(window_->window());
  EXPECT_EQ(client.right, Scaled(kClientWidth, dpi));
  EXPECT_EQ(client.bottom, Scaled(kClientHeight, dpi));
}

TEST_F(WindowTest, TabVisitsTheVisibleControlsInOrderFromSave) {
  HWND main = window_->window();
  EXPECT_EQ(GetFocus(), window_->control(Control::kSave));
  std::vector<HWND> expected = {window_->control(Control::kVideoModeList),
                                window_->control(Control::kFullscreenBox),
                                window_->control(Control::kPauseBox),
                                window_->control(Control::kLanguageList)};
  for (int slot = 0; slot < kSlotCount; ++slot) {
    expected.push_back(window_->slot(slot).keyboard_button);
  }
  for (int slot = 0; slot < kSlotCount; ++slot) {
    expected.push_back(window_->slot(slot).controller_button);
  }
  for (const Control control :
       {Control::kResetKeyboard, Control::kResetController, Control::kAbout,
        Control::kOpen, Control::kSave}) {
    expected.push_back(window_->control(control));
  }
  HWND at = window_->control(Control::kSave);
  for (std::size_t i = 0; i < expected.size(); ++i) {
    at = GetNextDlgTabItem(main, at, FALSE);
    // A drop-down list's focus lies in its edit field.
    HWND control = GetParent(at) == main ? at : GetParent(at);
    ASSERT_EQ(control, expected[i]) << "tab stop " << i + 1;
  }
}

TEST_F(WindowTest, SaveWritesTheLoadedFileBackByteForByte) {
  SendMessageW(window_->control(Control::kSave), BM_CLICK, 0, 0);
  EXPECT_EQ(ReadFile(path_), kSettings);
  ASSERT_EQ(ClosedBoxes().size(), 1u);
  EXPECT_EQ(ClosedBoxes()[0], "Test");
}

TEST_F(WindowTest, SaveWritesWhatTheControlsWereChangedTo) {
  SendMessageW(window_->control(Control::kFullscreenBox), BM_CLICK, 0, 0);
  SendMessageW(window_->control(Control::kResetKeyboard), BM_CLICK, 0, 0);
  EXPECT_EQ(TextOf(window_->slot(10).key_name), "Esc");
  SendMessageW(window_->control(Control::kSave), BM_CLICK, 0, 0);
  std::string expected = kSettings;
  expected.replace(expected.find("Fullscreen = 1"), 14, "Fullscreen = 0");
  expected.replace(expected.find("Pause = 13"), 10, "Pause = 27");
  EXPECT_EQ(ReadFile(path_), expected);
}

}  // namespace
}  // namespace qlm
