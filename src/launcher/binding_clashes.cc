/*
 * Finds equal binding texts by comparing the slots pairwise; the yes-or-no answers are derived
 * from the lists, so both follow one rule for what counts as shared.
 */
#include "launcher/binding_clashes.h"

namespace qlm {

std::array<bool, kSlotCount> ClashingSlots(
    const std::array<std::string, kSlotCount>& bindings) {
  const std::array<std::vector<int>, kSlotCount> sharing =
      SharingSlots(bindings);
  std::array<bool, kSlotCount> clashing{};
  for (int slot = 0; slot < kSlotCount; ++slot) {
    clashing[slot] = !sharing[slot].empty();
  }
  return clashing;
}

std::array<std::vector<int>, kSlotCount> SharingSlots(
    const std::array<std::string, kSlotCount>& bindings) {
  std::array<std::vector<int>, kSlotCount> sharing;
  for (int a = 0; a < kSlotCount; ++a) {
    // Testing only `a` is enough: a bound text never equals an unbound one.
    if (bindings[a].empty() || bindings[a] == "...") continue;
    // Walking `b` upwards is what keeps each list ascending.
    for (int b = 0; b < kSlotCount; ++b) {
      if (b != a && bindings[a] == bindings[b]) sharing[a].push_back(b);
    }
  }
  return sharing;
}

}  // namespace qlm
