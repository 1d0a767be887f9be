// What the launcher's behaviour needs of its window: the values and captions
// of the controls (which are the only store of the values), message boxes,
// one-shot capture timers and a beep. Each front end implements it over its
// toolkit and forwards the window's events to the Launcher.
#ifndef QLM_LAUNCHER_LAUNCHER_VIEW_H_
#define QLM_LAUNCHER_LAUNCHER_VIEW_H_

#include <span>
#include <string>
#include <string_view>

namespace qlm {

enum class MessageIcon { kNone, kError };

// The window's two binding columns: keyboard keys and controller buttons.
enum class BindingColumn { kKeyboard, kController };

// One slot's capture in one column: the unit of capture buttons and timers.
struct CaptureSlot {
  BindingColumn column;
  int slot;

  bool operator==(const CaptureSlot&) const = default;
};

class LauncherView {
 public:
  virtual ~LauncherView() = default;

  // The editable drop-down lists: their text, and the entries they offer.
  virtual std::string VideoMode() const = 0;
  virtual void SetVideoMode(std::string_view text) = 0;
  virtual void AddVideoModeEntry(std::string_view text) = 0;
  virtual std::string Language() const = 0;
  virtual void SetLanguage(std::string_view text) = 0;
  virtual void AddLanguageEntry(std::string_view text) = 0;

  // The two check boxes.
  virtual bool Fullscreen() const = 0;
  virtual void SetFullscreen(bool checked) = 0;
  virtual bool PauseInBackground() const = 0;
  virtual void SetPauseInBackground(bool checked) = 0;

  // A slot's row: the key name shown, the hidden holder of the keycode a
  // save writes, and the controller button number shown.
  virtual std::string KeyName(int slot) const = 0;
  virtual void SetKeyName(int slot, std::string_view text) = 0;
  virtual std::string Keycode(int slot) const = 0;
  virtual void SetKeycode(int slot, std::string_view text) = 0;
  virtual std::string ButtonNumber(int slot) const = 0;
  virtual void SetButtonNumber(int slot, std::string_view text) = 0;

  // The caption of a slot's capture button in one column.
  virtual void SetCaptureCaption(CaptureSlot capture,
                                 std::string_view caption) = 0;
  // Marks a slot's binding (key name or button number) as one that the
  // slots `shared_with` (0-based, ascending) hold too, in the warning colour
  // and by a sign that is no colour; an empty `shared_with` shows it as
  // usual.
  virtual void ShowBindingShared(CaptureSlot binding,
                                 std::span<const int> shared_with) = 0;

  // A box with one OK button that blocks the window; returns once closed.
  virtual void ShowModalMessage(std::string_view caption, std::string_view text,
                                MessageIcon icon) = 0;
  // A box that blocks nothing; returns at once.
  virtual void ShowModelessMessage(std::string_view caption,
                                   std::string_view text) = 0;
  // A box that blocks nothing, before the window is shown; returns once the
  // player has closed it.
  virtual void ShowMessageUntilClosed(std::string_view caption,
                                      std::string_view text) = 0;
  virtual void Beep() = 0;

  // One one-shot timer per capture slot: once `seconds` after arming, the
  // front end calls Launcher::OnCaptureTimer(capture) and the timer is no
  // longer armed. Arming an armed timer restarts it; cancelling an unarmed
  // one does nothing. ArmTimer throws std::runtime_error with the text "Not
  // enough timers available" when the system has no timer to give.
  virtual void ArmTimer(CaptureSlot capture, double seconds) = 0;
  virtual bool TimerArmed(CaptureSlot capture) const = 0;
  virtual void CancelTimer(CaptureSlot capture) = 0;

  // Shows the window, the keyboard focus on the save button.
  virtual void Show() = 0;
};

}  // namespace qlm

#endif  // QLM_LAUNCHER_LAUNCHER_VIEW_H_
