#include "launcher/launcher.h"

#include <exception>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "capture/button_capture.h"
#include "capture/key_capture.h"
#include "keys/key_code_display_name.h"
#include "launcher/app_title.h"
#include "launcher/binding_clashes.h"
#include "launcher/missing_file_text.h"
#include "launcher/settings_changes.h"
#include "settings/atomic_file.h"
#include "settings/binding_slots.h"
#include "settings/file_error.h"
#include "settings/languages.h"
#include "settings/settings_reader.h"
#include "settings/settings_saver.h"
#include "settings/video_modes.h"

namespace qlm {
namespace {

constexpr std::string_view kAboutText =
    "QLVR launcher ver.1.0\n\n"
    "Hold down the \"Alt/Shirf/Ctrl\" key to\n"
    "select Left or Rigth keyboard button!\n"
    "If you have just installed two versions\n"
    "of the game, you need to remove one\n"
    "of them!\n\n"
// Where a player finds help on this system (the installer and the zip
// put README.txt beside the program).
#ifdef _WIN32
    "Help: README.txt, in the launcher's folder\n"
#else
    "Help: quillmoor-launcher --help\n"
#endif
    "Copyright (C) 2026 The Quillmoor launcher authors";
constexpr std::string_view kNoSettingsFileYet =
    "There is no settings file yet.\n\n"
    "Click \"Save options\" to create it, then open it here.";
constexpr std::string_view kSaved = "Save options successfully!";
constexpr std::string_view kKeyboardPending = "Press any button";
constexpr std::string_view kControllerPending = "Hold any button";

constexpr BindingColumn kColumns[] = {BindingColumn::kKeyboard,
                                      BindingColumn::kController};

}  // namespace

std::string NothingOpenedText(std::string_view path) {
  return "No program could open the settings file:\n" + std::string(path) +
         "\n\nOpen it with a text editor of your choice.";
}

Launcher::Launcher(LauncherView& view, LauncherServices services,
                   LauncherOptions options)
    : view_(view), services_(services), options_(std::move(options)) {}

Launcher::~Launcher() {
  for (const BindingColumn column : kColumns) {
    for (int slot = 0; slot < kSlotCount; ++slot) {
      view_.CancelTimer({column, slot});
    }
  }
  for (int slot = 0; slot < kSlotCount; ++slot) services_.keyboard.Disarm(slot);
}

void Launcher::Guard(const std::function<void()>& handler) {
  try {
    handler();
  } catch (const std::exception& error) {
    view_.ShowModalMessage(options_.application_title,
                           WithFullStop(error.what()), MessageIcon::kError);
  }
}

WindowValues Launcher::ReadControls() const {
  WindowValues values;
  values.settings.video_mode = view_.VideoMode();
  values.settings.fullscreen = view_.Fullscreen();
  values.settings.pause_in_bg = view_.PauseInBackground();
  values.settings.language = view_.Language();
  for (int slot = 0; slot < kSlotCount; ++slot) {
    values.settings.keycodes[slot] = view_.Keycode(slot);
    values.settings.buttons[slot] = view_.ButtonNumber(slot);
    values.key_names[slot] = view_.KeyName(slot);
  }
  return values;
}

void Launcher::WriteControls(const WindowValues& values) {
  view_.SetVideoMode(values.settings.video_mode);
  view_.SetFullscreen(values.settings.fullscreen);
  view_.SetPauseInBackground(values.settings.pause_in_bg);
  view_.SetLanguage(values.settings.language);
  for (int slot = 0; slot < kSlotCount; ++slot) {
    view_.SetKeycode(slot, values.settings.keycodes[slot]);
    view_.SetButtonNumber(slot, values.settings.buttons[slot]);
    view_.SetKeyName(slot, values.key_names[slot]);
  }
  ShowClashes();
}

void Launcher::Start() {
  location_ = ChooseSettingsLocation(options_.settings_file);
  // A save that was killed left its temporary file beside the file (beside
  // a link's target), which goes, and one cut short while it wrote the file
  // in place left the new text, from which it is finished. A save that
  // another launcher is running keeps its own.
  if (!location_.path.empty()) {
    Guard([this] {
      const std::string file = FollowLinks(location_.path);
      RemoveStaleTemporaryFiles(file);
      FinishInterruptedSave(file);
    });
  }
  if (location_.missing) {
    view_.Beep();
    // Where the first save will go, and what to do when it cannot, is told
    // now, before the player adjusts anything.
    std::optional<FirstSavePlan> plan;
    if (options_.settings_file.empty()) plan = PlanFirstSave();
    view_.ShowMessageUntilClosed(
        kWindowCaption, MissingFileWarningText(plan ? &*plan : nullptr,
                                               options_.command_line_help));
    // Both resets, with the shared bindings looked for once.
    Guard([this] {
      ResetKeyboard();
      ResetController();
      ShowClashes();
    });
  }
  services_.sound.Play();
  for (const VideoMode& mode : kVideoModes) view_.AddVideoModeEntry(mode.text);
  for (const Language& language : kLanguages) {
    view_.AddLanguageEntry(language.name);
  }
  if (!location_.missing) Guard([this] { LoadSettings(); });
  saved_values_ = ReadControls().settings;
  view_.Show();
}

void Launcher::LoadSettings() {
  settings_unread_ = true;
  const StoredSettings stored = ReadSettingsFile(location_.path);
  WindowValues values = ReadControls();
  ApplyStoredSettings(stored, values);
  WriteControls(values);
  settings_unread_ = false;
}

void Launcher::OnSave() {
  Guard([this] { Save(); });
}

void Launcher::Save() {
  if (settings_unread_) {
    throw FileError("Cannot save: " + location_.path +
                    " could not be read when the launcher started, so the "
                    "window does not show what it holds and saving would "
                    "replace it. Start the launcher again once the file can "
                    "be read");
  }
  WindowValues shown = ReadControls();
  SettingsValues saved;
  try {
    saved = SaveChanges(ChangesBetween(saved_values_, shown.settings),
                        shown.settings, location_);
  } catch (const NoSettingsFolderError&) {
    throw FileError(NoSettingsFolderText(options_.command_line_help));
  }
  saved_values_ = saved;
  // Values another program changed on disk meanwhile are shown, so that the
  // window again shows what the game reads.
  if (saved != shown.settings) {
    for (int slot = 0; slot < kSlotCount; ++slot) {
      if (saved.keycodes[slot] != shown.settings.keycodes[slot]) {
        shown.key_names[slot] = KeyCodeDisplayName(saved.keycodes[slot]);
      }
    }
    shown.settings = saved;
    WriteControls(shown);
  }
  view_.Beep();
  view_.ShowModalMessage(options_.application_title, kSaved,
                         MessageIcon::kNone);
}

void Launcher::OnResetKeyboard() {
  Guard([this] {
    ResetKeyboard();
    ShowClashes();
  });
}

void Launcher::ResetKeyboard() {
  WindowValues values = ReadControls();
  ResetKeyboardValues(values);
  for (int slot = 0; slot < kSlotCount; ++slot) {
    view_.SetKeyName(slot, values.key_names[slot]);
    view_.SetKeycode(slot, values.settings.keycodes[slot]);
  }
}

void Launcher::OnResetController() {
  Guard([this] {
    ResetController();
    ShowClashes();
  });
}

void Launcher::ResetController() {
  WindowValues values = ReadControls();
  ResetControllerValues(values);
  for (int slot = 0; slot < kSlotCount; ++slot) {
    view_.SetButtonNumber(slot, values.settings.buttons[slot]);
  }
}

void Launcher::OnAbout() {
  Guard([this] { view_.ShowModelessMessage(kWindowCaption, kAboutText); });
}

void Launcher::OnOpen() {
  Guard([this] { Open(); });
}

void Launcher::Open() {
  if (location_.path.empty()) {
    view_.ShowModalMessage(kWindowCaption, kNoSettingsFileYet,
                           MessageIcon::kNone);
    return;
  }
  const std::string path = location_.path;
  // The opener may give up long after the click, when this launcher and its
  // window may be gone.
  std::weak_ptr<const bool> alive = alive_;
  services_.opener.Open(path, [this, alive, path](bool opened) {
    // The box blocks nothing: the player may keep it open, path in sight,
    // while opening the file another way.
    if (!opened && !alive.expired()) {
      view_.ShowModelessMessage(kWindowCaption, NothingOpenedText(path));
    }
  });
}

void Launcher::OnCaptureClick(CaptureSlot capture) {
  Guard([this, capture] {
    // A second click while the capture is pending does not postpone it.
    if (view_.TimerArmed(capture)) return;
    const bool keyboard = capture.column == BindingColumn::kKeyboard;
    view_.SetCaptureCaption(capture,
                            keyboard ? kKeyboardPending : kControllerPending);
    // Keys down at the click (the one that pressed the button) do not count.
    if (keyboard) services_.keyboard.Arm(capture.slot);
    try {
      view_.ArmTimer(capture, keyboard
                                  ? options_.capture_delays.keyboard_seconds
                                  : options_.capture_delays.controller_seconds);
    } catch (...) {
      // No tick will come: the button must not go on promising one.
      if (keyboard) services_.keyboard.Disarm(capture.slot);
      view_.SetCaptureCaption(capture, kBindingSlots[capture.slot].caption);
      throw;
    }
  });
}

void Launcher::OnCaptureTimer(CaptureSlot capture) {
  Guard([this, capture] {
    if (capture.column == BindingColumn::kKeyboard) {
      CaptureKey(capture.slot);
    } else {
      CaptureButton(capture.slot);
    }
    view_.SetCaptureCaption(capture, kBindingSlots[capture.slot].caption);
    ShowClashes();
  });
}

void Launcher::CaptureKey(int slot) {
  const auto capture = DecideKeyCapture(services_.keyboard.Take(slot));
  if (!capture) return;
  if (capture->Refused()) {
    // The label keeps the binding that a save would write.
    view_.Beep();
    return;
  }
  view_.SetKeyName(slot, capture->name);
  view_.SetKeycode(slot, capture->keycode);
}

void Launcher::CaptureButton(int slot) {
  view_.SetButtonNumber(slot,
                        DecideButtonCapture(services_.controller.HeldButtons(),
                                            view_.ButtonNumber(slot)));
}

bool Launcher::KeyboardCapturePending() const {
  for (int slot = 0; slot < kSlotCount; ++slot) {
    if (view_.TimerArmed({BindingColumn::kKeyboard, slot})) return true;
  }
  return false;
}

void Launcher::ShowClashes() {
  const WindowValues values = ReadControls();
  const auto keyboard = SharingSlots(values.settings.keycodes);
  const auto controller = SharingSlots(values.settings.buttons);
  for (int slot = 0; slot < kSlotCount; ++slot) {
    view_.ShowBindingShared({BindingColumn::kKeyboard, slot}, keyboard[slot]);
    view_.ShowBindingShared({BindingColumn::kController, slot},
                            controller[slot]);
  }
}

}  // namespace qlm
