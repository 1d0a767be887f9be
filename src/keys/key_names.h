// Two-way naming between the launcher's key names ("Left", "Num 5",
// "LShift") and SDL2 keycodes written as decimal text ("1073741904").
#ifndef QLM_KEYS_KEY_NAMES_H_
#define QLM_KEYS_KEY_NAMES_H_

#include <span>
#include <string>
#include <string_view>

namespace qlm {

// One row of the key name table: a key name and its keycode text.
struct KeyNameRow {
  std::string_view name;
  std::string_view code;
};

// The whole table, in its fixed row order (231 rows).
std::span<const KeyNameRow> KeyNameTable();

// The keycode text of the last row whose name equals `name` byte for byte,
// or the empty text when no row has that name.
std::string KeyNameToCode(std::string_view name);

// The key name of the last row whose keycode text equals `code` byte for
// byte (never parsed as a number), or the empty text when no row has it.
std::string KeyCodeToName(std::string_view code);

}  // namespace qlm

#endif  // QLM_KEYS_KEY_NAMES_H_
