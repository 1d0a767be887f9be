/*
 * Renders values already read from the settings file into one string, in two forms. ShowText and
 * ShowJson share an order: the file as ShownFile settles it, the single settings, then the
 * keyboard slots and the controller slots. They part over gaps and shared bindings. The text
 * spells a gap out ("none", "unnamed key") and names the other actions through SharingSlots, while
 * the JSON keeps the raw strings, passed through JsonString, and reduces sharing to a boolean from
 * ClashingSlots.
 */
#include "launcher/settings_show.h"

#include <cstdio>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "keys/utf8.h"
#include "launcher/binding_clashes.h"
#include "settings/binding_slots.h"
#include "settings/file_error.h"
#include "settings/languages.h"
#include "settings/video_modes.h"

namespace qlm {
namespace {

// The file the values come from and a save goes to, for the player; with
// whether it exists.
struct FileShown {
  std::string path;  // empty: no file, and none a first save could create
  bool exists = false;
};

// Gives one of three states: a path that exists, a path a first save would create, or an empty
// path. Both output forms test for these, so a new state needs a branch in each of them.
FileShown ShownFile(const SettingsLocation& location) {
  if (!location.missing) return {location.path, true};
  try {
    return {SaveTarget(location), false};
  } catch (const FileError&) {
    // SaveTarget throws where a save has nowhere to go. Catching it here lets "show" still print
    // the defaults; the empty path stands for the failure.
    return {};
  }
}

// `text` as a JSON string: quotes, backslashes and control characters
// escaped, and each byte that is no part of valid UTF-8 as U+FFFD, so that
// the output is valid JSON whatever the file holds.
std::string JsonString(std::string_view text) {
  std::string json = "\"";
  for (std::size_t at = 0; at < text.size();) {
    // The cast matters where char is signed: a byte such as 0xC3 would otherwise be negative, pass
    // the test for ASCII below and be copied without a check.
    const auto byte = static_cast<unsigned char>(text[at]);
    if (byte < 0x80) {
      if (byte == '"' || byte == '\\') {
        json += '\\';
        json += static_cast<char>(byte);
      } else if (byte < 0x20 || byte == 0x7F) {
        char escape[8];
        std::snprintf(escape, sizeof escape, "\\u%04x", byte);
        json += escape;
      } else {
        json += static_cast<char>(byte);
      }
      ++at;
      continue;
    }
    // Surrogates, which the sequence reader lets through for UTF-16's
    // sake, are no characters and have no place in JSON.
    const std::optional<Utf8Sequence> sequence =
        ReadUtf8Sequence(text.substr(at));
    // A valid sequence is copied whole and unescaped, so an accented letter stays readable in the
    // output.
    if (sequence &&
        !(sequence->code_point >= 0xD800 && sequence->code_point <= 0xDFFF)) {
      json.append(text.substr(at, sequence->length));
      at += sequence->length;
    } else {
      json += "\\ufffd";
      // Steps a single byte, not a whole sequence, so that a valid character right after a stray
      // byte is still found. Every branch of the loop moves `at` forward, which is what ends it.
      ++at;
    }
  }
  return json + "\"";
}

}  // namespace

std::string ShowText(const WindowValues& values,
                     const SettingsLocation& location) {
  const SettingsValues& settings = values.settings;
  const FileShown file = ShownFile(location);
  std::string text = "file: ";
  if (file.exists) {
    text += file.path;
  } else if (!file.path.empty()) {
    text += file.path +
            " (not there yet: these are the defaults, and the "
            "first save creates it)";
  } else {
    text +=
        "none (no settings file, and no folder for a first save to "
        "create one in: these are the defaults)";
  }
  text += "\nvideo-mode: " + settings.video_mode;
  // The std::string is needed: the conditional yields a plain pointer, and a literal cannot be
  // added to one.
  text += std::string("\nfullscreen: ") + (settings.fullscreen ? "on" : "off");
  text += std::string("\npause-in-background: ") +
          (settings.pause_in_bg ? "on" : "off");
  text += "\nlanguage: " + settings.language + "\n";
  // ", shared with Left and Chat": the actions of the other slots `others`.
  auto shared = [](const std::vector<int>& others) {
    if (others.empty()) return std::string();
    std::string note = ", shared with ";
    for (std::size_t i = 0; i < others.size(); ++i) {
      if (i > 0) note += " and ";
      note += kBindingSlots[others[i]].settings_key;
    }
    return note;
  };
  // Worked out once for all slots before the loop, since sharing depends on the whole set; entry
  // `slot` lists the other slots that have the same keycode.
  const auto keyboard_shared = SharingSlots(settings.keycodes);
  for (int slot = 0; slot < kSlotCount; ++slot) {
    const std::string& keycode = settings.keycodes[slot];
    text += "keyboard " + std::string(kBindingSlots[slot].settings_key) + ": ";
    // An unbound slot prints "none" with neither a code nor a sharing note.
    if (keycode.empty()) {
      text += "none";
    } else {
      const std::string& name = values.key_names[slot];
      // The keycode is printed even where the key has no name, so the binding can still be told
      // apart: a nameless 999 reads "unnamed key (999)".
      text += (name.empty() ? "unnamed key" : name) + " (" + keycode + ")";
      text += shared(keyboard_shared[slot]);
    }
    text += "\n";
  }
  const auto controller_shared = SharingSlots(settings.buttons);
  for (int slot = 0; slot < kSlotCount; ++slot) {
    const std::string& button = settings.buttons[slot];
    text += "controller " + std::string(kBindingSlots[slot].settings_key) +
            ": " + (button.empty() ? "none" : button);
    text += shared(controller_shared[slot]) + "\n";
  }
  return text;
}

std::string ShowJson(const WindowValues& values,
                     const SettingsLocation& location) {
  const SettingsValues& settings = values.settings;
  const FileShown file = ShownFile(location);
  // Gives bare JSON words, without quotes. They are pointers, so each is appended in a statement
  // of its own or added to something that is already a std::string.
  auto boolean = [](bool on) { return on ? "true" : "false"; };
  std::string json = "{\n  \"file\": ";
  // The null is unquoted and means that there is no path at all; a path that a first save would
  // create is given as a string, with "file_exists" false.
  json += file.path.empty() ? "null" : JsonString(file.path);
  json += ",\n  \"file_exists\": ";
  json += boolean(file.exists);
  json += ",\n  \"video_mode\": " + JsonString(settings.video_mode);
  json += ",\n  \"fullscreen\": ";
  json += boolean(settings.fullscreen);
  json += ",\n  \"pause_in_background\": ";
  json += boolean(settings.pause_in_bg);
  json += ",\n  \"language\": " + JsonString(settings.language);
  const auto keyboard_shared = ClashingSlots(settings.keycodes);
  json += ",\n  \"keyboard\": {";
  for (int slot = 0; slot < kSlotCount; ++slot) {
    // The separator goes before an entry, not after it, because JSON allows no comma after the
    // last one.
    json += slot == 0 ? "\n" : ",\n";
    // Gaps are not spelled out here as they are in ShowText: an unbound slot has "" as its
    // keycode, which a script can test for.
    json += "    " + JsonString(kBindingSlots[slot].settings_key) +
            ": {\"key\": " + JsonString(values.key_names[slot]) +
            ", \"keycode\": " + JsonString(settings.keycodes[slot]) +
            ", \"shared\": " + boolean(keyboard_shared[slot]) + "}";
  }
  const auto controller_shared = ClashingSlots(settings.buttons);
  json += "\n  },\n  \"controller\": {";
  for (int slot = 0; slot < kSlotCount; ++slot) {
    json += slot == 0 ? "\n" : ",\n";
    json += "    " + JsonString(kBindingSlots[slot].settings_key) +
            ": {\"button\": " + JsonString(settings.buttons[slot]) +
            ", \"shared\": " + boolean(controller_shared[slot]) + "}";
  }
  json += "\n  }\n}\n";
  return json;
}

}  // namespace qlm
