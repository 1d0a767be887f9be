// The values the launcher window shows, gathered from its controls for a
// moment: what loading puts into them and what a save takes from them.
#ifndef QLM_LAUNCHER_WINDOW_VALUES_H_
#define QLM_LAUNCHER_WINDOW_VALUES_H_

#include <array>
#include <string>

#include "settings/binding_slots.h"
#include "settings/settings_reader.h"
#include "settings/settings_saver.h"

namespace qlm {

struct WindowValues {
  SettingsValues settings;                        // what a save writes
  std::array<std::string, kSlotCount> key_names;  // shown beside each key
};

// The values of the window as it is built, before anything is loaded: the
// lists' and boxes' design states, each slot's design keycode and "..." for
// the labels.
WindowValues DesignWindowValues();

// What "Reset keyboard to default" and "Reset controller to default" put in
// every slot of their column; nothing else changes.
void ResetKeyboardValues(WindowValues& values);
void ResetControllerValues(WindowValues& values);

// Puts what the settings file holds over `values`: a value the file lacks
// keeps what the window showed, and every key name follows its keycode.
void ApplyStoredSettings(const StoredSettings& stored, WindowValues& values);

}  // namespace qlm

#endif  // QLM_LAUNCHER_WINDOW_VALUES_H_
