// The Windows window on a display: built from a settings file or without
// one, read back through the controls' own texts, driven through its buttons
// and through keys held in the system's input queue, its boxes found on the
// screen and closed with their OK buttons.
#include "win32/win32_launcher_window.h"

#include <gtest/gtest.h>
#include <windows.h>

#include "launcher/player_texts_test_support.h"
// After windows.h, whose types it uses.
#include <commctrl.h>

#include <array>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "platform/win32/win32_keyboard_state.h"
#include "platform/win32/win32_wide_text.h"
#include "settings/binding_slots.h"
#include "settings/portable_test_support.h"
#include "settings/reset_defaults.h"
#include "settings/settings_test_support.h"
#include "win32/dpi_scale.h"
#include "win32/window_test_support.h"

namespace qlm {
namespace {

using settings_test::ReadWholeFile;
using settings_test::WriteWholeFile;
using window_test::BoxAnswerer;
using window_test::Click;
using window_test::ClickOk;
using window_test::HeldKey;
using window_test::OpenBoxes;
using window_test::RunUntil;
using window_test::SeenBox;
using window_test::TextOf;

class UnmanagedWindows : public testing::Environment {
 public:
  void SetUp() override { window_test::LeaveWindowsUnmanagedUnderWine(); }
};
const testing::Environment* const kUnmanagedWindows =
    testing::AddGlobalTestEnvironment(new UnmanagedWindows);

constexpr char kTitle[] = "Test";
constexpr char kLaunchersBox[] = "QuillmoorMessageBox";
constexpr char kSystemBox[] = "#32770";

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

// No binding in it is a default one, in either column.
constexpr char kNoDefaultBindings[] =
    "[Keyboard]\r\nLeft = 97\r\nRight = 98\r\nUp = 100\r\nDown = 101\r\n"
    "Select = 102\r\nCancel = 103\r\nMenu = 104\r\nChat = 105\r\n"
    "Zoom = 106\r\nMap = 107\r\nPause = 108\r\n"
    "[Joystick]\r\nLeft = 20\r\nRight = 21\r\nUp = 22\r\nDown = 23\r\n"
    "Select = 24\r\nCancel = 25\r\nMenu = 26\r\nChat = 27\r\nZoom = 28\r\n"
    "Map = 29\r\nPause = 30\r\n";

// Short, so that a capture's tick comes soon after its click.
constexpr CaptureDelays kShortDelays{0.3, 0.3};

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

void ProcessPendingMessages() {
  MSG message;
  while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
    TranslateMessage(&message);
    DispatchMessageW(&message);
  }
}

// Destroys the window, and takes away the quit message it leaves for the
// program's loop: the next test's boxes would take it as theirs and close
// at once.
void DestroyLauncherWindow(std::unique_ptr<Win32LauncherWindow>& window) {
  window.reset();
  ProcessPendingMessages();
}

// `text` with the line "`key` = ..." of `section` made "`key` = `value`".
std::string WithValue(std::string text, std::string_view section,
                      std::string_view key, std::string_view value) {
  const std::size_t start = text.find(std::string(section) + "\r\n");
  const std::size_t line = text.find("\r\n" + std::string(key) + " = ", start);
  const std::size_t end = text.find("\r\n", line + 2);
  text.replace(line + 2, end - line - 2,
               std::string(key) + " = " + std::string(value));
  return text;
}

// The key names, keycodes and button numbers of all slots.
struct Bindings {
  std::array<std::string, kSlotCount> key_names, keycodes, buttons;
  bool operator==(const Bindings&) const = default;
};

Bindings BindingsOf(const Win32LauncherWindow& window) {
  Bindings bindings;
  for (int slot = 0; slot < kSlotCount; ++slot) {
    bindings.key_names[slot] = TextOf(window.slot(slot).key_name);
    bindings.keycodes[slot] = TextOf(window.slot(slot).keycode);
    bindings.buttons[slot] = TextOf(window.slot(slot).button_number);
  }
  return bindings;
}

Bindings DefaultBindings() {
  Bindings bindings;
  for (int slot = 0; slot < kSlotCount; ++slot) {
    bindings.key_names[slot] = DefaultKeyboardBinding(slot).name;
    bindings.keycodes[slot] = DefaultKeyboardBinding(slot).keycode;
    bindings.buttons[slot] = DefaultControllerButton(slot);
  }
  return bindings;
}

std::unique_ptr<Win32LauncherWindow> MakeWindow(LauncherServices services,
                                                std::string settings_file) {
  LauncherOptions options;
  options.application_title = kTitle;
  options.capture_delays = kShortDelays;
  options.settings_file = std::move(settings_file);
  return std::make_unique<Win32LauncherWindow>(services, std::move(options));
}

// A window started on a settings file named on its command line.
class WindowTest : public testing::Test {
 protected:
  virtual std::string_view SettingsText() const { return kSettings; }

