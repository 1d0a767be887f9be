#include "keys/virtual_key_name.h"

#include <array>
#include <cstdint>
#include <iterator>
#include <string>
#include <string_view>

namespace qlm {
namespace {

struct VirtualKey {
  std::uint32_t code;
  std::string_view name;
};

// The names the Windows key naming gives under the US English layout, for
// each key's usual scan code. Capture names the six side-specific modifier
// keys itself, but they are listed here as well so that the table stays a
// faithful stand-in for the platform naming.
//
// Codes left out give the empty text. They are the mouse buttons (1, 2, 4, 5,
// 6), which have no scan code; Select, Print, Execute and Help (41, 42, 43,
// 47), which no standard keyboard has; and codes not assigned to a key. Also
// left out, because the naming they would get is not certain: Cancel (3, the
// Ctrl+Break key), the IME keys (21 to 31), Sleep (95), the keypad separator
// (108, absent from the US layout), the browser, volume, media and launch
// keys (166 to 183), the OEM-specific codes and the codes from 227 on.
constexpr VirtualKey kVirtualKeys[] = {
    {8, "Backspace"},
    {9, "Tab"},
    // Clear is keypad 5 with Num Lock off; both Enter keys share code 13.
    {12, "Num 5"},
    {13, "Enter"},
    {16, "Shift"},
    {17, "Ctrl"},
    {18, "Alt"},
    {19, "Pause"},
    {20, "Caps Lock"},
    {27, "Esc"},
    {32, "Space"},
    {33, "Page Up"},
    {34, "Page Down"},
    {35, "End"},
    {36, "Home"},
    {37, "Left"},
    {38, "Up"},
    {39, "Right"},
    {40, "Down"},
    {44, "Prnt Scrn"},
    {45, "Insert"},
    {46, "Delete"},
    {48, "0"},
    {49, "1"},
    {50, "2"},
    {51, "3"},
    {52, "4"},
    {53, "5"},
    {54, "6"},
    {55, "7"},
    {56, "8"},
    {57, "9"},
    {65, "A"},
    {66, "B"},
    {67, "C"},
    {68, "D"},
    {69, "E"},
    {70, "F"},
    {71, "G"},
    {72, "H"},
    {73, "I"},
    {74, "J"},
    {75, "K"},
    {76, "L"},
    {77, "M"},
    {78, "N"},
    {79, "O"},
    {80, "P"},
    {81, "Q"},
    {82, "R"},
    {83, "S"},
    {84, "T"},
    {85, "U"},
    {86, "V"},
    {87, "W"},
    {88, "X"},
    {89, "Y"},
    {90, "Z"},
    {91, "Left Windows"},
    {92, "Right Windows"},
    {93, "Application"},
    {96, "Num 0"},
    {97, "Num 1"},
    {98, "Num 2"},
    {99, "Num 3"},
    {100, "Num 4"},
    {101, "Num 5"},
    {102, "Num 6"},
    {103, "Num 7"},
    {104, "Num 8"},
    {105, "Num 9"},
    {106, "Num *"},
    {107, "Num +"},
    {109, "Num -"},
    {110, "Num Del"},
    // Keypad divide: named without its extended flag, so like the slash key.
    {111, "/"},
    {112, "F1"},
    {113, "F2"},
    {114, "F3"},
    {115, "F4"},
    {116, "F5"},
    {117, "F6"},
    {118, "F7"},
    {119, "F8"},
    {120, "F9"},
    {121, "F10"},
    {122, "F11"},
    {123, "F12"},
    {124, "F13"},
    {125, "F14"},
    {126, "F15"},
    {127, "F16"},
    {128, "F17"},
    {129, "F18"},
    {130, "F19"},
    {131, "F20"},
    {132, "F21"},
    {133, "F22"},
    {134, "F23"},
    {135, "F24"},
    {144, "Num Lock"},
    {145, "Scroll Lock"},
    {160, "Shift"},
    {161, "Right Shift"},
    {162, "Ctrl"},
    // Right Ctrl and right Alt: named without their extended flag, so like
    // the left keys. Right Shift has a scan code of its own.
    {163, "Ctrl"},
    {164, "Alt"},
    {165, "Alt"},
    {186, ";"},
    {187, "="},
    {188, ","},
    {189, "-"},
    {190, "."},
    {191, "/"},
    {192, "`"},
    {219, "["},
    {220, "\\"},
    {221, "]"},
    {222, "'"},
    // The extra key of 102-key keyboards, which types a backslash here.
    {226, "\\"},
};

constexpr std::size_t kCodeCount = 256;

constexpr bool CodesAscendAndFit() {
  for (std::size_t i = 0; i < std::size(kVirtualKeys); ++i) {
    if (kVirtualKeys[i].code >= kCodeCount) return false;
    if (i > 0 && kVirtualKeys[i].code <= kVirtualKeys[i - 1].code) {
      return false;
    }
  }
  return true;
}
static_assert(CodesAscendAndFit(), "each code once, in order, below 256");

// One slot per code, so naming a key is a single index.
constexpr std::array<std::string_view, kCodeCount> kNameByCode = [] {
  std::array<std::string_view, kCodeCount> names{};
  for (const VirtualKey& key : kVirtualKeys) names[key.code] = key.name;
  return names;
}();

}  // namespace

std::string VirtualKeyName(std::uint32_t code) {
  if (code >= kNameByCode.size()) return std::string();
  return std::string(kNameByCode[code]);
}

}  // namespace qlm
