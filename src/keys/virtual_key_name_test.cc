#include "keys/virtual_key_name.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "keys/key_names.h"

namespace qlm {
namespace {

struct Named {
  std::uint32_t code;
  std::string name;
};

// The keys capture has to name under the US English layout, with the names
// the key name table expects.
std::vector<Named> ExpectedUsEnglishNames() {
  std::vector<Named> keys;
  for (std::uint32_t i = 0; i <= 9; ++i) {
    keys.push_back({48 + i, std::to_string(i)});
    keys.push_back({96 + i, "Num " + std::to_string(i)});
  }
  for (std::uint32_t i = 0; i < 26; ++i) {
    keys.push_back({65 + i, std::string(1, static_cast<char>('A' + i))});
  }
  for (std::uint32_t i = 1; i <= 12; ++i) {
    keys.push_back({111 + i, "F" + std::to_string(i)});
  }
  const std::vector<Named> single = {
      {186, ";"},        {187, "="},           {188, ","},
      {189, "-"},        {190, "."},           {191, "/"},
      {192, "`"},        {219, "["},           {220, "\\"},
      {221, "]"},        {222, "'"},           {8, "Backspace"},
      {9, "Tab"},        {13, "Enter"},        {16, "Shift"},
      {160, "Shift"},    {161, "Right Shift"}, {17, "Ctrl"},
      {162, "Ctrl"},     {163, "Ctrl"},        {18, "Alt"},
      {164, "Alt"},      {165, "Alt"},         {19, "Pause"},
      {20, "Caps Lock"}, {27, "Esc"},          {32, "Space"},
      {33, "Page Up"},   {34, "Page Down"},    {35, "End"},
      {36, "Home"},      {37, "Left"},         {38, "Up"},
      {39, "Right"},     {40, "Down"},         {45, "Insert"},
      {46, "Delete"},    {106, "Num *"},       {107, "Num +"},
      {109, "Num -"},    {110, "Num Del"},     {111, "/"},
      {144, "Num Lock"}, {145, "Scroll Lock"},
  };
  keys.insert(keys.end(), single.begin(), single.end());
  return keys;
}

TEST(VirtualKeyNameTest, NamesTheUsEnglishKeys) {
  for (const Named& key : ExpectedUsEnglishNames()) {
    SCOPED_TRACE("code " + std::to_string(key.code));
    EXPECT_EQ(VirtualKeyName(key.code), key.name);
  }
}

// Capture turns these names into keycodes through the key name table; only
// Backspace is named differently there and so leads to no keycode.
TEST(VirtualKeyNameTest, NamedKeysFindARowExceptBackspace) {
  for (const Named& key : ExpectedUsEnglishNames()) {
    SCOPED_TRACE(key.name);
    if (key.name == "Backspace") {
      EXPECT_EQ(KeyNameToCode(VirtualKeyName(key.code)), "");
    } else {
      EXPECT_NE(KeyNameToCode(VirtualKeyName(key.code)), "");
    }
  }
  EXPECT_EQ(KeyNameToCode(VirtualKeyName(65)), "97");
  EXPECT_EQ(KeyNameToCode(VirtualKeyName(37)), "1073741904");
  EXPECT_EQ(KeyNameToCode(VirtualKeyName(100)), "1073741916");
  EXPECT_EQ(KeyNameToCode(VirtualKeyName(161)), "1073742053");
}

// Keys that share a scan code on the keyboard but not a name.
TEST(VirtualKeyNameTest, ExtendedKeysAreToldApartFromTheKeypad) {
  EXPECT_EQ(VirtualKeyName(37), "Left");
  EXPECT_EQ(VirtualKeyName(100), "Num 4");
  EXPECT_EQ(VirtualKeyName(33), "Page Up");
  EXPECT_EQ(VirtualKeyName(105), "Num 9");
  EXPECT_EQ(VirtualKeyName(46), "Delete");
  EXPECT_EQ(VirtualKeyName(110), "Num Del");
}

TEST(VirtualKeyNameTest, OtherKeysGetTheirUsEnglishNames) {
  std::vector<Named> keys = {
      {44, "Prnt Scrn"},
      {91, "Left Windows"},
      {92, "Right Windows"},
      {93, "Application"},
  };
  for (std::uint32_t i = 13; i <= 24; ++i) {
    keys.push_back({111 + i, "F" + std::to_string(i)});
  }
  for (const Named& key : keys) {
    SCOPED_TRACE("code " + std::to_string(key.code));
    EXPECT_EQ(VirtualKeyName(key.code), key.name);
  }
}

TEST(VirtualKeyNameTest, CodesWithoutAKeyGiveEmptyText) {
  // No key, the mouse buttons, codes no key is assigned to, Select, Print,
  // Execute and Help (absent from standard keyboards), and codes past the
  // last virtual key.
  const std::uint32_t codes[] = {0,  1,   2,   4,   5,   6,    7,          10,
                                 11, 14,  15,  58,  64,  41,   42,         43,
                                 47, 136, 143, 255, 256, 1000, 0xFFFFFFFFu};
  for (std::uint32_t code : codes) {
    SCOPED_TRACE("code " + std::to_string(code));
    EXPECT_EQ(VirtualKeyName(code), "");
  }
}

}  // namespace
}  // namespace qlm