  void SetUp() override {
    wchar_t folder[MAX_PATH] = {};
    GetTempPathW(MAX_PATH, folder);
    path_ = Narrow(folder) + "qlm-window-test-" +
            std::to_string(GetCurrentProcessId()) + ".ini";
    WriteWholeFile(path_, SettingsText());
    window_ = MakeWindow({keys_, controller_, sound_, opener_}, path_);
    ASSERT_NE(window_->window(), nullptr);
    {
      BoxAnswerer answerer(main());
      window_->Start();
      ProcessPendingMessages();
      start_boxes_ = answerer.answered();
    }
  }
  void TearDown() override {
    DestroyLauncherWindow(window_);
    // A read-only file would stay behind.
    SetFileAttributesW(Widen(path_).c_str(), FILE_ATTRIBUTE_NORMAL);
    DeleteFileW(Widen(path_).c_str());
  }

  HWND main() const { return window_->window(); }
  HWND control(Control control) const { return window_->control(control); }

  // Clicks Save and answers the box it opens; returns the boxes seen.
  std::vector<SeenBox> Save() {
    BoxAnswerer answerer(main());
    Click(control(Control::kSave));
    return answerer.answered();
  }

  Win32KeyboardState keys_;
  NoController controller_;
  Silence sound_;
  NoOpener opener_;
  std::string path_;
  std::unique_ptr<Win32LauncherWindow> window_;
  std::vector<SeenBox> start_boxes_;
};

TEST_F(WindowTest, ShowsTheFileInItsControls) {
  EXPECT_TRUE(start_boxes_.empty());
  EXPECT_TRUE(IsWindowVisible(main()));
  EXPECT_EQ(TextOf(main()), player_texts::kCaption);
  EXPECT_EQ(TextOf(control(Control::kVideoModeList)), "1280x720 @ 60Hz");
  EXPECT_EQ(TextOf(control(Control::kLanguageList)), "Deutsch");
  EXPECT_EQ(SendMessageW(control(Control::kFullscreenBox), BM_GETCHECK, 0, 0),
            BST_CHECKED);
  EXPECT_EQ(SendMessageW(control(Control::kPauseBox), BM_GETCHECK, 0, 0),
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

TEST_F(WindowTest, HintsTheSlotButtonsThatHaveAHintOnceStarted) {
  // Made once the window has been painted, from a message of its own: the
  // start-up's messages are processed by now.
  HWND tooltip = window_->tooltip();
  ASSERT_NE(tooltip, nullptr);
  int hinted = 0;
  for (int slot = 0; slot < kSlotCount; ++slot) {
    const std::string_view hint = kBindingSlots[slot].hint;
    if (hint.empty()) continue;
    const auto& row = window_->slot(slot);
    for (HWND button : {row.keyboard_button, row.controller_button}) {
      ++hinted;
      wchar_t text[256] = {};
      TTTOOLINFOW tool{};
      tool.cbSize = TTTOOLINFOW_V2_SIZE;
      tool.hwnd = main();
      tool.uId = reinterpret_cast<UINT_PTR>(button);
      tool.lpszText = text;
      SendMessageW(tooltip, TTM_GETTEXTW, std::size(text),
                   reinterpret_cast<LPARAM>(&tool));
      EXPECT_EQ(Narrow(text), hint) << slot;
    }
  }
  EXPECT_GT(hinted, 0);
  // And each binding label, whose hint names the actions sharing it.
  EXPECT_EQ(SendMessageW(tooltip, TTM_GETTOOLCOUNT, 0, 0),
            hinted + 2 * kSlotCount);
}

// The hint the system would show over `label` now; empty for none.
std::string HintOf(HWND tooltip, HWND main, HWND label) {
  wchar_t text[256] = {};
  TTTOOLINFOW tool{};
  tool.cbSize = TTTOOLINFOW_V2_SIZE;
  tool.hwnd = main;
  tool.uId = reinterpret_cast<UINT_PTR>(label);
  tool.lpszText = text;
  SendMessageW(tooltip, TTM_GETTEXTW, std::size(text),
               reinterpret_cast<LPARAM>(&tool));
  return Narrow(text);
}

TEST_F(WindowTest, NamesItsControlsForScreenReadersAndKeepsThemCurrent) {
  auto name = [&](HWND control) {
    return Narrow(window_->AccessibleName(control));
  };
  const auto& left = window_->slot(0);
  const auto& select = window_->slot(4);
  const auto& pause = window_->slot(10);
  EXPECT_EQ(name(control(Control::kVideoModeList)),
            player_texts::kVideoModeName);
  EXPECT_EQ(name(control(Control::kLanguageList)), player_texts::kLanguageName);
  EXPECT_EQ(name(control(Control::kVideoHeading)), player_texts::kVideoName);
  EXPECT_EQ(name(control(Control::kControllerHeading)),
            player_texts::kControllerName);
  // As loaded: Select and Pause share Enter.
  EXPECT_EQ(name(left.keyboard_button), "Keyboard, Left: Left");
  EXPECT_EQ(name(left.controller_button), "Controller, Left: button 13");
  EXPECT_EQ(name(select.keyboard_button),
            "Keyboard, Select: Enter, also bound to Pause");
  EXPECT_EQ(name(pause.keyboard_button),
            "Keyboard, Pause: Enter, also bound to Select");
  HWND tooltip = window_->tooltip();
  ASSERT_NE(tooltip, nullptr);
  EXPECT_EQ(HintOf(tooltip, main(), select.key_name), "Also bound to Pause");
  EXPECT_EQ(HintOf(tooltip, main(), left.key_name), "");

  // A reset.
  Click(control(Control::kResetKeyboard));
  EXPECT_EQ(name(select.keyboard_button), "Keyboard, Select: Enter");
  EXPECT_EQ(name(pause.keyboard_button), "Keyboard, Pause: Esc");
  EXPECT_EQ(HintOf(tooltip, main(), select.key_name), "");

  // A capture, pending and then done with nothing held.
  Click(left.controller_button);
  EXPECT_EQ(name(left.controller_button), "Controller, Left: Hold any button");
  ASSERT_TRUE(RunUntil(
      *window_, [&] { return TextOf(left.controller_button) == "Left"; }));
  EXPECT_EQ(name(left.controller_button), "Controller, Left: button 13");
}

TEST_F(WindowTest, EscapeAndEnterCloseAListOpenedWithAltDown) {
  HWND list = control(Control::kVideoModeList);
  ASSERT_EQ(GetForegroundWindow(), main());
  for (const WORD key : {VK_ESCAPE, VK_RETURN}) {
    SCOPED_TRACE(key == VK_ESCAPE ? "Escape" : "Enter");
    SetFocus(list);
    {
      HeldKey alt(VK_MENU);
      HeldKey down(VK_DOWN);
    }
    ASSERT_TRUE(RunUntil(
        *window_,
        [&] { return SendMessageW(list, CB_GETDROPPEDSTATE, 0, 0) == TRUE; },
        3000));
    { HeldKey press(key); }
    EXPECT_TRUE(RunUntil(
        *window_,
        [&] { return SendMessageW(list, CB_GETDROPPEDSTATE, 0, 0) == FALSE; },
        3000));
  }
  EXPECT_TRUE(IsWindowVisible(main()));
}

TEST_F(WindowTest, ListsShowNoSelectionOnceTheFocusLeaves) {
  HWND list = control(Control::kLanguageList);
  SetFocus(list);
  SendMessageW(list, CB_SETEDITSEL, 0, MAKELPARAM(0, -1));
  SetFocus(control(Control::kSave));
  ProcessPendingMessages();
  DWORD start = 1, end = 2;
  SendMessageW(list, CB_GETEDITSEL, reinterpret_cast<WPARAM>(&start),
               reinterpret_cast<LPARAM>(&end));
  EXPECT_EQ(start, end);
}

TEST_F(WindowTest, OnlyTheClickedButtonKeepsTheDefaultFrame) {
  auto type = [](HWND button) {
    return GetWindowLongPtrW(button, GWL_STYLE) & BS_TYPEMASK;
  };
  // As Tab leaves it on a button it reaches.
  HWND about = control(Control::kAbout);
  SendMessageW(about, BM_SETSTYLE, BS_DEFPUSHBUTTON, TRUE);
  HWND reset = control(Control::kResetKeyboard);
  Click(reset);
  EXPECT_EQ(type(about), BS_PUSHBUTTON);
  EXPECT_EQ(GetFocus(), reset);
  EXPECT_EQ(type(reset), BS_DEFPUSHBUTTON);
}

// The windows for which the system's alert event was raised, as a screen
// reader hears of them.
std::vector<HWND> alerted;

void CALLBACK NoteAlert(HWINEVENTHOOK, DWORD event, HWND window, LONG, LONG,
                        DWORD, DWORD) {
  if (event == EVENT_SYSTEM_ALERT) alerted.push_back(window);
}

TEST_F(WindowTest, AboutBoxIsAnnouncedAsAnAlert) {
  alerted.clear();
  HWINEVENTHOOK hook = SetWinEventHook(
      EVENT_SYSTEM_ALERT, EVENT_SYSTEM_ALERT, nullptr, NoteAlert,
      GetCurrentProcessId(), 0, WINEVENT_OUTOFCONTEXT);
  ASSERT_NE(hook, nullptr);
  Click(control(Control::kAbout));
  HWND about = FindWindowW(Widen(kLaunchersBox).c_str(),
                           Widen(player_texts::kCaption).c_str());
  ASSERT_NE(about, nullptr);
  RunUntil(
      *window_, [] { return !alerted.empty(); }, 2000);
  UnhookWinEvent(hook);
  EXPECT_EQ(alerted, std::vector<HWND>{about});
  ClickOk(about);
}

// The colour of the pixel in the middle of `label`'s bottom row, where a
// shared binding's line runs, once the label has painted itself.
COLORREF BottomMiddle(HWND label) {
  InvalidateRect(label, nullptr, TRUE);
  UpdateWindow(label);
  RECT client{};
  GetClientRect(label, &client);
  HDC dc = GetDC(label);
  const COLORREF colour = GetPixel(dc, client.right / 2, client.bottom - 1);
  ReleaseDC(label, dc);
  return colour;
}

TEST_F(WindowTest, SharedBindingsAreUnderlinedBesidesTheirColour) {
  constexpr COLORREF kAmber = RGB(0xFF, 0xAA, 0x00);
  // As loaded, Select and Pause share Enter.
  HWND select = window_->slot(4).key_name;
  HWND left = window_->slot(0).key_name;
  EXPECT_EQ(BottomMiddle(select), kAmber);
  EXPECT_NE(BottomMiddle(left), kAmber);
  EXPECT_NE(BottomMiddle(left), RGB(0x00, 0xFF, 0x00));
  Click(control(Control::kResetKeyboard));
  EXPECT_NE(BottomMiddle(select), kAmber);
}

TEST_F(WindowTest, AboutBoxesOpenedTwiceDoNotCoverEachOther) {
  Click(control(Control::kAbout));
  Click(control(Control::kAbout));
  const std::vector<HWND> boxes = OpenBoxes();
  ASSERT_EQ(boxes.size(), 2u);
  RECT first{}, second{};
  GetWindowRect(boxes[0], &first);
  GetWindowRect(boxes[1], &second);
  const int step = Scaled(24, DpiOf(boxes[0]));
  EXPECT_EQ(std::abs(second.left - first.left), step);
  EXPECT_EQ(std::abs(second.top - first.top), step);
  for (HWND box : boxes) ClickOk(box);
}

TEST_F(WindowTest, HasTheLayoutsClientAreaAtItsDpiInsideTheWorkArea) {
  RECT client{};
  GetClientRect(main(), &client);
  const int dpi = window_->layout_dpi();
  EXPECT_LE(dpi, DpiOf(main()));
  EXPECT_EQ(client.right, Scaled(kClientWidth, dpi));
  EXPECT_EQ(client.bottom, Scaled(kClientHeight, dpi));
  RECT frame{}, work{};
  GetWindowRect(main(), &frame);
  SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
  EXPECT_GE(frame.left, work.left);
  EXPECT_GE(frame.top, work.top);
  EXPECT_LE(frame.right, work.right);
  EXPECT_LE(frame.bottom, work.bottom);
  // Centred on it.
  EXPECT_LE(std::abs((frame.left - work.left) - (work.right - frame.right)), 1);
  EXPECT_LE(std::abs((frame.top - work.top) - (work.bottom - frame.bottom)), 1);
}

TEST_F(WindowTest, OnAMonitorOf192DpiTakesTheLargestScaleThatFits) {
  RECT work{};
  SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
  // The virtual display is 1280 by 1024: at 192 DPI the window would be
  // over 1536 pixels wide.
  ASSERT_LT(work.right - work.left, Scaled(kClientWidth, 192));
  RECT suggested{work.left, work.top, work.left + 1600, work.top + 1000};
  SendMessageW(main(), WM_DPICHANGED, MAKEWPARAM(192, 192),
               reinterpret_cast<LPARAM>(&suggested));
  const int dpi = window_->layout_dpi();
  EXPECT_LT(dpi, 192);
  EXPECT_GE(dpi, 144);
  // Sized for the layout inside a frame at the monitor's DPI (which Wine,
  // told of no real monitor change, goes on drawing at its own).
  RECT expected{0, 0, Scaled(kClientWidth, dpi), Scaled(kClientHeight, dpi)};
  AddFrame(expected, WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN, 0, 192);
  RECT frame{};
  GetWindowRect(main(), &frame);
  EXPECT_EQ(frame.right - frame.left, expected.right - expected.left);
  EXPECT_EQ(frame.bottom - frame.top, expected.bottom - expected.top);
  EXPECT_GE(frame.left, work.left);
  EXPECT_GE(frame.top, work.top);
  EXPECT_LE(frame.right, work.right);
  EXPECT_LE(frame.bottom, work.bottom);
  // The controls follow the layout's DPI.
  RECT save{};
  GetWindowRect(control(Control::kSave), &save);
  MapWindowPoints(nullptr, main(), reinterpret_cast<POINT*>(&save), 2);
  EXPECT_EQ(save.left, Scaled(296, dpi));
  EXPECT_EQ(save.top, Scaled(440, dpi));
  EXPECT_EQ(save.right, Scaled(296 + 177, dpi));
}

TEST_F(WindowTest, TabVisitsTheVisibleControlsInOrderFromSave) {
  EXPECT_EQ(GetFocus(), control(Control::kSave));
  std::vector<HWND> expected = {
      control(Control::kVideoModeList), control(Control::kFullscreenBox),
      control(Control::kPauseBox), control(Control::kLanguageList)};
  for (int slot = 0; slot < kSlotCount; ++slot) {
    expected.push_back(window_->slot(slot).keyboard_button);
  }
  for (int slot = 0; slot < kSlotCount; ++slot) {
    expected.push_back(window_->slot(slot).controller_button);
  }
  for (const Control each : {Control::kResetKeyboard, Control::kResetController,
                             Control::kAbout, Control::kOpen, Control::kSave}) {
    expected.push_back(control(each));
  }
  HWND at = control(Control::kSave);
  for (std::size_t i = 0; i < expected.size(); ++i) {
    at = GetNextDlgTabItem(main(), at, FALSE);
    // A drop-down list's focus lies in its edit field.
    HWND control = GetParent(at) == main() ? at : GetParent(at);
    ASSERT_EQ(control, expected[i]) << "tab stop " << i + 1;
  }
}

TEST_F(WindowTest, SaveWritesTheLoadedFileBackAndSaysSo) {
  const std::vector<SeenBox> boxes = Save();
  EXPECT_EQ(ReadWholeFile(path_), kSettings);
  // Modal: the main window takes no click while it is open.
  EXPECT_EQ(boxes,
            (std::vector<SeenBox>{{kSystemBox, kTitle, player_texts::kSaved,
                                   /*error_icon=*/false,
                                   /*main_visible=*/true,
                                   /*main_enabled=*/false}}));
  EXPECT_TRUE(OpenBoxes().empty());
  EXPECT_TRUE(IsWindowEnabled(main()));
}

TEST_F(WindowTest, SaveWritesWhatTheControlsWereChangedTo) {
  Click(control(Control::kFullscreenBox));
  Click(control(Control::kResetKeyboard));
  EXPECT_EQ(TextOf(window_->slot(10).key_name), "Esc");
  Save();
  std::string expected = WithValue(kSettings, "[Video]", "Fullscreen", "0");
  expected = WithValue(expected, "[Keyboard]", "Pause", "27");
  EXPECT_EQ(ReadWholeFile(path_), expected);
}

TEST_F(WindowTest, SavingOverAReadOnlyFileShowsTheErrorAndKeepsTheFile) {
  ASSERT_TRUE(
      SetFileAttributesW(Widen(path_).c_str(), FILE_ATTRIBUTE_READONLY));
  Click(control(Control::kFullscreenBox));
  const std::vector<SeenBox> boxes = Save();
  EXPECT_EQ(
      boxes,
      (std::vector<SeenBox>{{kSystemBox, kTitle,
                             settings_test::kUnableToWriteTo + path_ + ".",
                             /*error_icon=*/true,
                             /*main_visible=*/true,
                             /*main_enabled=*/false}}));
  EXPECT_EQ(ReadWholeFile(path_), kSettings);
  EXPECT_TRUE(IsWindowEnabled(main()));
}

TEST_F(WindowTest, AboutLeavesTheWindowUsable) {
  Click(control(Control::kAbout));
  HWND about = FindWindowW(Widen(kLaunchersBox).c_str(),
                           Widen(player_texts::kCaption).c_str());
  ASSERT_NE(about, nullptr);
  ASSERT_TRUE(IsWindowVisible(about));
  EXPECT_TRUE(window_test::Describe(about, main())
                  .text.starts_with(player_texts::kAbout));
  // While the box is open, the window still takes clicks.
  EXPECT_TRUE(IsWindowEnabled(main()));
  Click(control(Control::kResetKeyboard));
  EXPECT_EQ(TextOf(window_->slot(10).key_name), "Esc");
  EXPECT_TRUE(IsWindowVisible(about));
  ClickOk(about);
  EXPECT_FALSE(IsWindow(about));
}

// A key held across a capture's tick, and what it must not do besides:
// Space and Enter would click the focused capture button once more, and
// start another capture, if the window let them through.
struct KeyCase {
  WORD key;
  int slot;
  std::string_view name;
  std::string_view keycode;
};

void PrintTo(const KeyCase& c, std::ostream* out) {
  *out << c.name << " for slot " << c.slot;
}

class KeyCaptureTest : public WindowTest,
                       public testing::WithParamInterface<KeyCase> {};

TEST_P(KeyCaptureTest, BindsTheKeyHeldAtTheTickAndNothingElse) {
  const KeyCase& c = GetParam();
  // The keys go to the window with the focus; held, they must reach no
  // other.
  ASSERT_EQ(GetForegroundWindow(), main());
  HWND button = window_->slot(c.slot).keyboard_button;
  const std::string caption(kBindingSlots[c.slot].caption);
  Click(button);
  EXPECT_EQ(TextOf(button), player_texts::kPressAnyButton);
  {
    HeldKey key(c.key);
    ASSERT_TRUE(RunUntil(*window_, [&] { return TextOf(button) == caption; }));
    EXPECT_EQ(TextOf(window_->slot(c.slot).key_name), c.name);
    EXPECT_EQ(TextOf(window_->slot(c.slot).keycode), c.keycode);
    // Held on, the key repeats after the tick.
    key.Repeat();
    key.Release();
    // Until the window has had the key's release.
    ASSERT_TRUE(RunUntil(*window_, [&] {
      return (GetAsyncKeyState(c.key) & 0x8000) == 0 &&
             (HIWORD(GetQueueStatus(QS_KEY)) & QS_KEY) == 0;
    }));
  }
  EXPECT_EQ(TextOf(button), caption);
  Save();
  EXPECT_EQ(ReadWholeFile(path_),
            WithValue(kSettings, "[Keyboard]",
                      kBindingSlots[c.slot].settings_key, c.keycode));
}

INSTANTIATE_TEST_SUITE_P(Keys, KeyCaptureTest,
                         testing::Values(KeyCase{'X', 7, "X", "120"},
                                         KeyCase{VK_SPACE, 4, "Space", "32"},
                                         KeyCase{VK_RETURN, 8, "Enter", "13"},
                                         KeyCase{VK_LWIN, 2, "LGui",
                                                 "1073742051"}));

// Players tap the key after the click, through the system's input queue: a
// tap released before the tick counts, a key down since before the click
// does not, and a held left Shift wins over a tapped letter.
TEST_F(WindowTest, TappedKeyCountsAndAKeyDownAtTheClickDoesNot) {
  HWND button = window_->slot(0).keyboard_button;
  const std::string caption(kBindingSlots[0].caption);
  const auto ticked = [&] {
    return RunUntil(*window_, [&] { return TextOf(button) == caption; });
  };
  Click(button);
  { HeldKey a('A'); }
  ASSERT_TRUE(ticked());
  EXPECT_EQ(TextOf(window_->slot(0).key_name), "A");
  EXPECT_EQ(TextOf(window_->slot(0).keycode), "97");

  {
    HeldKey q('Q');
    Click(button);
    q.Release();
    ASSERT_TRUE(ticked());
  }
  EXPECT_EQ(TextOf(window_->slot(0).key_name), "A");
  EXPECT_EQ(TextOf(window_->slot(0).keycode), "97");

  Click(button);
  { HeldKey b('B'); }
  {
    HeldKey shift(VK_LSHIFT);
    ASSERT_TRUE(ticked());
  }
  EXPECT_EQ(TextOf(window_->slot(0).key_name), "LShift");
  EXPECT_EQ(TextOf(window_->slot(0).keycode), "1073742049");
}

// A key that has no keycode for the game (0x88, a code no key is given) is
// refused: the slot keeps its binding, and a save writes it back.
TEST_F(WindowTest, KeyWithoutAKeycodeLeavesTheBindingAsItWas) {
  HWND button = window_->slot(8).keyboard_button;
  const std::string caption(kBindingSlots[8].caption);
  Click(button);
  {
    HeldKey key(0x88);
    ASSERT_TRUE(RunUntil(*window_, [&] { return TextOf(button) == caption; }));
    // The system did report the key held at the tick.
    ASSERT_NE(GetAsyncKeyState(0x88) & 0x8000, 0);
  }
  EXPECT_EQ(TextOf(window_->slot(8).key_name), "Z");
  EXPECT_EQ(TextOf(window_->slot(8).keycode), "122");
  Save();
  EXPECT_EQ(ReadWholeFile(path_), kSettings);
}

// Where raw input is refused, the key-state query's "pressed since the last
// query" bit stands in for the presses: a tap after the arming counts, one
// before it does not. (Keys sent while the window has the focus.)
TEST_F(WindowTest, WithoutRawInputThePressedBitCountsATap) {
  Win32KeyboardState keyboard(/*raw_input=*/false);
  ASSERT_FALSE(keyboard.raw_input());
  { HeldKey b('B'); }
  ProcessPendingMessages();
  keyboard.Arm(0);
  { HeldKey a('A'); }
  ProcessPendingMessages();
  const HeldKeys keys = keyboard.Take(0);
  EXPECT_TRUE(keys.IsHeld('A'));
  EXPECT_FALSE(keys.IsHeld('B'));
}

// The keypad's Enter is told from the main one from the first capture of a
// run on (each test's window is a run of its own).
TEST_F(WindowTest, FirstCaptureOfKeypadEnterBindsTheKeypadKey) {
  HWND button = window_->slot(4).keyboard_button;
  const std::string caption(kBindingSlots[4].caption);
  Click(button);
  {
    HeldKey enter(VK_RETURN, /*extended=*/true);
    ASSERT_TRUE(RunUntil(*window_, [&] { return TextOf(button) == caption; }));
  }
  EXPECT_EQ(TextOf(window_->slot(4).key_name), "NumPadEnter");
  EXPECT_EQ(TextOf(window_->slot(4).keycode), "1073741912");
}

// Values the player did not change are saved byte for byte, also those no
// control can hold: bytes of an ANSI file that are not UTF-8, and a UTF-16
// file's lone surrogate.
std::string Replaced(std::string text, std::string_view from,
                     std::string_view to) {
  text.replace(text.find(from), from.size(), to);
  return text;
}

std::string Utf16LeFile(std::wstring_view text) {
  std::string bytes = "\xFF\xFE";
  for (const wchar_t unit : text) {
    bytes.push_back(static_cast<char>(unit & 0xFF));
    bytes.push_back(static_cast<char>((unit >> 8) & 0xFF));
  }
  return bytes;
}

std::string WithForeignValues() {
  return Replaced(Replaced(kSettings, "Chat = 99\r\n", "Chat = \xF6\r\n"),
                  "Chat = 2\r\n", "Chat = 116 ; T f\xFCr Chat\r\n");
}

std::string Utf16WithLoneSurrogate() {
  std::wstring text = Widen(kSettings);
  const std::size_t at = text.find(L"Zoom = 122");
  text.replace(at, 10, std::wstring(L"Zoom = 12") + wchar_t{0xD800});
  return Utf16LeFile(text);
}

struct ForeignFile {
  std::string_view name;
  std::string text;
};

void PrintTo(const ForeignFile& file, std::ostream* out) { *out << file.name; }

class ForeignBytesTest : public WindowTest,
                         public testing::WithParamInterface<ForeignFile> {
 protected:
  std::string_view SettingsText() const override { return GetParam().text; }
};

TEST_P(ForeignBytesTest, SaveKeepsUnchangedValuesByteForByte) {
  Save();
  EXPECT_TRUE(ReadWholeFile(path_) == GetParam().text)
      << testing::PrintToString(ReadWholeFile(path_));
}

INSTANTIATE_TEST_SUITE_P(
    Files, ForeignBytesTest,
    testing::Values(ForeignFile{"ANSI bytes", WithForeignValues()},
                    ForeignFile{"UTF-16 lone surrogate",
                                Utf16WithLoneSurrogate()}));

// Each reset puts its column's defaults back and leaves the other column.
struct ResetCase {
  Control reset;
  BindingColumn column;
};

class ResetTest : public WindowTest,
                  public testing::WithParamInterface<ResetCase> {
 protected:
  std::string_view SettingsText() const override { return kNoDefaultBindings; }
};

TEST_P(ResetTest, PutsBackItsColumnsDefaultsOnly) {
  const Bindings loaded = BindingsOf(*window_);
  const Bindings defaults = DefaultBindings();
  Click(control(GetParam().reset));
  const Bindings reset = BindingsOf(*window_);
  const bool keyboard = GetParam().column == BindingColumn::kKeyboard;
  for (int slot = 0; slot < kSlotCount; ++slot) {
    ASSERT_NE(loaded.keycodes[slot], defaults.keycodes[slot]) << slot;
    ASSERT_NE(loaded.buttons[slot], defaults.buttons[slot]) << slot;
  }
  const Bindings& keyboard_side = keyboard ? defaults : loaded;
  const Bindings& controller_side = keyboard ? loaded : defaults;
  EXPECT_EQ(reset.key_names, keyboard_side.key_names);
  EXPECT_EQ(reset.keycodes, keyboard_side.keycodes);
  EXPECT_EQ(reset.buttons, controller_side.buttons);
}

INSTANTIATE_TEST_SUITE_P(Columns, ResetTest,
                         testing::Values(ResetCase{Control::kResetKeyboard,
                                                   BindingColumn::kKeyboard},
                                         ResetCase{
                                             Control::kResetController,
                                             BindingColumn::kController}));

// A window started with no settings file anywhere, in the fresh folders
// LocalAppData and ProgramData point into; MakeGameFolders makes what the
// game has made there before the start.
class StartWithoutFileTest : public settings_test::SettingsFolderTest {
 protected:
  virtual void MakeGameFolders() = 0;

  void SetUp() override {
    SettingsFolderTest::SetUp();
    MakeGameFolders();
    window_ = MakeWindow({keys_, controller_, sound_, opener_}, "");
    ASSERT_NE(window_->window(), nullptr);
    BoxAnswerer answerer(window_->window());
    window_->Start();
    start_boxes_ = answerer.answered();
  }
  void TearDown() override {
    DestroyLauncherWindow(window_);
    SettingsFolderTest::TearDown();
  }

  Win32KeyboardState keys_;
  NoController controller_;
  Silence sound_;
  NoOpener opener_;
  std::unique_ptr<Win32LauncherWindow> window_;
  std::vector<SeenBox> start_boxes_;
};

// The game has made its own folder in LocalAppData, but no file yet.
class FirstStartTest : public StartWithoutFileTest {
 protected:
  void MakeGameFolders() override { MakeFolder(Folder2()); }
};

TEST_F(FirstStartTest, WarnsBeforeShowingTheDesignValuesAndDefaults) {
  // Blocking nothing, and closed before the window appears.
  // Below its own text, where the launcher looked and where the first save
  // goes.
  EXPECT_EQ(start_boxes_,
            (std::vector<SeenBox>{
                {kLaunchersBox, player_texts::kCaption,
                 std::string(player_texts::kMissingFileWarning) +
                     "\n\nLooked in " + Folder1() + " and " + Folder2() +
                     ".\nThe first save creates " + File2() + ".",
                 /*error_icon=*/false,
                 /*main_visible=*/false,
                 /*main_enabled=*/true}}));
  EXPECT_TRUE(IsWindowVisible(window_->window()));
  EXPECT_EQ(TextOf(window_->control(Control::kVideoModeList)),
            "800x600 @ 60Hz");
  EXPECT_EQ(TextOf(window_->control(Control::kLanguageList)), "English");
  EXPECT_EQ(BindingsOf(*window_), DefaultBindings());
}

TEST_F(FirstStartTest, FirstSaveCreatesTheFileInLocalAppData) {
  BoxAnswerer answerer(window_->window());
  Click(window_->control(Control::kSave));
  EXPECT_EQ(settings_test::ReadWholeFile(File2()),
            settings_test::kFirstSaveText);
  EXPECT_EQ(answerer.answered(),
            (std::vector<SeenBox>{{kSystemBox, kTitle, player_texts::kSaved,
                                   /*error_icon=*/false,
                                   /*main_visible=*/true,
                                   /*main_enabled=*/false}}));
}

// The game has made neither of its folders: the warning says it must run
// once first, and a save says so again and creates nothing.
class NeverRunStartTest : public StartWithoutFileTest {
 protected:
  void MakeGameFolders() override {
    MakeFolder(ProgramData());
    MakeFolder(LocalAppData());
  }
};

TEST_F(NeverRunStartTest, WarnsThatTheGameMustRunFirstAndSavesNothing) {
  EXPECT_EQ(start_boxes_,
            (std::vector<SeenBox>{
                {kLaunchersBox, player_texts::kCaption,
                 std::string(player_texts::kMissingFileWarning) +
                     "\n\nQuillmoor has not made its settings folder yet, "
                     "so the launcher cannot tell which of its two folders "
                     "the game will read. Start Quillmoor once, close it, "
                     "then click \"Save options\".",
                 /*error_icon=*/false,
                 /*main_visible=*/false,
                 /*main_enabled=*/true}}));
  BoxAnswerer answerer(window_->window());
  Click(window_->control(Control::kSave));
  ASSERT_EQ(answerer.answered().size(), 1u);
  EXPECT_EQ(answerer.answered()[0].text,
            "Cannot create QLM.ini: Quillmoor has not made its settings "
            "folder yet. Start Quillmoor once, close it, then click \"Save "
            "options\" again.");
  EXPECT_TRUE(answerer.answered()[0].error_icon);
  EXPECT_TRUE(std::filesystem::is_empty(settings_test::PathOf(ProgramData())));
  EXPECT_TRUE(std::filesystem::is_empty(settings_test::PathOf(LocalAppData())));
}

}  // namespace
}  // namespace qlm
