// For tests of the launcher's behaviour without a display: a window kept in
// memory that starts as the real one starts and records what the launcher
// does to it, and services whose answers the test decides.
#ifndef QLM_LAUNCHER_FAKE_LAUNCHER_VIEW_H_
#define QLM_LAUNCHER_FAKE_LAUNCHER_VIEW_H_

#include <array>
#include <cstdint>
#include <deque>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "capture/held_keys.h"
#include "capture/key_press_log.h"
#include "launcher/launcher.h"
#include "launcher/launcher_services.h"
#include "launcher/launcher_view.h"
#include "settings/binding_slots.h"

namespace qlm {

// What happened, in order, across the view and the services: "beep",
// "box", "sound", "list entry", "control set" (a value put into a control)
// and "show". A run of the same event is noted once, so that a test can
// read the order of the steps rather than count their calls.
class EventLog {
 public:
  void Note(std::string_view event);
  const std::vector<std::string>& events() const { return events_; }

 private:
  std::vector<std::string> events_;
};

// A message box as the launcher asked for it.
struct ShownBox {
  enum class Kind { kModal, kModeless, kUntilClosed };
  Kind kind;
  std::string caption;
  std::string text;
  MessageIcon icon = MessageIcon::kNone;
  bool window_shown = false;  // whether Show() had come before it

  bool operator==(const ShownBox&) const = default;
};

// Readable failure messages.
void PrintTo(const ShownBox& box, std::ostream* out);
void PrintTo(const CaptureSlot& capture, std::ostream* out);

class FakeLauncherView : public LauncherView {
 public:
  explicit FakeLauncherView(EventLog& log);

  // The launcher whose OnCaptureTimer FireTimer calls.
  void set_launcher(Launcher* launcher) { launcher_ = launcher; }

  // Runs the armed timer of `capture` as the toolkit would once its delay
  // has passed: disarmed first, then the launcher's tick. An unarmed timer
  // fails the test and runs nothing.
  void FireTimer(CaptureSlot capture);

  // What the window shows now.
  std::string Caption(CaptureSlot capture) const;
  bool MarkedShared(CaptureSlot binding) const;
  // The slots the window was last told share the binding of `binding`.
  const std::vector<int>& SharedWith(CaptureSlot binding) const {
    return shared_[ColumnIndex(binding)][binding.slot];
  }
  // The seconds the timer of `capture` is armed with; none when unarmed.
  std::optional<double> ArmedSeconds(CaptureSlot capture) const;

  const std::vector<ShownBox>& boxes() const { return boxes_; }
  int beeps() const { return beeps_; }
  bool shown() const { return shown_; }
  // While set, ArmTimer throws as a system without a timer to spare does.
  void set_timers_fail(bool fail) { timers_fail_ = fail; }
  // Every ArmTimer call, in order.
  const std::vector<std::pair<CaptureSlot, double>>& arms() const {
    return arms_;
  }
  const std::vector<std::string>& video_mode_entries() const {
    return video_mode_entries_;
  }
  const std::vector<std::string>& language_entries() const {
    return language_entries_;
  }

  // LauncherView.
  std::string VideoMode() const override { return video_mode_; }
  void SetVideoMode(std::string_view text) override;
  void AddVideoModeEntry(std::string_view text) override;
  std::string Language() const override { return language_; }
  void SetLanguage(std::string_view text) override;
  void AddLanguageEntry(std::string_view text) override;
  bool Fullscreen() const override { return fullscreen_; }
  void SetFullscreen(bool checked) override;
  bool PauseInBackground() const override { return pause_in_background_; }
  void SetPauseInBackground(bool checked) override;
  std::string KeyName(int slot) const override { return key_names_[slot]; }
  void SetKeyName(int slot, std::string_view text) override;
  std::string Keycode(int slot) const override { return keycodes_[slot]; }
  void SetKeycode(int slot, std::string_view text) override;
  std::string ButtonNumber(int slot) const override { return buttons_[slot]; }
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
  // Per column (keyboard first), then per slot.
  template <typename T>
  using PerCapture = std::array<std::array<T, kSlotCount>, 2>;
  static int ColumnIndex(CaptureSlot capture);
  void AddBox(ShownBox::Kind kind, std::string_view caption,
              std::string_view text, MessageIcon icon);

  EventLog& log_;
  Launcher* launcher_ = nullptr;
  std::string video_mode_;
  std::string language_;
  bool fullscreen_ = false;
  bool pause_in_background_ = false;
  std::array<std::string, kSlotCount> key_names_;
  std::array<std::string, kSlotCount> keycodes_;
  std::array<std::string, kSlotCount> buttons_;
  PerCapture<std::string> captions_;
  PerCapture<std::vector<int>> shared_{};
  PerCapture<std::optional<double>> armed_seconds_{};
  std::vector<std::pair<CaptureSlot, double>> arms_;
  bool timers_fail_ = false;
  std::vector<std::string> video_mode_entries_;
  std::vector<std::string> language_entries_;
  std::vector<ShownBox> boxes_;
  int beeps_ = 0;
  bool shown_ = false;
};

// The keys the test holds, and the keys it taps or releases, counted as the
// system's keyboard does (KeyPressLog, keyed by virtual-key code); counts how
// often a capture looked at them.
class FakeKeyboardState : public KeyboardState {
 public:
  void Arm(int slot) override;
  HeldKeys Take(int slot) override;
  void Disarm(int slot) override;

  // A key pressed and released again, with the character it types.
  void Tap(std::uint8_t code, char32_t character = 0);
  // A key that `held` held goes up (the test also takes it out of `held`).
  void Release(std::uint8_t code);

  HeldKeys held;
  int reads = 0;

 private:
  KeyPressLog log_;
  std::array<char32_t, 256> tapped_characters_{};
};

// The controller buttons the test holds (bit k: button k).
class FakeControllerState : public ControllerState {
 public:
  std::uint32_t HeldButtons() override;
  std::uint32_t buttons = 0;
  int reads = 0;
};

class FakeStartupSound : public StartupSoundPlayer {
 public:
  explicit FakeStartupSound(EventLog& log) : log_(log) {}
  void Play() override;
  int plays = 0;

 private:
  EventLog& log_;
};

// Records the paths it is asked to open; the test answers later, in the
// order they were asked.
class FakeFileOpening : public FileOpening {
 public:
  void Open(const std::string& path, Done done) override;
  // Answers the oldest open still waiting; fails the test when none waits.
  void Answer(bool opened);
  std::vector<std::string> paths;

 private:
  std::deque<Done> waiting_;
};

struct FakeLauncherServices {
  explicit FakeLauncherServices(EventLog& log) : sound(log) {}
  LauncherServices services() { return {keyboard, controller, sound, opener}; }

  FakeKeyboardState keyboard;
  FakeControllerState controller;
  FakeStartupSound sound;
  FakeFileOpening opener;
};

}  // namespace qlm

#endif  // QLM_LAUNCHER_FAKE_LAUNCHER_VIEW_H_
