/*
 * Checks the key name table and the two conversions built on it, using GoogleTest. The expected
 * rows are rebuilt here in a second, more compact form, as runs of names over consecutive codes,
 * and compared with the real table row by row. Further tests check how often names and codes
 * repeat and what form a row may have. The conversions are then tried on chosen pairs, on repeats
 * and on texts without a row, compared with a plain pass over the table, and finally chained in
 * both directions.
 */
#include "keys/key_names.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace qlm {
namespace {

// Owns its text, unlike the table's row type, because the codes here are made at run time and a
// view of a temporary string would dangle.
struct Row {
  std::string name;
  std::string code;
};

// Rebuilds the expected table from its description: runs of names that pair
// with consecutive keycodes, plus the few rows with codes of their own.
class ExpectedTable {
 public:
  void Add(std::string name, std::uint64_t code) {
    rows_.push_back({std::move(name), std::to_string(code)});
  }
  // Pairs the names with first_code, first_code + 1 and so on: ",", "-", "." and "/" from 44
  // become 44, 45, 46 and 47. A gap in the codes needs a new run.
  void AddRun(const std::vector<std::string>& names, std::uint64_t first_code) {
    for (const std::string& name : names) Add(name, first_code++);
  }
  const std::vector<Row>& rows() const { return rows_; }

