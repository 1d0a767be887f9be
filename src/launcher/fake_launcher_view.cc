/*
 * Stands in for the window and the launcher's services by keeping plain values: what the launcher
 * puts into a control is stored and handed back when it reads that control. State that belongs to
 * a capture button sits in arrays indexed by column, then by slot. No clock runs here: ArmTimer
 * only stores a delay, and FireTimer clears it and calls the launcher, which must have been given
 * through set_launcher before. The keyboard passes held and tapped codes through a KeyPressLog and
 * rebuilds a HeldKeys from the codes it returns, and file openings queue up until Answer is
 * called.
 */
#include "launcher/fake_launcher_view.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace qlm {

void EventLog::Note(std::string_view event) {
  // Only the last entry is compared, so an event that comes back after another one is noted again:
  // box, box, beep, box leaves box, beep, box.
  if (events_.empty() || events_.back() != event) events_.emplace_back(event);
}

// GoogleTest finds this overload through the argument's namespace, so it has to stay in qlm beside
// ShownBox.
void PrintTo(const ShownBox& box, std::ostream* out) {
  // Indexed by the value of ShownBox::Kind, so the order must follow the enumerators; a kind added
  // there without a text here would read past the end.
  constexpr const char* kKinds[] = {"modal", "modeless", "until closed"};
  *out << "{" << kKinds[static_cast<int>(box.kind)] << ", caption \""
       << box.caption << "\", text \"" << box.text << "\", "
       << (box.icon == MessageIcon::kError ? "error icon" : "no icon") << ", "
       << (box.window_shown ? "over the window" : "before the window") << "}";
}

void PrintTo(const CaptureSlot& capture, std::ostream* out) {
  *out << (capture.column == BindingColumn::kKeyboard ? "keyboard"
                                                      : "controller")
       << " slot " << capture.slot;
}

// The values the real window's controls hold when it is built, before the
// launcher puts anything in: the first entry of each list, both boxes
// unchecked, the design text "..." in the labels and each slot's design
// keycode in its hidden holder.
FakeLauncherView::FakeLauncherView(EventLog& log)
    : log_(log), video_mode_("800x600 @ 60Hz"), language_("English") {
  for (int slot = 0; slot < kSlotCount; ++slot) {
    key_names_[slot] = "...";
    keycodes_[slot] = kBindingSlots[slot].design_keycode;
    buttons_[slot] = "...";
    for (auto& column : captions_) {
      column[slot] = kBindingSlots[slot].caption;
    }
  }
}

// The first index into every PerCapture array; any column other than the keyboard counts as 1.
int FakeLauncherView::ColumnIndex(CaptureSlot capture) {
  return capture.column == BindingColumn::kKeyboard ? 0 : 1;
}

void FakeLauncherView::FireTimer(CaptureSlot capture) {
  if (!TimerArmed(capture)) {
    ADD_FAILURE() << "the timer of slot " << capture.slot << " in the "
                  << (ColumnIndex(capture) == 0 ? "keyboard" : "controller")
                  << " column is not armed";
    // ADD_FAILURE only records the failure, so the return is what keeps the launcher from getting
    // a tick.
    return;
  }
  // On failure this leaves FireTimer only; the test that called it runs on.
  ASSERT_NE(launcher_, nullptr) << "set_launcher was not called";
  // Done before the tick, so that TimerArmed is already false inside OnCaptureTimer and a timer
  // armed during the tick would not be wiped out afterwards.
  CancelTimer(capture);
  launcher_->OnCaptureTimer(capture);
}

std::string FakeLauncherView::Caption(CaptureSlot capture) const {
  return captions_[ColumnIndex(capture)][capture.slot];
}

bool FakeLauncherView::MarkedShared(CaptureSlot binding) const {
  return !shared_[ColumnIndex(binding)][binding.slot].empty();
}

std::optional<double> FakeLauncherView::ArmedSeconds(
    CaptureSlot capture) const {
  return armed_seconds_[ColumnIndex(capture)][capture.slot];
}

void FakeLauncherView::SetVideoMode(std::string_view text) {
  log_.Note("control set");
  video_mode_ = text;
}

void FakeLauncherView::AddVideoModeEntry(std::string_view text) {
  log_.Note("list entry");
  video_mode_entries_.emplace_back(text);
}

void FakeLauncherView::SetLanguage(std::string_view text) {
  log_.Note("control set");
  language_ = text;
}

void FakeLauncherView::AddLanguageEntry(std::string_view text) {
  log_.Note("list entry");
  language_entries_.emplace_back(text);
}

void FakeLauncherView::SetFullscreen(bool checked) {
  log_.Note("control set");
  fullscreen_ = checked;
}

void FakeLauncherView::SetPauseInBackground(bool checked) {
  log_.Note("control set");
  pause_in_background_ = checked;
}

void FakeLauncherView::SetKeyName(int slot, std::string_view text) {
  log_.Note("control set");
  key_names_[slot] = text;
}

void FakeLauncherView::SetKeycode(int slot, std::string_view text) {
  log_.Note("control set");
  keycodes_[slot] = text;
}

void FakeLauncherView::SetButtonNumber(int slot, std::string_view text) {
  log_.Note("control set");
  buttons_[slot] = text;
}

