/*
 * Turns command line words into changes of the settings and carries them out on the settings file.
 * ReadChange picks a reader by the verb, and that reader returns either a complete SettingsChange
 * with the number of words it used or a one-line error, without looking at any file.
 * RunSettingsCommand later chooses and loads the file, lets ApplyChange alter the loaded values in
 * order, and then shows, previews or saves them. Its file errors end up as an exit status and a
 * message.
 */
#include "launcher/settings_commands.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "keys/key_code_display_name.h"
#include "keys/key_names.h"
#include "launcher/binding_clashes.h"
#include "launcher/settings_changes.h"
#include "launcher/settings_show.h"
#include "settings/binding_slots.h"
#include "settings/file_error.h"
#include "settings/ini_text.h"
#include "settings/languages.h"
#include "settings/reset_defaults.h"
#include "settings/settings_reader.h"
#include "settings/settings_saver.h"
#include "settings/video_modes.h"

namespace qlm {
namespace {

// A number written only with digits, without a leading zero, that fits
// `limit`; nothing otherwise.
std::optional<unsigned long long> PlainNumber(std::string_view text,
                                              unsigned long long limit) {
  // Nineteen digits at most reach 9999999999999999999, which still fits 64 bits, so the sum below
  // cannot wrap before it is compared with the limit. "0" passes, "07" does not.
  if (text.empty() || text.size() > 19 || (text.size() > 1 && text[0] == '0')) {
    return std::nullopt;
  }
  unsigned long long number = 0;
  for (const char digit : text) {
    if (digit < '0' || digit > '9') return std::nullopt;
    number = number * 10 + static_cast<unsigned>(digit - '0');
  }
  if (number > limit) return std::nullopt;
  return number;
}

std::string Quoted(std::string_view text) {
  return "'" + std::string(text) + "'";
}

// "a, b, c" of the texts `name` gives for each of `items`.
template <typename Items, typename Name>
std::string Listed(const Items& items, Name name) {
  std::string list;
  for (const auto& item : items) {
    if (!list.empty()) list += ", ";
    list += name(item);
  }
  return list;
}

// A failed reading has no change and counts no words as used.
ChangeReading Wrong(std::string error) {
  return ChangeReading{std::nullopt, 0, std::move(error)};
}

// The count includes the verb, so the next change in the same arguments would start at index
// `used`.
ChangeReading Read(SettingsChange change, std::size_t used) {
  return ChangeReading{std::move(change), used, {}};
}

// Serves the error messages only. ReadSet compares with its own literals, so a new setting has to
// be added in both places.
constexpr std::string_view kSettingNames[] = {
    "video-mode", "fullscreen", "pause-in-background", "language"};

// The video mode `text` names: by the list's text or as WIDTHxHEIGHT, in
// any letter case.
const VideoMode* FindVideoModeByName(std::string_view text) {
  for (const VideoMode& mode : kVideoModes) {
    // The size without the rate, so "1920x1080" finds the same entry as the full text. When two
    // entries share a size, the first in the list is taken.
    const std::string size =
        std::string(mode.width) + "x" + std::string(mode.height);
    if (EqualsIgnoreCase(text, mode.text) || EqualsIgnoreCase(text, size)) {
      return &mode;
    }
  }
  return nullptr;
}

// Empty means the word was not understood, which differs from false; callers must test the
// optional before its value.
std::optional<bool> OnOff(std::string_view text) {
  for (const std::string_view on : {"on", "1", "true", "yes"}) {
    if (EqualsIgnoreCase(text, on)) return true;
  }
  for (const std::string_view off : {"off", "0", "false", "no"}) {
    if (EqualsIgnoreCase(text, off)) return false;
  }
  return std::nullopt;
}

// The index is a single character, not a string with an end mark, hence the view of length one.
// "3" matches an index of 3, while "03" matches nothing.
const Language* FindLanguage(std::string_view text) {
  for (const Language& language : kLanguages) {
    if (EqualsIgnoreCase(text, language.name) ||
        text == std::string_view(&language.index, 1)) {
      return &language;
    }
  }
  return nullptr;
}

// Tries both spellings of a slot before going to the next, so a word that fits two slots gives the
// earlier one.
std::optional<int> FindSlot(std::string_view text) {
  for (int slot = 0; slot < kSlotCount; ++slot) {
    if (EqualsIgnoreCase(text, kBindingSlots[slot].settings_key) ||
        EqualsIgnoreCase(text, kBindingSlots[slot].caption)) {
      return slot;
    }
  }
  return std::nullopt;
}

// The keycode and shown name that `text` binds: a name of the key name
// table (exact first, then in any letter case; the table's own spelling is
// shown), or the keycode of a key the window can show. A lone digit is a
// name (the digit's key), as the table has those names.
std::optional<KeyboardBinding> FindKey(std::string_view text) {
  std::string keycode = KeyNameToCode(text);
  if (!keycode.empty()) return KeyboardBinding{std::string(text), keycode};
  // Reached only when the exact spelling failed. The code is looked up by the row's own name, so
  // the typed letter case reaches neither the keycode nor the shown name.
  for (const KeyNameRow& row : KeyNameTable()) {
    if (EqualsIgnoreCase(text, row.name)) {
      return KeyboardBinding{std::string(row.name), KeyNameToCode(row.name)};
    }
  }
  // The typed digits themselves become the stored keycode, which is why a form with a leading zero
  // is refused. A number within 32 bits still has to have a display name, or it counts as no key.
  if (PlainNumber(text, 0xFFFFFFFFull)) {
    std::string name = KeyCodeDisplayName(text);
    if (!name.empty()) return KeyboardBinding{name, std::string(text)};
  }
  return std::nullopt;
}

// Whether `a` becomes `b` by one character added, removed or changed, in
// any letter case: the slip a player most likely made.
bool OneSlipApart(std::string_view a, std::string_view b) {
  // From here on `a` is the shorter text, so a missing or an extra character is the same case.
  if (a.size() > b.size()) std::swap(a, b);
  if (b.size() - a.size() > 1) return false;
  std::size_t front = 0;
  while (front < a.size() &&
         EqualsIgnoreCase(a.substr(front, 1), b.substr(front, 1))) {
    ++front;
  }
  // After the common front, one character of `b` is skipped, and one of `a` too if the lengths
  // match. "Entar" and "Enter" share "Ent", and both leave "r". "Entr" and "Enter" also share
  // "Ent"; skipping only the "e" leaves "r" on both sides. The std::min calls keep substr from
  // throwing when the front covers a whole text.
  const std::size_t skip = a.size() == b.size() ? 1 : 0;
  return EqualsIgnoreCase(a.substr(std::min(front + skip, a.size())),
                          b.substr(std::min(front + 1, b.size())));
}

// " (did you mean "X"?)" for the key names one slip away from `text`. A
// text shorter than four characters is one slip away from too many names.
std::string KeySuggestion(std::string_view text) {
  if (text.size() < 4) return "";
  std::string names;
  // A name that stands on several rows is suggested once. The search includes the quotation marks,
  // so a short name is not taken as present because it is part of a longer one.
  for (const KeyNameRow& row : KeyNameTable()) {
    if (OneSlipApart(text, row.name) &&
        names.find("\"" + std::string(row.name) + "\"") == std::string::npos) {
      names += (names.empty() ? "\"" : " or \"") + std::string(row.name) + "\"";
    }
  }
  return names.empty() ? "" : " (did you mean " + names + "?)";
}

// Keeps the order of the table and lists a repeated name only at its first place.
std::string KeyNameList() {
  std::vector<std::string_view> names;
  for (const KeyNameRow& row : KeyNameTable()) {
    if (std::find(names.begin(), names.end(), row.name) == names.end()) {
      names.push_back(row.name);
    }
  }
  return Listed(names, [](std::string_view name) {
    return "\"" + std::string(name) + "\"";
  });
}

// Lists the settings keys alone, although FindSlot takes captions as well.
std::string ActionList() {
  return Listed(kBindingSlots, [](const BindingSlot& slot) {
    return std::string(slot.settings_key);
  });
}

ChangeReading ReadSet(std::span<const std::string_view> arguments) {
  // The count is checked before the name, so an unknown setting without a value gets this message
  // and not the one about accepted names. Words after the third are left alone.
  if (arguments.size() < 3) {
    return Wrong(
        "'set' needs a setting and a value (set NAME VALUE); settings: " +
        Listed(kSettingNames,
               [](std::string_view n) { return std::string(n); }));
  }
  const std::string_view name = arguments[1];
  const std::string_view value = arguments[2];
  SettingsChange change;
  if (EqualsIgnoreCase(name, "video-mode")) {
    const VideoMode* mode = FindVideoModeByName(value);
    if (mode == nullptr) {
      return Wrong("unknown video mode " + Quoted(value) +
                   "; accepted: " + Listed(kVideoModes, [](const VideoMode& m) {
                     return std::string(m.width) + "x" + std::string(m.height);
                   }));
    }
    change.kind = ChangeKind::kVideoMode;
    // The list's own text is stored, however the mode was typed: "1920X1080" becomes "1920x1080 @
    // 60Hz".
    change.value = mode->text;
  } else if (EqualsIgnoreCase(name, "fullscreen") ||
             EqualsIgnoreCase(name, "pause-in-background")) {
    const bool fullscreen = EqualsIgnoreCase(name, "fullscreen");
    const std::optional<bool> on = OnOff(value);
    if (!on) {
      return Wrong(Quoted(fullscreen ? "fullscreen" : "pause-in-background") +
                   " takes on or off, not " + Quoted(value));
    }
    change.kind =
        fullscreen ? ChangeKind::kFullscreen : ChangeKind::kPauseInBackground;
    change.on = *on;
  } else if (EqualsIgnoreCase(name, "language")) {
    const Language* language = FindLanguage(value);
    if (language == nullptr) {
      return Wrong("unknown language " + Quoted(value) +
                   "; accepted: " + Listed(kLanguages, [](const Language& l) {
                     return std::string(l.name) + " (" + l.index + ")";
                   }));
    }
    change.kind = ChangeKind::kLanguage;
    // An index is turned into the name here, because the settings hold a language by its name.
    change.value = language->name;
  } else {
    return Wrong("unknown setting " + Quoted(name) +
                 "; accepted: " + Listed(kSettingNames, [](std::string_view n) {
                   return std::string(n);
                 }));
  }
  return Read(std::move(change), 3);
}

// Checks the words from left to right and reports the first that fails. The column is judged
// before the count, so "bind mouse" is told about "mouse" and not about the missing action.
ChangeReading ReadBind(std::span<const std::string_view> arguments) {
  if (arguments.size() < 2) {
    return Wrong(
        "'bind' needs keyboard or controller, an action and a key or button "
        "(bind keyboard ACTION KEY, bind controller ACTION BUTTON)");
  }
  const std::string_view column = arguments[1];
  const bool keyboard = EqualsIgnoreCase(column, "keyboard");
  if (!keyboard && !EqualsIgnoreCase(column, "controller")) {
    return Wrong("'bind' takes keyboard or controller, not " + Quoted(column));
  }
  if (arguments.size() < 4) {
    return Wrong(keyboard
                     ? "'bind keyboard' needs an action and a key (bind "
                       "keyboard ACTION KEY)"
                     : "'bind controller' needs an action and a button (bind "
                       "controller ACTION BUTTON)");
  }
  const std::optional<int> slot = FindSlot(arguments[2]);
  if (!slot) {
    return Wrong("unknown action " + Quoted(arguments[2]) +
                 "; accepted: " + ActionList());
  }
  const std::string_view binding = arguments[3];
  SettingsChange change;
  change.slot = *slot;
  if (keyboard) {
    std::optional<KeyboardBinding> key = FindKey(binding);
    if (!key) {
      return Wrong("unknown key " + Quoted(binding) + KeySuggestion(binding) +
                   "; accepted: a keycode or one of " + KeyNameList());
    }
    change.kind = ChangeKind::kKey;
    // Keycode and shown name come from the same lookup and travel together, so that ApplyChange
    // can set both.
    change.value = std::move(key->keycode);
    change.key_name = std::move(key->name);
  } else {
    // A leading zero is taken ("07" is 7): a button is always a plain count.
    std::string_view digits = binding;
    while (digits.size() > 1 && digits[0] == '0') digits.remove_prefix(1);
    const auto button = PlainNumber(digits, 20);
    if (!button) {
      return Wrong("controller button " + Quoted(binding) +
                   " is not a number from 0 to 20");
    }
    change.kind = ChangeKind::kButton;
    // Written from the number, so "07" is stored as "7"; the error above quotes the word as it was
    // typed.
    change.value = std::to_string(*button);
  }
  return Read(std::move(change), 4);
}

// Takes two words, the verb and the column. The defaults themselves are not looked up until
// ApplyChange runs.
ChangeReading ReadReset(std::span<const std::string_view> arguments) {
  if (arguments.size() < 2) {
    return Wrong("'reset' needs keyboard or controller");
  }
  SettingsChange change;
  if (EqualsIgnoreCase(arguments[1], "keyboard")) {
    change.kind = ChangeKind::kResetKeyboard;
  } else if (EqualsIgnoreCase(arguments[1], "controller")) {
    change.kind = ChangeKind::kResetController;
  } else {
    return Wrong("'reset' takes keyboard or controller, not " +
                 Quoted(arguments[1]));
  }
  return Read(std::move(change), 2);
}

}  // namespace

bool IsShowVerb(std::string_view word) {
  return EqualsIgnoreCase(word, "show");
}

bool IsChangeVerb(std::string_view word) {
  return EqualsIgnoreCase(word, "set") || EqualsIgnoreCase(word, "bind") ||
         EqualsIgnoreCase(word, "reset");
}

// The verbs must match those of IsChangeVerb. Any other first word, or none, gives an error
// reading and no change.
ChangeReading ReadChange(std::span<const std::string_view> arguments) {
  if (arguments.empty()) return Wrong("no change given");
  if (EqualsIgnoreCase(arguments[0], "set")) return ReadSet(arguments);
  if (EqualsIgnoreCase(arguments[0], "bind")) return ReadBind(arguments);
  if (EqualsIgnoreCase(arguments[0], "reset")) return ReadReset(arguments);
  return Wrong("unknown command " + Quoted(arguments[0]));
}

// Expects a change as ReadChange makes it: the slot indexes the arrays directly, so it must be
// from 0 to kSlotCount - 1, as FindSlot returns it.
void ApplyChange(const SettingsChange& change, WindowValues& values) {
  SettingsValues& settings = values.settings;
  switch (change.kind) {
    case ChangeKind::kVideoMode:
      settings.video_mode = change.value;
      break;
    case ChangeKind::kFullscreen:
      settings.fullscreen = change.on;
      break;
    case ChangeKind::kPauseInBackground:
      settings.pause_in_bg = change.on;
      break;
    case ChangeKind::kLanguage:
      settings.language = change.value;
      break;
    case ChangeKind::kKey:
      settings.keycodes[change.slot] = change.value;
      // The name shown for a key is kept apart from its keycode; without this line the slot would
      // keep the name of the key it had before.
      values.key_names[change.slot] = change.key_name;
      break;
    case ChangeKind::kButton:
      settings.buttons[change.slot] = change.value;
      break;
    case ChangeKind::kResetKeyboard:
      ResetKeyboardValues(values);
      break;
    case ChangeKind::kResetController:
      ResetControllerValues(values);
      break;
  }
}

CommandOutcome RunSettingsCommand(const SettingsCommand& command) {
  CommandOutcome outcome;
  try {
    // An empty name asks for the usual search. A named file goes through CheckSettingsFile first,
    // inside the try block, so that its FileError is reported like the others.
    SettingsLocation location =
        ChooseSettingsLocation(command.settings_file.empty()
                                   ? std::string()
                                   : CheckSettingsFile(command.settings_file));
    // What the window holds once started: its design values, then the
    // file's, or the default bindings when there is no file.
    WindowValues values = DesignWindowValues();
    if (location.missing) {
      ResetKeyboardValues(values);
      ResetControllerValues(values);
    } else {
      // Must follow the design values, since loading only lays the file's values over them. If
      // reading throws, the function leaves for the catch block before anything is saved.
      ApplyStoredSettings(ReadSettingsFile(location.path), values);
    }
    // Returns before the changes are applied, so what is shown is the loaded state even if the
    // command also carries changes.
    if (command.show) {
      outcome.out = command.json ? ShowJson(values, location)
                                 : ShowText(values, location);
      return outcome;
    }
    // A copy, because the loop alters `values`. The save compares the two, so a value that is set
    // and then set back counts as unchanged.
    const SettingsValues loaded = values.settings;
    // Order matters: a key bound before "reset keyboard" is overwritten by the reset, while one
    // bound after it stays.
    for (const SettingsChange& change : command.changes) {
      ApplyChange(change, values);
    }
    if (command.dry_run) {
      // The preview starts from the values loaded above with the changes in them, and SaveChanges
      // is not called.
      outcome.out = PreviewSave(values.settings, location);
    } else {
      // As the window saves: what the commands changed goes onto the file
      // as it is at the moment of the save, which keeps a value another
      // program wrote since it was read here.
      SaveChanges(ChangesBetween(loaded, values.settings), values.settings,
                  location);
      outcome.out = "Saved " + location.path + "\n";
    }
  } catch (const FileError& error) {
    // Some messages may span several lines; joining them with spaces keeps the promise of one line
    // on standard error. Exceptions other than FileError pass through to the caller.
    std::string message = error.what();
    std::replace(message.begin(), message.end(), '\n', ' ');
    outcome.exit_status = 1;
    outcome.out.clear();
    outcome.err = std::string(kProgramName) + ": " + message + "\n";
  }
  return outcome;
}

}  // namespace qlm
