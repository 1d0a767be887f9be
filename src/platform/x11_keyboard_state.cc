#include "platform/x11_keyboard_state.h"

#include <X11/XKBlib.h>
#include <X11/Xlib.h>
#include <X11/keysym.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>

#include "capture/held_keys.h"

static_assert(sizeof(KeySym) == sizeof(unsigned long));

namespace qlm {
namespace {

struct KeysymRange {
  KeySym first;
  KeySym last;
  std::uint8_t first_code;
};

struct KeysymCode {
  KeySym keysym;
  std::uint8_t code;
};

struct PositionCode {
  std::string_view position;
  std::uint8_t code;
};

// Character keys whose Windows code is their character: letters (a key that
// types a lower-case letter unshifted is that letter's key) and digits, and
// the function keys, which run in order on both sides.
constexpr KeysymRange kKeysymRanges[] = {
    {XK_a, XK_z, 'A'},
    {XK_A, XK_Z, 'A'},
    {XK_0, XK_9, '0'},
    {XK_F1, XK_F24, 112},
};

// Every other key the launcher knows by its keysym. Keypad keys are read
// through the keysym they have with Num Lock off (KP_Home for the 7) or on
// (KP_7), so that both give the keypad digit's code whatever the lock state.
// The punctuation codes are the Windows "OEM" codes of the US keys, and a
// key that types "+" or "," on any layout has the OEM plus or comma code, as
// on Windows. AltGr (ISO_Level3_Shift or Mode_switch) is the right Alt key.
// The keypad's Enter is handled apart: Windows gives it the main Enter's
// code.
constexpr KeysymCode kKeysymCodes[] = {
    {XK_BackSpace, 8},
    {XK_Tab, 9},
    {XK_Return, 13},
    {XK_Pause, 19},
    {XK_Caps_Lock, 20},
    {XK_Escape, 27},
    {XK_space, 32},
    {XK_Prior, 33},
    {XK_Next, 34},
    {XK_End, 35},
    {XK_Home, 36},
    {XK_Left, 37},
    {XK_Up, 38},
    {XK_Right, 39},
    {XK_Down, 40},
    {XK_Select, 41},
    {XK_Execute, 43},
    {XK_Print, 44},
    {XK_Insert, 45},
    {XK_Delete, 46},
    {XK_Help, 47},
    {XK_Super_L, 91},
    {XK_Super_R, 92},
    {XK_Menu, 93},
    {XK_KP_0, 96},
    {XK_KP_Insert, 96},
    {XK_KP_1, 97},
    {XK_KP_End, 97},
    {XK_KP_2, 98},
    {XK_KP_Down, 98},
    {XK_KP_3, 99},
    {XK_KP_Next, 99},
    {XK_KP_4, 100},
    {XK_KP_Left, 100},
    {XK_KP_5, 101},
    {XK_KP_Begin, 101},
    {XK_KP_6, 102},
    {XK_KP_Right, 102},
    {XK_KP_7, 103},
    {XK_KP_Home, 103},
    {XK_KP_8, 104},
    {XK_KP_Up, 104},
    {XK_KP_9, 105},
    {XK_KP_Prior, 105},
    {XK_KP_Multiply, 106},
    {XK_KP_Add, 107},
    {XK_KP_Separator, 108},
    {XK_KP_Subtract, 109},
    {XK_KP_Decimal, 110},
    {XK_KP_Delete, 110},
    {XK_KP_Divide, 111},
    {XK_Num_Lock, 144},
    {XK_Scroll_Lock, 145},
    {XK_Shift_L, 160},
    {XK_Shift_R, 161},
    {XK_Control_L, 162},
    {XK_Control_R, 163},
    {XK_Alt_L, 164},
    {XK_Meta_L, 164},
    {XK_Alt_R, 165},
    {XK_Meta_R, 165},
    {XK_ISO_Level3_Shift, 165},
    {XK_Mode_switch, 165},
    {XK_semicolon, 186},
    {XK_equal, 187},
    {XK_plus, 187},
    {XK_comma, 188},
    {XK_minus, 189},
    {XK_period, 190},
    {XK_slash, 191},
    {XK_grave, 192},
    {XK_bracketleft, 219},
    {XK_backslash, 220},
    {XK_bracketright, 221},
    {XK_apostrophe, 222},
};

// For a key whose keysym is none of the above (an accented letter, a dead
// key, a letter of another script, a digit-row key of AZERTY that types "&"
// unshifted), the code of the US key at the same place, by XKB key name. This
// is how Windows codes letters on Cyrillic layouts and the digit row on
// French ones; for the punctuation of other layouts it is an approximation,
// since Windows assigns those codes layout by layout.
constexpr PositionCode kPositionCodes[] = {
    {"TLDE", 192}, {"AE01", '1'}, {"AE02", '2'}, {"AE03", '3'}, {"AE04", '4'},
    {"AE05", '5'}, {"AE06", '6'}, {"AE07", '7'}, {"AE08", '8'}, {"AE09", '9'},
    {"AE10", '0'}, {"AE11", 189}, {"AE12", 187}, {"AD01", 'Q'}, {"AD02", 'W'},
    {"AD03", 'E'}, {"AD04", 'R'}, {"AD05", 'T'}, {"AD06", 'Y'}, {"AD07", 'U'},
    {"AD08", 'I'}, {"AD09", 'O'}, {"AD10", 'P'}, {"AD11", 219}, {"AD12", 221},
    {"BKSL", 220}, {"AC12", 220}, {"AC01", 'A'}, {"AC02", 'S'}, {"AC03", 'D'},
    {"AC04", 'F'}, {"AC05", 'G'}, {"AC06", 'H'}, {"AC07", 'J'}, {"AC08", 'K'},
    {"AC09", 'L'}, {"AC10", 186}, {"AC11", 222}, {"LSGT", 226}, {"AB01", 'Z'},
    {"AB02", 'X'}, {"AB03", 'C'}, {"AB04", 'V'}, {"AB05", 'B'}, {"AB06", 'N'},
    {"AB07", 'M'}, {"AB08", 188}, {"AB09", 190}, {"AB10", 191},
};

std::optional<WindowsKey> WindowsKeyForKeysym(KeySym keysym) {
  if (keysym == XK_KP_Enter) return WindowsKey{kEnterCode, true};
  for (const KeysymRange& range : kKeysymRanges) {
    if (keysym >= range.first && keysym <= range.last) {
      return WindowsKey{
          static_cast<std::uint8_t>(range.first_code + (keysym - range.first)),
          false};
    }
  }
  for (const KeysymCode& row : kKeysymCodes) {
    if (row.keysym == keysym) return WindowsKey{row.code, false};
  }
  return std::nullopt;
}

std::optional<WindowsKey> WindowsKeyForPosition(std::string_view position) {
  for (const PositionCode& row : kPositionCodes) {
    if (row.position == position) return WindowsKey{row.code, false};
  }
  return std::nullopt;
}

// The XKB key names of the display's keyboard, fetched at most once per query
// and only when a held key needs its place.
class KeyPositions {
 public:
  explicit KeyPositions(Display* display) : display_(display) {}

