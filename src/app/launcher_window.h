// The launcher's one window: its controls hold every value the settings file
// gets, and its handlers load, capture, reset and save those values.
#ifndef QLM_APP_LAUNCHER_WINDOW_H_
#define QLM_APP_LAUNCHER_WINDOW_H_

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "launcher/window_values.h"
#include "settings/binding_slots.h"
#include "settings/settings_location.h"

class Fl_Box;
class Fl_Button;
class Fl_Check_Button;
class Fl_Double_Window;
class Fl_Widget;
class Fl_Window;

namespace qlm {

class DropDownList;
class GameController;

// How long a capture waits between the click and the moment it looks at the
// keyboard or the controller.
struct CaptureDelays {
  double keyboard_seconds = 2.0;
  double controller_seconds = 3.0;
};

struct LauncherOptions {
  std::string application_title;  // caption of error and success boxes
  CaptureDelays capture_delays;
  std::string opener_program = "xdg-open";
  // The settings file the player named (--settings-file); empty: looked for.
  std::string settings_file;
};

class LauncherWindow {
 public:
  // The controls of one binding slot's row.
  struct SlotControls {
    Fl_Button* keyboard_button = nullptr;
    Fl_Box* key_name = nullptr;
    Fl_Box* keycode = nullptr;  // hidden: the keycode a save writes
    Fl_Button* controller_button = nullptr;
    Fl_Box* button_prefix = nullptr;
    Fl_Box* button_number = nullptr;
  };

  explicit LauncherWindow(LauncherOptions options);
  ~LauncherWindow();
  LauncherWindow(const LauncherWindow&) = delete;
  LauncherWindow& operator=(const LauncherWindow&) = delete;

  // Finds the settings file, warns when there is none, fills the controls
  // and shows the window.
  void Start();

  Fl_Double_Window* window() const { return window_; }
  const SlotControls& slot(int index) const { return slots_[index]; }
  Fl_Button* save_button() const { return save_button_; }
  Fl_Button* reset_keyboard_button() const { return reset_keyboard_button_; }
  Fl_Button* reset_controller_button() const {
    return reset_controller_button_;
  }
  Fl_Button* about_button() const { return about_button_; }
  Fl_Button* open_button() const { return open_button_; }
  DropDownList* video_mode_list() const { return video_mode_list_; }
  DropDownList* language_list() const { return language_list_; }
  Fl_Check_Button* fullscreen_box() const { return fullscreen_box_; }
  Fl_Check_Button* pause_box() const { return pause_box_; }
  const SettingsLocation& location() const { return location_; }

 private:
  struct SlotHandle {
    LauncherWindow* window;
    int slot;
  };

  void BuildControls();
  void BuildSlotRow(int slot);
  Fl_Box* AddLabel(int x, int y, std::string_view text, bool heading);

  // Runs a handler; an error it does not handle ends it and is shown in the
  // error box, and the program goes on.
  void Guard(const std::function<void()>& handler);
  template <void (LauncherWindow::*Handler)()>
  static void Handle(Fl_Widget*, void* data);
  template <void (LauncherWindow::*Handler)(int)>
  static void HandleSlot(Fl_Widget*, void* data);
  template <void (LauncherWindow::*Handler)(int)>
  static void TickSlot(void* data);

  WindowValues ReadControls() const;
  void WriteControls(const WindowValues& values);

  void LoadSettings();
  void PlayStartupSound();
  void OnSave();
  void OnResetKeyboard();
  void OnResetController();
  void OnAbout();
  void OnOpen();
  // Shows the pending caption and starts the slot's one-shot capture timer.
  void ArmCapture(Fl_Button* button, const char* pending_caption,
                  double seconds, void (*tick)(void*), int slot);
  void OnKeyboardClick(int slot);
  void OnKeyboardTick(int slot);
  void OnControllerClick(int slot);
  void OnControllerTick(int slot);
  // Draws the names of bindings that two slots share in a warning colour.
  void ShowClashes();

  // Keyboard input is held back from every control while a keyboard
  // capture is pending and, after its tick, until the keys held for it are
  // released: a key held for a binding must do nothing else (Space would
  // click the focused button again, Tab and arrows move the focus).
  static int DispatchEvent(int event, Fl_Window* window);
  bool HoldsBack(int event);
  bool KeyboardCapturePending();

  LauncherOptions options_;
  SettingsLocation location_;
  // Set while the file found at start-up has not been read into the window:
  // a save would then put the window's design values over what it holds.
  bool settings_unread_ = false;
  Fl_Double_Window* window_ = nullptr;
  Fl_Button* save_button_ = nullptr;
  Fl_Button* reset_keyboard_button_ = nullptr;
  Fl_Button* reset_controller_button_ = nullptr;
  Fl_Button* about_button_ = nullptr;
  Fl_Button* open_button_ = nullptr;
  DropDownList* video_mode_list_ = nullptr;
  DropDownList* language_list_ = nullptr;
  Fl_Check_Button* fullscreen_box_ = nullptr;
  Fl_Check_Button* pause_box_ = nullptr;
  std::array<SlotControls, kSlotCount> slots_;
  std::array<SlotHandle, kSlotCount> slot_handles_;
  std::unique_ptr<GameController> controller_;
  std::array<char, 32> keys_held_at_tick_{};  // X key bits
  bool held_since_tick_ = false;
};

}  // namespace qlm

#endif  // QLM_APP_LAUNCHER_WINDOW_H_
