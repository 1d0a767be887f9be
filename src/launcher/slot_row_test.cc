#include "launcher/slot_row.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace qlm {
namespace {

// Each control of the layout's row reaches its own member, and the
// members a front end names are the ones the layout means.
TEST(SlotRowTest, IndexesEachMemberByItsSlotControl) {
  SlotRow<std::string> row;
  row.keyboard_button = "keyboard button";
  row.key_name = "key name";
  row.keycode = "keycode";
  row.button_prefix = "button prefix";
  row.button_number = "button number";
  row.controller_button = "controller button";
  const struct {
    SlotControl control;
    const char* member;
  } cases[] = {
      {SlotControl::kKeyboardButton, "keyboard button"},
      {SlotControl::kKeyName, "key name"},
      {SlotControl::kKeycode, "keycode"},
      {SlotControl::kButtonPrefix, "button prefix"},
      {SlotControl::kButtonNumber, "button number"},
      {SlotControl::kControllerButton, "controller button"},
  };
  std::set<SlotControl> seen;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.member);
    EXPECT_EQ(row[c.control], c.member);
    EXPECT_EQ(static_cast<const SlotRow<std::string>&>(row)[c.control],
              c.member);
    seen.insert(c.control);
  }
  // Every control of the layout's row is among the cases.
  for (const SlotControlPlace& place : kSlotRowControls) {
    EXPECT_TRUE(seen.contains(place.control));
  }
  row[SlotControl::kKeycode] = "written";
  EXPECT_EQ(row.keycode, "written");
}

TEST(SlotRowTest, NamesEachColumnsCaptureButtonAndBindingLabel) {
  SlotRows<int> rows{};
  rows[3] = {1, 2, 3, 4, 5, 6};
  EXPECT_EQ(rows[3].capture_button(BindingColumn::kKeyboard), 1);
  EXPECT_EQ(rows[3].binding_label(BindingColumn::kKeyboard), 2);
  EXPECT_EQ(rows[3].binding_label(BindingColumn::kController), 5);
  EXPECT_EQ(rows[3].capture_button(BindingColumn::kController), 6);
  EXPECT_EQ(rows.size(), static_cast<std::size_t>(kSlotCount));
}

// A toolkit whose buttons and labels differ in type reaches them by column.
TEST(SlotRowTest, GivesEachColumnsButtonAndLabelWhereTheirTypesDiffer) {
  SlotRow<int, std::string> row{1, "key", "32", "Button", "7", 2};
  EXPECT_EQ(row.capture_button(BindingColumn::kKeyboard), 1);
  EXPECT_EQ(row.capture_button(BindingColumn::kController), 2);
  EXPECT_EQ(row.binding_label(BindingColumn::kKeyboard), "key");
  EXPECT_EQ(row.binding_label(BindingColumn::kController), "7");
  row.binding_label(BindingColumn::kController) = "9";
  EXPECT_EQ(row.button_number, "9");
  const SlotRow<int, std::string>& same = row;
  EXPECT_EQ(same.capture_button(BindingColumn::kController), 2);
  EXPECT_EQ(same.binding_label(BindingColumn::kKeyboard), "key");
}

}  // namespace
}  // namespace qlm