  std::string_view Of(KeyCode keycode) {
    if (!fetched_) Fetch();
    const XkbDescPtr desc = desc_.get();
    if (desc == nullptr || desc->names == nullptr ||
        desc->names->keys == nullptr || keycode < desc->min_key_code ||
        keycode > desc->max_key_code) {
      return {};
    }
    const char* name = desc->names->keys[keycode].name;
    std::size_t length = 0;
    while (length < XkbKeyNameLength && name[length] != '\0') ++length;
    return {name, length};
  }

 private:
  struct FreeKeyboard {
    void operator()(XkbDescPtr desc) const { XkbFreeKeyboard(desc, 0, True); }
  };

  void Fetch() {
    fetched_ = true;
    desc_.reset(XkbGetMap(display_, 0, XkbUseCoreKbd));
    if (desc_ &&
        XkbGetNames(display_, XkbKeyNamesMask, desc_.get()) != Success) {
      desc_.reset();
    }
  }

  Display* display_;
  bool fetched_ = false;
  std::unique_ptr<XkbDescRec, FreeKeyboard> desc_;
};

}  // namespace

std::optional<WindowsKey> WindowsKeyForX11Key(unsigned long unshifted,
                                              std::string_view position) {
  if (auto key = WindowsKeyForKeysym(unshifted)) return key;
  return WindowsKeyForPosition(position);
}

HeldKeys QueryHeldKeys(Display* display) {
  char keymap[32] = {};
  XQueryKeymap(display, keymap);
  HeldKeys held;
  KeyPositions positions(display);
  for (int keycode = 0; keycode < 256; ++keycode) {
    if (((keymap[keycode / 8] >> (keycode % 8)) & 1) == 0) continue;
    const auto x_keycode = static_cast<KeyCode>(keycode);
    std::optional<WindowsKey> key =
        WindowsKeyForKeysym(XkbKeycodeToKeysym(display, x_keycode, 0, 0));
    if (!key) key = WindowsKeyForPosition(positions.Of(x_keycode));
    if (!key) continue;
    if (key->keypad_enter) {
      held.PressKeypadEnter();
    } else {
      held.Press(key->code);
    }
  }
  return held;
}

}  // namespace qlm
