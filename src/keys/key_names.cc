/*
 * Translates between key names and keycode texts through one constant table of rows. The first
 * lookup in either direction builds two hash maps from that table, one keyed by name and one by
 * code, and later lookups reuse them. Both directions share a single search helper and differ only
 * in the map they hand it. The maps hold views into the table's string literals, while a lookup
 * returns a string of its own. Row order decides repeated keys, so moving or adding a row can
 * change an answer. The table itself is also exposed as it stands, repeats included.
 */
#include "keys/key_names.h"

#include <iterator>
#include <string>
#include <string_view>
#include <unordered_map>

namespace qlm {
namespace {

// Names of the ordinary keys are the ones the US English key naming gives, so
// that a captured key finds its row; the rest name the other SDL2 keycodes a
// settings file may hold. Codes are SDL2 keycodes in decimal. The order is
// part of the contract: where a name or a code repeats, the later row is the
// one that counts ("=" names both 43 and 61; the modifier codes carry both a
// capture name and a display name). "Backpace" for keycode 8 is the
// established display name, misspelling included; it also means that a
// captured Backspace key, which the key naming calls "Backspace", has no row.
constexpr KeyNameRow kKeyNameRows[] = {
    {"Backpace", "8"},                       // 1
    {"Tab", "9"},                            // 2
    {"Enter", "13"},                         // 3
    {"Esc", "27"},                           // 4
    {"Space", "32"},                         // 5
    {"'", "39"},                             // 6
    {"=", "43"},                             // 7
    {",", "44"},                             // 8
    {"-", "45"},                             // 9
    {".", "46"},                             // 10
    {"/", "47"},                             // 11
    {"0", "48"},                             // 12
    {"1", "49"},                             // 13
    {"2", "50"},                             // 14
    {"3", "51"},                             // 15
    {"4", "52"},                             // 16
    {"5", "53"},                             // 17
    {"6", "54"},                             // 18
    {"7", "55"},                             // 19
    {"8", "56"},                             // 20
    {"9", "57"},                             // 21
    {":", "58"},                             // 22
    {";", "59"},                             // 23
    {"<", "60"},                             // 24
    {"=", "61"},                             // 25
    {">", "62"},                             // 26
    {"?", "63"},                             // 27
    {"At", "64"},                            // 28
    {"[", "91"},                             // 29
    {"\\", "92"},                            // 30
    {"]", "93"},                             // 31
    {"Underscore", "95"},                    // 32
    {"`", "96"},                             // 33
    {"A", "97"},                             // 34
    {"B", "98"},                             // 35
    {"C", "99"},                             // 36
    {"D", "100"},                            // 37
    {"E", "101"},                            // 38
    {"F", "102"},                            // 39
    {"G", "103"},                            // 40
    {"H", "104"},                            // 41
    {"I", "105"},                            // 42
    {"J", "106"},                            // 43
    {"K", "107"},                            // 44
    {"L", "108"},                            // 45
    {"M", "109"},                            // 46
    {"N", "110"},                            // 47
    {"O", "111"},                            // 48
    {"P", "112"},                            // 49
    {"Q", "113"},                            // 50
    {"R", "114"},                            // 51
    {"S", "115"},                            // 52
    {"T", "116"},                            // 53
    {"U", "117"},                            // 54
    {"V", "118"},                            // 55
    {"W", "119"},                            // 56
    {"X", "120"},                            // 57
    {"Y", "121"},                            // 58
    {"Z", "122"},                            // 59
    {"Delete", "127"},                       // 60
    {"Caps Lock", "1073741881"},             // 61
    {"F1", "1073741882"},                    // 62
    {"F2", "1073741883"},                    // 63
    {"F3", "1073741884"},                    // 64
    {"F4", "1073741885"},                    // 65
    {"F5", "1073741886"},                    // 66
    {"F6", "1073741887"},                    // 67
    {"F7", "1073741888"},                    // 68
    {"F8", "1073741889"},                    // 69
    {"F9", "1073741890"},                    // 70
    {"F10", "1073741891"},                   // 71
    {"F11", "1073741892"},                   // 72
    {"F12", "1073741893"},                   // 73
    {"PrintScreen", "1073741894"},           // 74
    {"Scroll Lock", "1073741895"},           // 75
    {"Pause", "1073741896"},                 // 76
    {"Insert", "1073741897"},                // 77
    {"Home", "1073741898"},                  // 78
    {"Page Up", "1073741899"},               // 79
    {"End", "1073741901"},                   // 80
    {"Page Down", "1073741902"},             // 81
    {"Right", "1073741903"},                 // 82
    {"Left", "1073741904"},                  // 83
    {"Down", "1073741905"},                  // 84
    {"Up", "1073741906"},                    // 85
    {"Num Lock", "1073741907"},              // 86
    {"NumPadDivide", "1073741908"},          // 87
    {"Num *", "1073741909"},                 // 88
    {"Num -", "1073741910"},                 // 89
    {"Num +", "1073741911"},                 // 90
    {"NumPadEnter", "1073741912"},           // 91
    {"Num 1", "1073741913"},                 // 92
    {"Num 2", "1073741914"},                 // 93
    {"Num 3", "1073741915"},                 // 94
    {"Num 4", "1073741916"},                 // 95
    {"Num 5", "1073741917"},                 // 96
    {"Num 6", "1073741918"},                 // 97
    {"Num 7", "1073741919"},                 // 98
    {"Num 8", "1073741920"},                 // 99
    {"Num 9", "1073741921"},                 // 100
    {"Num 0", "1073741922"},                 // 101
    {"Num Del", "1073741923"},               // 102
    {"Application", "1073741925"},           // 103
    {"Power", "1073741926"},                 // 104
    {"Num =", "1073741927"},                 // 105
    {"F13", "1073741928"},                   // 106
    {"F14", "1073741929"},                   // 107
    {"F15", "1073741930"},                   // 108
    {"F16", "1073741931"},                   // 109
    {"F17", "1073741932"},                   // 110
    {"F18", "1073741933"},                   // 111
    {"F19", "1073741934"},                   // 112
    {"F20", "1073741935"},                   // 113
    {"F21", "1073741936"},                   // 114
    {"F22", "1073741937"},                   // 115
    {"F23", "1073741938"},                   // 116
    {"F24", "1073741939"},                   // 117
    {"Execute", "1073741940"},               // 118
    {"Help", "1073741941"},                  // 119
    {"Menu", "1073741942"},                  // 120
    {"Select", "1073741943"},                // 121
    {"Stop", "1073741944"},                  // 122
    {"Again", "1073741945"},                 // 123
    {"Undo", "1073741946"},                  // 124
    {"Cut", "1073741947"},                   // 125
    {"Copy", "1073741948"},                  // 126
    {"Paste", "1073741949"},                 // 127
    {"Find", "1073741950"},                  // 128
    {"Mute", "1073741951"},                  // 129
    {"VolumeUp", "1073741952"},              // 130
    {"VolumeDown", "1073741953"},            // 131
    {"Num ,", "1073741957"},                 // 132
    {"NumPadEqualsAS400", "1073741958"},     // 133
    {"AltErase", "1073741977"},              // 134
    {"Sysreq", "1073741978"},                // 135
    {"Cancel", "1073741979"},                // 136
    {"Clear", "1073741980"},                 // 137
    {"Prior", "1073741981"},                 // 138
    {"Return2", "1073741982"},               // 139
    {"Separator", "1073741983"},             // 140
    {"Out", "1073741984"},                   // 141
    {"Oper", "1073741985"},                  // 142
    {"ClearAgain", "1073741986"},            // 143
    {"CrSel", "1073741987"},                 // 144
    {"ExSel", "1073741988"},                 // 145
    {"NumPad00", "1073742000"},              // 146
    {"NumPad000", "1073742001"},             // 147
    {"ThousandsSeparator", "1073742002"},    // 148
    {"DecimalSeparator", "1073742003"},      // 149
    {"CurrencyUnit", "1073742004"},          // 150
    {"CurrencySubUnit", "1073742005"},       // 151
    {"NumPadLeftParen", "1073742006"},       // 152
    {"NumPadRightParen", "1073742007"},      // 153
    {"NumPadLeftBrace", "1073742008"},       // 154
    {"NumPadRightBrace", "1073742009"},      // 155
    {"NumPadTab", "1073742010"},             // 156
    {"NumPadBackspace", "1073742011"},       // 157
    {"NumPadA", "1073742012"},               // 158
    {"NumPadB", "1073742013"},               // 159
    {"NumPadC", "1073742014"},               // 160
    {"NumPadD", "1073742015"},               // 161
    {"NumPadE", "1073742016"},               // 162
    {"NumPadF", "1073742017"},               // 163
    {"NumPadXor", "1073742018"},             // 164
    {"NumPadPower", "1073742019"},           // 165
    {"NumPadPercent", "1073742020"},         // 166
    {"NumPadLess", "1073742021"},            // 167
    {"NumPadGreater", "1073742022"},         // 168
    {"NumPadAmpersand", "1073742023"},       // 169
    {"NumPadDblAmpersand", "1073742024"},    // 170
    {"NumPadVerticalBar", "1073742025"},     // 171
    {"NumPadDblVerticalBar", "1073742026"},  // 172
    {"NumPadColon", "1073742027"},           // 173
    {"NumPadHash", "1073742028"},            // 174
    {"NumPadSpace", "1073742029"},           // 175
    {"NumPadAt", "1073742030"},              // 176
    {"NumPadExclam", "1073742031"},          // 177
    {"NumPadMemStore", "1073742032"},        // 178
    {"NumPadMemRecall", "1073742033"},       // 179
    {"NumPadMemClear", "1073742034"},        // 180
    {"NumPadMemAdd", "1073742035"},          // 181
    {"NumPadMemSubtract", "1073742036"},     // 182
    {"NumPadMemMultiply", "1073742037"},     // 183
    {"NumPadMemDivide", "1073742038"},       // 184
    {"NumPadPlusMinus", "1073742039"},       // 185
    {"NumPadClear", "1073742040"},           // 186
    {"NumPadClearEntry", "1073742041"},      // 187
    {"NumPadBinary", "1073742042"},          // 188
    {"NumPadOctal", "1073742043"},           // 189
    {"NumPadDecimal", "1073742044"},         // 190
    {"NumPadHexadecimal", "1073742045"},     // 191
    {"LCtrl", "1073742048"},                 // 192
    {"LShift", "1073742049"},                // 193
    {"LAlt", "1073742050"},                  // 194
    {"Alt", "1073742050"},                   // 195
    {"Shift", "1073742049"},                 // 196
    {"Ctrl", "1073742048"},                  // 197
    {"Right Ctrl", "1073742052"},            // 198
    {"Right Shift", "1073742053"},           // 199
    {"Right Alt", "1073742054"},             // 200
    {"LGui", "1073742051"},                  // 201
    {"RCtrl", "1073742052"},                 // 202
    {"RShift", "1073742053"},                // 203
    {"RAlt", "1073742054"},                  // 204
    {"RGui", "1073742055"},                  // 205
    {"Mode", "1073742081"},                  // 206
    {"AudioNext", "1073742082"},             // 207
    {"AudioPrev", "1073742083"},             // 208
    {"AudioStop", "1073742084"},             // 209
    {"AudioPlay", "1073742085"},             // 210
    {"AudioMute", "1073742086"},             // 211
    {"MediaSelect", "1073742087"},           // 212
    {"Www", "1073742088"},                   // 213
    {"Mail", "1073742089"},                  // 214
    {"Calculator", "1073742090"},            // 215
    {"Computer", "1073742091"},              // 216
    {"AcSearch", "1073742092"},              // 217
    {"AcHome", "1073742093"},                // 218
    {"AcBack", "1073742094"},                // 219
    {"AcForward", "1073742095"},             // 220
    {"AcStop", "1073742096"},                // 221
    {"AcRefresh", "1073742097"},             // 222
    {"AcBookmarks", "1073742098"},           // 223
    {"BrightnessDown", "1073742099"},        // 224
    {"BrightnessUp", "1073742100"},          // 225
    {"DisplaySwitch", "1073742101"},         // 226
    {"KbdIllumToggle", "1073742102"},        // 227
    {"KbdIllumDown", "1073742103"},          // 228
    {"KbdIllumUp", "1073742104"},            // 229
    {"Eject", "1073742105"},                 // 230
    {"Sleep", "1073742106"},                 // 231
};

// Ties the length of the table to the 231 rows its trailing numbers count, so a row added or
// dropped by accident stops the build. The numbers start at 1, which puts row 231 at index 230.
// The check sees only the count: two swapped rows or a mistyped code still compile, and the
// row-by-row comparison in the tests is what notices them.
static_assert(std::size(kKeyNameRows) == 231);

using Index = std::unordered_map<std::string_view, std::string_view>;

// The two directions, filled together from the same rows. They are not exact inverses and differ
// in size: the one repeated name leaves 230 entries by name, while the six repeated modifier codes
// leave 225 by code.
struct Indexes {
  Index code_by_name;
  // Keyed by the code's text, so 13 and 013 would be different keys. A code with two names keeps
  // one of them: 1073742052 leads to RCtrl and not to Right Ctrl.
  Index name_by_code;
};

// Built once on first use. Assigning rather than inserting lets each later
// row overwrite an earlier one with the same key, which is the rule the
// lookups must follow.
const Indexes& GetIndexes() {
  // A function-local static is initialized by the first call that reaches it, and threads arriving
  // meanwhile wait until the lambda has finished. Since the table is a compile-time constant, this
  // also works when the first call comes from another file's static initializer. The const result
  // is then only read, so lookups need no lock of their own.
  static const Indexes indexes = [] {
    Indexes built;
    // The row count is an upper bound on the number of distinct keys, so neither map has to rehash
    // while the loop fills it. Repeated keys merely leave a little room unused.
    built.code_by_name.reserve(std::size(kKeyNameRows));
    built.name_by_code.reserve(std::size(kKeyNameRows));
    // Must run from the first row to the last, because the entry written last is the one kept. The
    // maps store the views inside the rows, and those point at literals that live as long as the
    // program, so the maps stay valid after they leave the lambda.
    for (const KeyNameRow& row : kKeyNameRows) {
      // The subscript creates an empty entry for a new name and finds the existing one for a
      // repeat; the assignment then sets the code in both cases. For "=" row 7 stores 43 and row
      // 25 replaces it with 61. With insert or emplace the 43 would stay.
      built.code_by_name[row.name] = row.code;
      // Same rule in the other direction: 1073742050 gets LAlt from row 194 and then Alt from row
      // 195. A row appended with a code that is already listed would therefore take over the name
      // returned for that code.
      built.name_by_code[row.code] = row.name;
    }
    return built;
  }();
  return indexes;
}

// Which direction is meant depends solely on the index passed in. The key is compared by length
// and bytes, so case, spaces and an embedded null all count, and it need not be null-terminated.
// The answer is a new string, which the caller owns and may keep after the key is gone.
std::string Lookup(const Index& index, std::string_view key) {
  // Unlike the subscript used while building, find adds no entry for an unknown key, and it works
  // on a const map.
  const auto it = index.find(key);
  // An iterator equal to end must not be dereferenced, hence the test first. Empty text can stand
  // for no match because no row has an empty name or code, so it can't be mistaken for a real
  // answer.
  return it == index.end() ? std::string() : std::string(it->second);
}

}  // namespace

// A view of the static array, valid for the whole run and made without a copy. It shows the rows
// that the maps collapse, such as "=" with 43 or LCtrl beside Ctrl, and calling it does not cause
// the maps to be built.
std::span<const KeyNameRow> KeyNameTable() { return kKeyNameRows; }

// Several names may lead to one code: LCtrl and Ctrl both give 1073742048. A text of digits is
// taken as the name of a digit key, so 8 gives 56.
std::string KeyNameToCode(std::string_view name) {
  return Lookup(GetIndexes().code_by_name, name);
}

// The same digits mean something else here: 8 gives Backpace and 56 gives 8. Where a code has two
// names, a name converted to its code and back may change, as LCtrl goes to 1073742048 and returns
// as Ctrl.
std::string KeyCodeToName(std::string_view code) {
  return Lookup(GetIndexes().name_by_code, code);
}

}  // namespace qlm