// Leaves nothing in the event log, and neither does ShowBindingShared, so writing the controls and
// then marking the shared bindings reads as one "control set".
void FakeLauncherView::SetCaptureCaption(CaptureSlot capture,
                                         std::string_view caption) {
  captions_[ColumnIndex(capture)][capture.slot] = caption;
}

void FakeLauncherView::ShowBindingShared(CaptureSlot binding,
                                         std::span<const int> shared_with) {
  // Copies the slots, since the launcher passes lists that live only during its call. The old list
  // is replaced, and an empty one takes the mark away.
  shared_[ColumnIndex(binding)][binding.slot].assign(shared_with.begin(),
                                                     shared_with.end());
}

void FakeLauncherView::AddBox(ShownBox::Kind kind, std::string_view caption,
                              std::string_view text, MessageIcon icon) {
  log_.Note("box");
  // Stores the value of shown_ at this moment, so a later Show() does not change boxes already
  // recorded.
  boxes_.push_back(
      {kind, std::string(caption), std::string(text), icon, shown_});
}

void FakeLauncherView::ShowModalMessage(std::string_view caption,
                                        std::string_view text,
                                        MessageIcon icon) {
  AddBox(ShownBox::Kind::kModal, caption, text, icon);
}

void FakeLauncherView::ShowModelessMessage(std::string_view caption,
                                           std::string_view text) {
  AddBox(ShownBox::Kind::kModeless, caption, text, MessageIcon::kNone);
}

void FakeLauncherView::ShowMessageUntilClosed(std::string_view caption,
                                              std::string_view text) {
  AddBox(ShownBox::Kind::kUntilClosed, caption, text, MessageIcon::kNone);
}

void FakeLauncherView::Beep() {
  log_.Note("beep");
  ++beeps_;
}

void FakeLauncherView::ArmTimer(CaptureSlot capture, double seconds) {
  // Thrown before anything is stored, so a failed call appears neither in arms() nor as an armed
  // timer.
  if (timers_fail_) throw std::runtime_error("Not enough timers available");
  arms_.emplace_back(capture, seconds);
  // Arming the same capture again replaces its delay here, while arms_ keeps both calls.
  armed_seconds_[ColumnIndex(capture)][capture.slot] = seconds;
}

bool FakeLauncherView::TimerArmed(CaptureSlot capture) const {
  return ArmedSeconds(capture).has_value();
}

void FakeLauncherView::CancelTimer(CaptureSlot capture) {
  armed_seconds_[ColumnIndex(capture)][capture.slot].reset();
}

void FakeLauncherView::Show() {
  log_.Note("show");
  shown_ = true;
}

namespace {

KeySet CodesOf(const HeldKeys& held) {
  KeySet codes;
  // The counter is an int because a std::uint8_t would wrap from 255 to 0 and the loop would never
  // end.
  for (int code = 0; code < 256; ++code) {
    if (held.IsHeld(static_cast<std::uint8_t>(code))) codes.set(code);
  }
  return codes;
}

}  // namespace

void FakeKeyboardState::Arm(int slot) { log_.Arm(slot, CodesOf(held)); }

// The log decides which codes count for the slot; this method then gives each of them its
// character again, which a KeySet cannot carry.
HeldKeys FakeKeyboardState::Take(int slot) {
  ++reads;
  const KeySet counting = log_.Take(slot, CodesOf(held));
  HeldKeys keys;
  for (int value = 0; value < 256; ++value) {
    if (!counting.test(value)) continue;
    const auto code = static_cast<std::uint8_t>(value);
    // Both Enter keys share kEnterCode, so the set cannot tell them apart; `held` is asked, and
    // the keypad's key is entered through its own call.
    if (code == kEnterCode && held.IsKeypadEnterHeld()) {
      keys.PressKeypadEnter();
      continue;
    }
    // A code that counts but is no longer in `held` takes the character of its last Tap, or 0 if
    // it was never tapped. After Tap(65, U'a') with nothing held, a counted 65 is pressed with
    // U'a'.
    keys.Press(code, held.IsHeld(code) ? held.CharacterOf(code)
                                       : tapped_characters_[code]);
  }
  return keys;
}

void FakeKeyboardState::Disarm(int slot) { log_.Disarm(slot); }

// Leaves `held` alone, so the tap reaches Take only through the log. The character is kept per
// code, and a second tap of the same code replaces it.
void FakeKeyboardState::Tap(std::uint8_t code, char32_t character) {
  tapped_characters_[code] = character;
  log_.Pressed(code);
  log_.Released(code);
}

void FakeKeyboardState::Release(std::uint8_t code) { log_.Released(code); }

std::uint32_t FakeControllerState::HeldButtons() {
  ++reads;
  return buttons;
}

void FakeStartupSound::Play() {
  log_.Note("sound");
  ++plays;
}

void FakeFileOpening::Open(const std::string& path, Done done) {
  paths.push_back(path);
  waiting_.push_back(std::move(done));
}

void FakeFileOpening::Answer(bool opened) {
  if (waiting_.empty()) {
    ADD_FAILURE() << "no open waits for an answer";
    return;
  }
  Done done = std::move(waiting_.front());
  // Taken off the queue before the callback runs, so an Open made from inside it joins the end and
  // cannot disturb the entry being answered.
  waiting_.pop_front();
  done(opened);
}

}  // namespace qlm
