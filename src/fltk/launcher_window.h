// The launcher's one window on the FLTK toolkit: it builds the controls
// from the layout (fltk/window_controls.h), which hold every value the
// settings file gets, shows what the Launcher sets in them, and forwards
// their events to the Launcher, which holds the behaviour.
#ifndef QLM_FLTK_LAUNCHER_WINDOW_H_
#define QLM_FLTK_LAUNCHER_WINDOW_H_

#include <array>
#include <memory>
#include <span>
#include <string>
#include <string_view>

#include "fltk/window_controls.h"
#include "launcher/launcher.h"
#include "launcher/launcher_view.h"
#include "launcher/window_layout.h"
#include "settings/binding_slots.h"

class Fl_Box;
class Fl_Button;
class Fl_Check_Button;
class Fl_Double_Window;
class Fl_Widget;

namespace qlm {

class DesktopServices;
class DropDownList;
class MainWindow;
class WindowEventFilter;

class LauncherWindow : public LauncherView {
 public:
  // The controls of one binding slot's row.
  using SlotControls = qlm::SlotControls;

  // Builds the window, hidden, on the toolkit's display; `services` must
  // outlive it.
  LauncherWindow(DesktopServices& services, LauncherOptions options);
  ~LauncherWindow() override;
  LauncherWindow(const LauncherWindow&) = delete;
  LauncherWindow& operator=(const LauncherWindow&) = delete;

  // Runs the launcher's start-up, which shows the window.
  void Start() { launcher_->Start(); }

  Fl_Double_Window* window() const;
  // The DPI the layout is drawn at: the desktop's (GDK_SCALE,
  // QT_SCALE_FACTOR or Xft.dpi), or less where the window would not fit
  // the screen's work area at that.
  int layout_dpi() const { return dpi_; }
  const SlotControls& slot(int index) const { return slots_[index]; }
  // The window-wide controls, from controls_.
  Fl_Button* save_button() const;
  Fl_Button* reset_keyboard_button() const;
  Fl_Button* reset_controller_button() const;
  Fl_Button* about_button() const;
  Fl_Button* open_button() const;
  DropDownList* video_mode_list() const;
  DropDownList* language_list() const;
  Fl_Check_Button* fullscreen_box() const;
  Fl_Check_Button* pause_box() const;
  const SettingsLocation& location() const { return launcher_->location(); }

  // LauncherView.
  std::string VideoMode() const override;
  void SetVideoMode(std::string_view text) override;
  void AddVideoModeEntry(std::string_view text) override;
  std::string Language() const override;
  void SetLanguage(std::string_view text) override;
  void AddLanguageEntry(std::string_view text) override;
  bool Fullscreen() const override;
  void SetFullscreen(bool checked) override;
  bool PauseInBackground() const override;
  void SetPauseInBackground(bool checked) override;
  std::string KeyName(int slot) const override;
  void SetKeyName(int slot, std::string_view text) override;
  std::string Keycode(int slot) const override;
  void SetKeycode(int slot, std::string_view text) override;
  std::string ButtonNumber(int slot) const override;
  void SetButtonNumber(int slot, std::string_view text) override;
  void SetCaptureCaption(CaptureSlot capture,
                         std::string_view caption) override;
  void ShowBindingShared(CaptureSlot binding,
                         std::span<const int> shared_with) override;
  void ShowModalMessage(std::string_view caption, std::string_view text,
                        MessageIcon icon) override;
  void ShowModelessMessage(std::string_view caption,
                           std::string_view text) override;
  void ShowMessageUntilClosed(std::string_view caption,
                              std::string_view text) override;
  void Beep() override;
  void ArmTimer(CaptureSlot capture, double seconds) override;
  bool TimerArmed(CaptureSlot capture) const override;
  void CancelTimer(CaptureSlot capture) override;
  void Show() override;

 private:
  // What a capture button's callback and its timer need.
  struct CaptureHandle {
    LauncherWindow* window;
    CaptureSlot capture;
  };

  void BuildControls(const std::string& application_title);
  CaptureHandle* HandleOf(CaptureSlot capture) const;
  // The window-wide control `control`, which is a `Widget`.
  template <typename Widget>
  Widget* Get(Control control) const;

  template <void (Launcher::*Handler)()>
  static void Forward(Fl_Widget*, void* data);
  static void ForwardCaptureClick(Fl_Widget*, void* data);
  static void ForwardCaptureTimer(void* data);

  MainWindow* window_ = nullptr;
  int dpi_ = 96;
  std::array<SlotControls, kSlotCount> slots_{};
  std::array<Fl_Widget*, kWindowControls.size()> controls_{};  // by Control
  // By column, then slot.
  std::array<std::array<CaptureHandle, kSlotCount>, 2> capture_handles_;
  std::unique_ptr<Launcher> launcher_;
  // Keyboard input is held back from every control around a keyboard
  // capture: a key held for a binding must do nothing else (Space would
  // click the focused button again, Tab and arrows move the focus).
  std::unique_ptr<WindowEventFilter> event_filter_;
};

}  // namespace qlm

#endif  // QLM_FLTK_LAUNCHER_WINDOW_H_
