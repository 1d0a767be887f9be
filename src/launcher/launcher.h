// The launcher's behaviour, whatever draws its window: the start-up
// sequence, loading the settings file into the controls, saving them, both
// resets, About, Open and the binding captures. It reads and writes the
// values through a LauncherView and calls the operating system through
// LauncherServices. An error a handler does not deal with ends that handler
// and is shown in the error box; the program goes on.
#ifndef QLM_LAUNCHER_LAUNCHER_H_
#define QLM_LAUNCHER_LAUNCHER_H_

#include <functional>
#include <memory>
#include <string>

#include "launcher/launcher_services.h"
#include "launcher/launcher_view.h"
#include "launcher/window_values.h"
#include "settings/settings_location.h"

namespace qlm {

// The caption of the window and of its informational boxes.
inline constexpr std::string_view kWindowCaption = "Quillmoor launcher";

// How long a capture waits between the click and the moment it looks at the
// keyboard or the controller.
struct CaptureDelays {
  double keyboard_seconds = 2.0;
  double controller_seconds = 3.0;
};

struct LauncherOptions {
  std::string application_title;  // caption of error and success boxes
  CaptureDelays capture_delays;
  // The settings file the player named (--settings-file); empty: looked for.
  std::string settings_file;
  // Whether the program offers --list-settings-files and --settings-file, so
  // that the texts of a missing file may point at them.
  bool command_line_help = false;
};

// The text of the box shown when no program opened the file at `path`.
std::string NothingOpenedText(std::string_view path);

class Launcher {
 public:
  // `view` and the services must outlive the launcher.
  Launcher(LauncherView& view, LauncherServices services,
           LauncherOptions options);
  ~Launcher();  // cancels the captures still pending
  Launcher(const Launcher&) = delete;
  Launcher& operator=(const Launcher&) = delete;

  // Finds the settings file; without one, beeps, warns and waits for the
  // warning to be closed, and puts the default bindings in. Then plays the
  // start-up sound, fills the lists, loads the file and shows the window.
  void Start();

  // The window's handlers.
  void OnSave();
  void OnResetKeyboard();
  void OnResetController();
  void OnAbout();
  void OnOpen();
  // A capture button's click: shows the pending caption and arms the slot's
  // timer, unless a capture of that slot is pending already.
  void OnCaptureClick(CaptureSlot capture);
  // The timer's tick: binds what counts now (for the keyboard, what is held
  // or was tapped since the click; for a controller, what is held); with
  // nothing held the binding stays exactly as it was, and a key that cannot
  // be bound (see KeyCapture) leaves it so too, with a beep.
  void OnCaptureTimer(CaptureSlot capture);

  // Whether a keyboard capture waits for its tick.
  bool KeyboardCapturePending() const;
  const SettingsLocation& location() const { return location_; }

 private:
  // Runs a handler, turning an error it throws into the error box.
  void Guard(const std::function<void()>& handler);

  WindowValues ReadControls() const;
  void WriteControls(const WindowValues& values);
  void LoadSettings();
  void Save();
  // Put the default bindings of one column in; the caller then looks for
  // shared bindings.
  void ResetKeyboard();
  void ResetController();
  void Open();
  void CaptureKey(int slot);
  void CaptureButton(int slot);
  // Draws the bindings that two slots share in the warning colour.
  void ShowClashes();

  LauncherView& view_;
  LauncherServices services_;
  LauncherOptions options_;
  SettingsLocation location_;
  // What the window showed when the file was loaded or last saved: a value
  // that differs from it now is one the player changed, which a save takes
  // from the window; every other value it takes from the file.
  SettingsValues saved_values_;
  // Set while the file found at start-up has not been read into the window:
  // a save would then put the window's design values over what it holds.
  bool settings_unread_ = false;
  // Expires with the launcher, for replies that may come after it.
  std::shared_ptr<const bool> alive_ = std::make_shared<const bool>(true);
};

}  // namespace qlm

#endif  // QLM_LAUNCHER_LAUNCHER_H_
