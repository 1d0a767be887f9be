/*
 * Checks both views of shared bindings, the flags and the lists, on arrays whose first slots are
 * given and whose other slots are filled with distinct values. A match can therefore come only
 * from the values a test names.
 */
#include "launcher/binding_clashes.h"

#include <gtest/gtest.h>

namespace qlm {
namespace {

// At most kSlotCount values may be given, as the copy loop has no bound of its own. Slots after
// them get "u" and their index: after three values slot 3 holds "u3".
std::array<std::string, kSlotCount> Bindings(
    std::initializer_list<const char*> first) {
  std::array<std::string, kSlotCount> bindings;
  int slot = 0;
  for (const char* value : first) bindings[slot++] = value;
  // The rest hold values of their own, none shared.
  for (; slot < kSlotCount; ++slot) bindings[slot] = "u" + std::to_string(slot);
  return bindings;
}

TEST(ClashingSlotsTest, MarksEverySlotThatSharesItsBinding) {
  struct Case {
    const char* what;
    std::array<std::string, kSlotCount> bindings;
    std::array<bool, kSlotCount> clashing;
  };
  // The expected arrays list only their first flags; the rest are false, which fits the distinct
  // filler values. "97", "98", "97" thus marks slots 0 and 2 alone.
  const Case cases[] = {
      {"all different", Bindings({"97", "98", "99"}), {}},
      {"two alike", Bindings({"97", "98", "97"}), {true, false, true}},
      {"three alike",
       Bindings({"32", "32", "1", "32"}),
       {true, true, false, true}},
      {"two pairs", Bindings({"1", "2", "1", "2"}), {true, true, true, true}},
      {"codes compared as text", Bindings({"97", "097"}), {}},
      {"empty bindings bind nothing", Bindings({"", "", "5"}), {}},
      {"the design text binds nothing", Bindings({"...", "..."}), {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(ClashingSlots(c.bindings), c.clashing);
  }
}

TEST(SharingSlotsTest, NamesTheOtherSlotsOfEachSharedBinding) {
  // "32" stands in slots 0, 2 and 4 and "1" in 1 and 3, so each list must leave out its own slot
  // and keep ascending order.
  const auto sharing = SharingSlots(Bindings({"32", "1", "32", "1", "32"}));
  EXPECT_EQ(sharing[0], (std::vector<int>{2, 4}));
  EXPECT_EQ(sharing[1], (std::vector<int>{3}));
  EXPECT_EQ(sharing[2], (std::vector<int>{0, 4}));
  EXPECT_EQ(sharing[3], (std::vector<int>{1}));
  EXPECT_EQ(sharing[4], (std::vector<int>{0, 2}));
  for (int slot = 5; slot < kSlotCount; ++slot) {
    EXPECT_TRUE(sharing[slot].empty()) << slot;
  }
  // Nothing bound is shared with nothing.
  const auto unbound = SharingSlots(Bindings({"", "", "...", "..."}));
  for (const std::vector<int>& others : unbound) EXPECT_TRUE(others.empty());
}

}  // namespace
}  // namespace qlm
