// The settings commands of the command line: "show" prints what the window
// would show, "set", "bind" and "reset" change what its controls would hold,
// and one save writes them, through the same values, defaults, key names
// and save as the window. Each change is read and checked in full before any
// file is looked at, so that a wrong word never half-changes a file.
#ifndef QLM_LAUNCHER_SETTINGS_COMMANDS_H_
#define QLM_LAUNCHER_SETTINGS_COMMANDS_H_

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "launcher/window_values.h"
#include "settings/settings_location.h"

namespace qlm {

// The name the program's messages start with, on every system.
inline constexpr std::string_view kProgramName = "quillmoor-launcher";

enum class ChangeKind {
  kVideoMode,          // set video-mode
  kFullscreen,         // set fullscreen
  kPauseInBackground,  // set pause-in-background
  kLanguage,           // set language
  kKey,                // bind keyboard
  kButton,             // bind controller
  kResetKeyboard,      // reset keyboard
  kResetController,    // reset controller
};

// One change, as the window's control would take it.
struct SettingsChange {
  ChangeKind kind = ChangeKind::kVideoMode;
  int slot = 0;  // kKey, kButton: the slot's index
  // kVideoMode: the list's text; kLanguage: the list's name; kKey: the
  // keycode; kButton: the button number in decimal.
  std::string value;
  std::string key_name;  // kKey: the name shown beside the keycode
  bool on = false;       // kFullscreen, kPauseInBackground

  bool operator==(const SettingsChange&) const = default;
};

// Whether `word` is "show", in any letter case.
bool IsShowVerb(std::string_view word);
// Whether `word` starts a change: "set", "bind" or "reset", in any letter
// case.
bool IsChangeVerb(std::string_view word);

// What reading one change gave: the change and how many arguments it took
// (its verb included), or, without a change, what was wrong, in one line
// that names the accepted words where a word was wrong.
struct ChangeReading {
  std::optional<SettingsChange> change;
  std::size_t used = 0;
  std::string error;
};

// Reads the change at the start of `arguments`, whose first is a change
// verb:
//   set video-mode WIDTHxHEIGHT | the list's text ("1920x1080 @ 60Hz")
//   set fullscreen|pause-in-background on|off   (also 1|0, true|false, yes|no)
//   set language NAME|INDEX    (the list's name in any letter case, or 0-6)
//   bind keyboard ACTION KEY   (a key name of the key name table in any
//                               letter case, or a keycode; a lone digit is
//                               the digit's key)
//   bind controller ACTION BUTTON   (0 to 20)
//   reset keyboard|controller
// ACTION is a slot's settings key ("Left", "Chat") or its caption
// ("Change", "Prev page"), in any letter case. Words of the commands
// themselves are matched in any letter case too.
ChangeReading ReadChange(std::span<const std::string_view> arguments);

// Puts `change` into `values` as the window's control would take it.
void ApplyChange(const SettingsChange& change, WindowValues& values);

// One run of the settings commands.
struct SettingsCommand {
  std::string settings_file;  // --settings-file, as given; empty: looked for
  bool show = false;
  bool json = false;     // show --json
  bool dry_run = false;  // print the text a save would write instead
  std::vector<SettingsChange> changes;
};

// Standard output, standard error and the exit status of a run.
struct CommandOutcome {
  int exit_status = 0;
  std::string out;
  std::string err;
};

// Chooses the settings file as the window's start does (the named one, or
// the one found), loads it into the window's design values (or, when there
// is none, puts the default bindings in), then shows the values, or applies
// every change in order and saves them all in one save (with `dry_run`,
// prints the bytes that save would write and changes nothing). A file that
// cannot be read is never written. Exit status 0; 1 when a file cannot be
// used, read or written, with one line on standard error.
CommandOutcome RunSettingsCommand(const SettingsCommand& command);

}  // namespace qlm

#endif  // QLM_LAUNCHER_SETTINGS_COMMANDS_H_
