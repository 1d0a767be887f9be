#include "launcher/binding_clashes.h"

namespace qlm {

std::array<bool, kSlotCount> ClashingSlots(
    const std::array<std::string, kSlotCount>& bindings) {
  std::array<bool, kSlotCount> clashing{};
  for (int a = 0; a < kSlotCount; ++a) {
    if (bindings[a].empty() || bindings[a] == "...") continue;
    for (int b = a + 1; b < kSlotCount; ++b) {
      if (bindings[a] == bindings[b]) clashing[a] = clashing[b] = true;
    }
  }
  return clashing;
}

}  // namespace qlm
