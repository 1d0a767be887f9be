// The launcher's one window on Windows, built from standard controls: it
// lays them out from the window layout at the DPI of its monitor, holds
// every value the settings file gets in them, and forwards their events to
// the Launcher, which holds the behaviour. The window itself answers the
// view's calls and the system's messages; its parts: the controls made from
// the layout (layout_controls.h) and placed at a DPI with their fonts
// (placed_controls.h, window_fonts.h), the frame on its monitor
// (window_frame.h), the background picture (background_picture.h), the
// icons (window_icons.h), the slots' hints (slot_hints.h), the names screen
// readers read (screen_reader_names.h), the capture timers
// (capture_timers.h) and the message loop that holds keys back around a
// keyboard capture (message_loop.h).
#ifndef QLM_WIN32_WIN32_LAUNCHER_WINDOW_H_
#define QLM_WIN32_WIN32_LAUNCHER_WINDOW_H_

#include <windows.h>

#include <array>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "launcher/launcher.h"
#include "launcher/launcher_services.h"
#include "launcher/launcher_view.h"
#include "launcher/slot_row.h"
#include "launcher/window_layout.h"
#include "launcher/window_placement.h"
#include "win32/background_picture.h"
#include "win32/capture_timers.h"
#include "win32/message_loop.h"
#include "win32/placed_controls.h"
#include "win32/screen_reader_names.h"
#include "win32/slot_hints.h"
#include "win32/window_icons.h"

namespace qlm {

class Win32LauncherWindow : public LauncherView {
 public:
  // The controls of one binding slot's row.
  using SlotControls = SlotRow<HWND>;

  // Builds the window, hidden; `services` must outlive it.
  Win32LauncherWindow(LauncherServices services, LauncherOptions options);
  ~Win32LauncherWindow() override;
  Win32LauncherWindow(const Win32LauncherWindow&) = delete;
  Win32LauncherWindow& operator=(const Win32LauncherWindow&) = delete;

  // Runs the launcher's start-up, which shows the window.
  void Start() { launcher_->Start(); }
  // Processes messages until the window is closed; returns the exit status.
  int Run() { return loop_.Run(); }

  HWND window() const { return window_; }
  // The pop-up hints of the slot buttons; made once the window has been
  // painted for the first time, null before.
  HWND tooltip() const { return hints_.window(); }
  HWND control(Control control) const {
    return controls_[static_cast<int>(control)];
  }
  const SlotControls& slot(int index) const { return slots_[index]; }
  // What screen readers are told `control` is, where its own text does not
  // say it (the capture buttons, the lists, the headings); empty for the
  // others. Given to the system's annotation service once the window has
  // been painted, and kept current from then on.
  std::wstring AccessibleName(HWND control) const;
  // The DPI the layout is drawn at: the monitor's, or less where the
  // window would not fit its work area at that.
  int layout_dpi() const { return dpi_; }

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
  void BuildControls();
  void AddHints();
  // The binding whose label is `label`; none for another control.
  std::optional<CaptureSlot> BindingOfLabel(HWND label) const;
  // The other slots that hold the same binding as `binding`.
  std::vector<int>& SharedWith(CaptureSlot binding);
  void SetAccessibleName(HWND control, std::string_view name);
  void UpdateCaptureName(CaptureSlot capture);
  void SetLabelText(HWND label, std::string_view text);

  // Fonts, positions, icons and the picture at the layout's DPI `dpi`.
  void ApplyDpi(int dpi);
  void Paint();
  // Centres the window on the work area of its monitor at first showing.
  void PlaceOnScreen();

  static LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wparam,
                                     LPARAM lparam);
  LRESULT Handle(UINT message, WPARAM wparam, LPARAM lparam);
  LRESULT OnDpiChanged(int frame_dpi, const RECT& suggested);
  void OnCommand(int id, int code);
  void OnTimer(UINT_PTR id);

  HWND window_ = nullptr;
  WindowIcons icons_;
  std::array<HWND, kWindowControls.size()> controls_{};  // by Control
  SlotRows<HWND> slots_{};
  // The exact text last given to each slot's key name, keycode holder and
  // button number, which a save writes back: a control holds UTF-16, which
  // cannot keep bytes that are not UTF-8 (an ANSI file's "\xF6") nor give
  // back a UTF-16 file's lone surrogate as it came. None: the design text.
  struct SlotTexts {
    std::optional<std::string> key_name;
    std::optional<std::string> keycode;
    std::optional<std::string> button_number;
  };
  std::array<SlotTexts, kSlotCount> slot_texts_{};
  // Made once the window is (none where the system made no window).
  std::unique_ptr<PlacedControls> placed_;
  int dpi_ = 96;        // the layout's
  int frame_dpi_ = 96;  // the monitor's, at which the system draws the frame
  POINT first_place_{};
  ScreenReaderNames names_;
  // By column, then slot: the other slots that hold the same binding.
  std::array<std::array<std::vector<int>, kSlotCount>, 2> shared_with_{};
  SlotHints hints_;
  BackgroundPicture picture_;
  bool hints_requested_ = false;
  HWND focus_ = nullptr;  // the control to give the focus back to
  bool shown_ = false;
  CaptureTimers timers_;
  MessageLoop loop_;
  LauncherServices services_;
  std::unique_ptr<Launcher> launcher_;
};

}  // namespace qlm

#endif  // QLM_WIN32_WIN32_LAUNCHER_WINDOW_H_
