// What the window shows beside a keyboard binding: the key name table's name
// for the binding's keycode, or else the character that keycode stands for.
#ifndef QLM_KEYS_KEY_CODE_DISPLAY_NAME_H_
#define QLM_KEYS_KEY_CODE_DISPLAY_NAME_H_

#include <string>
#include <string_view>

namespace qlm {

// KeyCodeToName(`keycode`) when the table names it. Otherwise, when `keycode`
// is the decimal text of a character's SDL2 keycode (its Unicode code point,
// written without sign or leading zeros), that character as UTF-8 ("ö" for
// "246", ")" for "41"), so that a key the table cannot name still shows which
// key it is. The empty text for anything else: text that is not such a
// number, control characters, surrogates and numbers above U+10FFFF, which
// include every SDL2 keycode of a non-character key the table lacks.
std::string KeyCodeDisplayName(std::string_view keycode);

}  // namespace qlm

#endif  // QLM_KEYS_KEY_CODE_DISPLAY_NAME_H_