 private:
  std::vector<Row> rows_;
};

// Both ends are included: prefix F from 1 to 12 gives F1 up to F12, twelve names. A first above
// last gives an empty list.
std::vector<std::string> Numbered(std::string_view prefix, int first,
                                  int last) {
  std::vector<std::string> names;
  for (int i = first; i <= last; ++i) {
    names.push_back(std::string(prefix) + std::to_string(i));
  }
  return names;
}

// The order of the calls is the order of the rows, so each call must stay in the place its rows
// have in the table, even where the codes go backwards.
std::vector<Row> BuildExpectedTable() {
  constexpr std::uint64_t kScancodeBase = 1073741824;  // hex 40000000
  ExpectedTable t;
  t.Add("Backpace", 8);
  t.Add("Tab", 9);
  t.Add("Enter", 13);
  t.Add("Esc", 27);
  t.Add("Space", 32);
  t.Add("'", 39);
  t.Add("=", 43);
  t.AddRun({",", "-", ".", "/"}, 44);
  t.AddRun(Numbered("", 0, 9), 48);
  t.AddRun({":", ";", "<", "=", ">", "?", "At"}, 58);
  t.AddRun({"[", "\\", "]"}, 91);
  t.Add("Underscore", 95);
  t.Add("`", 96);
  for (char letter = 'A'; letter <= 'Z'; ++letter) {
    // The name is the capital letter but the code is that of the small one: A gives 65 - 65 + 97 =
    // 97, and Z gives 122.
    t.Add(std::string(1, letter), letter - 'A' + 'a');
  }
  t.Add("Delete", 127);
  // Hex 39 is 57, so this gives 1073741824 + 57 = 1073741881.
  t.Add("Caps Lock", kScancodeBase + 0x39);
  t.AddRun(Numbered("F", 1, 12), 1073741882);
  t.AddRun({"PrintScreen", "Scroll Lock", "Pause", "Insert", "Home", "Page Up"},
           1073741894);
  // Starts a new run because 1073741900 has no row; the run before it ends at 1073741899.
  t.AddRun({"End", "Page Down", "Right", "Left", "Down", "Up", "Num Lock",
            "NumPadDivide", "Num *", "Num -", "Num +", "NumPadEnter"},
           1073741901);
  t.AddRun(Numbered("Num ", 1, 9), 1073741913);
  t.AddRun({"Num 0", "Num Del"}, 1073741922);
  t.AddRun({"Application", "Power", "Num ="}, 1073741925);
  t.AddRun(Numbered("F", 13, 24), 1073741928);
  t.AddRun({"Execute", "Help", "Menu", "Select", "Stop", "Again", "Undo", "Cut",
            "Copy", "Paste", "Find", "Mute", "VolumeUp", "VolumeDown"},
           1073741940);
  t.AddRun({"Num ,", "NumPadEqualsAS400"}, 1073741957);
  t.AddRun({"AltErase", "Sysreq", "Cancel", "Clear", "Prior", "Return2",
            "Separator", "Out", "Oper", "ClearAgain", "CrSel", "ExSel"},
           1073741977);
  t.AddRun({"NumPad00",
            "NumPad000",
            "ThousandsSeparator",
            "DecimalSeparator",
            "CurrencyUnit",
            "CurrencySubUnit",
            "NumPadLeftParen",
            "NumPadRightParen",
            "NumPadLeftBrace",
            "NumPadRightBrace",
            "NumPadTab",
            "NumPadBackspace",
            "NumPadA",
            "NumPadB",
            "NumPadC",
            "NumPadD",
            "NumPadE",
            "NumPadF",
            "NumPadXor",
            "NumPadPower",
            "NumPadPercent",
            "NumPadLess",
            "NumPadGreater",
            "NumPadAmpersand",
            "NumPadDblAmpersand",
            "NumPadVerticalBar",
            "NumPadDblVerticalBar",
            "NumPadColon",
            "NumPadHash",
            "NumPadSpace",
            "NumPadAt",
            "NumPadExclam",
            "NumPadMemStore",
            "NumPadMemRecall",
            "NumPadMemClear",
            "NumPadMemAdd",
            "NumPadMemSubtract",
            "NumPadMemMultiply",
            "NumPadMemDivide",
            "NumPadPlusMinus",
            "NumPadClear",
            "NumPadClearEntry",
            "NumPadBinary",
            "NumPadOctal",
            "NumPadDecimal",
            "NumPadHexadecimal"},
           1073742000);
  t.AddRun({"LCtrl", "LShift", "LAlt"}, 1073742048);
  // These three go down from 1073742050 to 1073742048, which a run can't express. They must follow
  // LCtrl, LShift and LAlt, since the later row supplies the name for a shared code.
  t.Add("Alt", 1073742050);
  t.Add("Shift", 1073742049);
  t.Add("Ctrl", 1073742048);
  t.AddRun({"Right Ctrl", "Right Shift", "Right Alt"}, 1073742052);
  t.Add("LGui", 1073742051);
  t.AddRun({"RCtrl", "RShift", "RAlt"}, 1073742052);
  t.Add("RGui", 1073742055);
  t.AddRun({"Mode",          "AudioNext",      "AudioPrev",      "AudioStop",
            "AudioPlay",     "AudioMute",      "MediaSelect",    "Www",
            "Mail",          "Calculator",     "Computer",       "AcSearch",
            "AcHome",        "AcBack",         "AcForward",      "AcStop",
            "AcRefresh",     "AcBookmarks",    "BrightnessDown", "BrightnessUp",
            "DisplaySwitch", "KbdIllumToggle", "KbdIllumDown",   "KbdIllumUp",
            "Eject",         "Sleep"},
           1073742081);
  return t.rows();
}

TEST(KeyNameTableTest, MatchesTheDescribedRowsInOrder) {
  const std::vector<Row> expected = BuildExpectedTable();
  ASSERT_EQ(expected.size(), 231u);  // guards the reconstruction itself
  const std::span<const KeyNameRow> table = KeyNameTable();
  // Both sizes have to be settled before the loop, which indexes the two lists with the same i; a
  // failed ASSERT ends the test, where an EXPECT would go on.
  ASSERT_EQ(table.size(), 231u);
  for (std::size_t i = 0; i < table.size(); ++i) {
    SCOPED_TRACE("row " + std::to_string(i + 1));
    EXPECT_EQ(table[i].name, expected[i].name);
    EXPECT_EQ(table[i].code, expected[i].code);
  }
}

TEST(KeyNameTableTest, RepeatsOnlyTheEqualsNameAndTheModifierCodes) {
  std::map<std::string_view, int> name_count;
  std::map<std::string_view, int> code_count;
  for (const KeyNameRow& row : KeyNameTable()) {
    ++name_count[row.name];
    ++code_count[row.code];
  }
  std::set<std::string_view> repeated_names;
  std::set<std::string_view> repeated_codes;
  for (const auto& [name, count] : name_count) {
    if (count > 1) repeated_names.insert(name);
    EXPECT_LE(count, 2) << name;
  }
  for (const auto& [code, count] : code_count) {
    if (count > 1) repeated_codes.insert(code);
    EXPECT_LE(count, 2) << code;
  }
  // Compared as whole sets, so a repeat that disappears fails the test just as a new one does.
  EXPECT_EQ(repeated_names, (std::set<std::string_view>{"="}));
  EXPECT_EQ(repeated_codes, (std::set<std::string_view>{
                                "1073742048", "1073742049", "1073742050",
                                "1073742052", "1073742053", "1073742054"}));
}

TEST(KeyNameTableTest, EveryRowIsWellFormed) {
  for (const KeyNameRow& row : KeyNameTable()) {
    SCOPED_TRACE(std::string(row.name) + " / " + std::string(row.code));
    EXPECT_GE(row.name.size(), 1u);
    EXPECT_LE(row.name.size(), 20u);
    // Must be an ASSERT: calling front() below on an empty view is undefined.
    ASSERT_GE(row.code.size(), 1u);
    EXPECT_LE(row.code.size(), 10u);
    // Lookups compare text, so a row padded to 013 would never be found by the plain 13.
    EXPECT_NE(row.code.front(), '0');
    EXPECT_EQ(row.code.find_first_not_of("0123456789"), std::string::npos);
  }
}

struct Pair {
  std::string_view name;
  std::string_view code;
};

// Pairs that convert both ways with one row each.
constexpr Pair kOneRowPairs[] = {
    {"Left", "1073741904"},
    {"Enter", "13"},
    {"Esc", "27"},
    {"Space", "32"},
    {"A", "97"},
    {"Z", "122"},
    {"Num 5", "1073741917"},
    {"Delete", "127"},
    {"Num Del", "1073741923"},
    {"Page Up", "1073741899"},
    {"Backpace", "8"},
    {":", "58"},
    {"NumPadMemSubtract", "1073742036"},
    {"LGui", "1073742051"},
    {"RGui", "1073742055"},
    {"PrintScreen", "1073741894"},
    {"Caps Lock", "1073741881"},
    {"Scroll Lock", "1073741895"},
    {"Sysreq", "1073741978"},
    {"Www", "1073742088"},
    {"At", "64"},
    {"Underscore", "95"},
    {"\\", "92"},
    {"`", "96"},
    {"Sleep", "1073742106"},
};

TEST(KeyNameLookupTest, SingleRowPairsConvertBothWays) {
  for (const Pair& pair : kOneRowPairs) {
    SCOPED_TRACE(std::string(pair.name));
    EXPECT_EQ(KeyNameToCode(pair.name), pair.code);
    EXPECT_EQ(KeyCodeToName(pair.code), pair.name);
  }
}

TEST(KeyNameLookupTest, DigitTextsMeanDifferentKeysAsNameAndAsCode) {
  EXPECT_EQ(KeyNameToCode("8"), "56");
  EXPECT_EQ(KeyCodeToName("8"), "Backpace");
  EXPECT_EQ(KeyCodeToName("56"), "8");
  EXPECT_EQ(KeyNameToCode("9"), "57");
  EXPECT_EQ(KeyCodeToName("9"), "Tab");
}

// Where an input matches two rows, the later row gives the answer.
TEST(KeyNameLookupTest, LaterRowWinsOnRepeats) {
  struct Case {
    std::string_view input;
    std::string_view expected;
  };
  const Case name_cases[] = {
      {"=", "61"},
      {"LCtrl", "1073742048"},
      {"Ctrl", "1073742048"},
      {"LShift", "1073742049"},
      {"Shift", "1073742049"},
      {"LAlt", "1073742050"},
      {"Alt", "1073742050"},
      {"Right Ctrl", "1073742052"},
      {"RCtrl", "1073742052"},
      {"Right Shift", "1073742053"},
      {"RShift", "1073742053"},
      {"Right Alt", "1073742054"},
      {"RAlt", "1073742054"},
  };
  for (const Case& c : name_cases) {
    SCOPED_TRACE(std::string(c.input));
    EXPECT_EQ(KeyNameToCode(c.input), c.expected);
  }
  // The expected names are those of the later rows: 1073742052 belongs to Right Ctrl in row 198
  // and to RCtrl in row 202, so RCtrl is the answer. 43 and 61 have one row each and merely share
  // its name.
  const Case code_cases[] = {
      {"43", "="},
      {"61", "="},
      {"1073742048", "Ctrl"},
      {"1073742049", "Shift"},
      {"1073742050", "Alt"},
      {"1073742052", "RCtrl"},
      {"1073742053", "RShift"},
      {"1073742054", "RAlt"},
  };
  for (const Case& c : code_cases) {
    SCOPED_TRACE(std::string(c.input));
    EXPECT_EQ(KeyCodeToName(c.input), c.expected);
  }
}

TEST(KeyNameLookupTest, NamesWithoutARowGiveEmptyText) {
  using std::string_view_literals::operator""sv;
  // The sv suffix keeps the null in the text, making five bytes that must differ from the four of
  // Left; built from the bare literal, the view would end before the null and match. Others differ
  // from a row in case or spacing, and 61 is a code, not a name.
  const std::string_view names[] = {
      "",          "left",         "LEFT",     " Left",  "Left ",
      "Backspace", "Print Screen", "CapsLock", "SysReq", "a",
      "num 5",     "Num5",         "Left\0"sv, "61",     "=="};
  for (std::string_view name : names) {
    SCOPED_TRACE("[" + std::string(name) + "]");
    EXPECT_EQ(KeyNameToCode(name), "");
  }
}

TEST(KeyNameLookupTest, CodesWithoutARowGiveEmptyText) {
  using std::string_view_literals::operator""sv;
  // Some of these are gaps between listed codes, such as 1073741900 and 1073741924, and 1073742107
  // lies just past the highest one. The spellings of 13 with a zero, a sign, a space or a null
  // could be accepted by a number parser, so they pin down the exact text comparison.
  const std::string_view codes[] = {
      "",           "33",     "34",         "38",         "40",
      "42",         "94",     "1073741900", "1073741924", "1073742107",
      "1073742046", "013",    "+13",        " 13",        "13 ",
      "0x0D",       "13\0"sv, "Enter",      "0"};
  for (std::string_view code : codes) {
    SCOPED_TRACE("[" + std::string(code) + "]");
    EXPECT_EQ(KeyCodeToName(code), "");
  }
}

// The conversions must behave like one pass over the table in which every
// matching row overwrites the result. Checked for every name and every code.
std::string_view LastMatch(std::string_view input, bool by_name) {
  std::string_view result;
  for (const KeyNameRow& row : KeyNameTable()) {
    // No break on a match: the pass goes on so that a later row replaces the result. For "=" it
    // holds 43 after row 7 and 61 after row 25.
    if ((by_name ? row.name : row.code) == input) {
      result = by_name ? row.code : row.name;
    }
  }
  return result;
}

TEST(KeyNameLookupTest, EveryRowAgreesWithAFullPassOverTheTable) {
  for (const KeyNameRow& row : KeyNameTable()) {
    SCOPED_TRACE(std::string(row.name) + " / " + std::string(row.code));
    EXPECT_EQ(KeyNameToCode(row.name), LastMatch(row.name, true));
    EXPECT_EQ(KeyCodeToName(row.code), LastMatch(row.code, false));
  }
}

TEST(KeyNameRoundTripTest, NameToCodeToNameKeepsAllButSixModifierNames) {
  // Only names whose code has a later row come back different. LCtrl gives 1073742048, which gives
  // Ctrl; Ctrl itself comes back unchanged. Both "=" rows are kept too, going through 61 back to
  // "=".
  const std::map<std::string_view, std::string_view> changed = {
      {"LCtrl", "Ctrl"},       {"LShift", "Shift"},       {"LAlt", "Alt"},
      {"Right Ctrl", "RCtrl"}, {"Right Shift", "RShift"}, {"Right Alt", "RAlt"},
  };
  int kept = 0;
  for (const KeyNameRow& row : KeyNameTable()) {
    SCOPED_TRACE(std::string(row.name));
    const std::string back = KeyCodeToName(KeyNameToCode(row.name));
    const auto it = changed.find(row.name);
    if (it == changed.end()) {
      EXPECT_EQ(back, row.name);
      ++kept;
    } else {
      EXPECT_EQ(back, it->second);
    }
  }
  // Each of the six changed names has exactly one row.
  EXPECT_EQ(kept, 231 - 6);
}

TEST(KeyNameRoundTripTest, CodeToNameToCodeKeepsAllButFortyThree) {
  for (const KeyNameRow& row : KeyNameTable()) {
    SCOPED_TRACE(std::string(row.code));
    const std::string back = KeyNameToCode(KeyCodeToName(row.code));
    // 43 leads to "=", whose code is 61, so it can't return. The shared modifier codes do:
    // 1073742050 gives Alt, and Alt gives 1073742050.
    EXPECT_EQ(back, row.code == "43" ? "61" : row.code);
  }
  // Empty means no match in both functions, so a failed first step stays empty through the second.
  EXPECT_EQ(KeyNameToCode(KeyCodeToName("")), "");
}

}  // namespace
}  // namespace qlm
