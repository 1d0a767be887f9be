// Which binding slots share their binding with another slot, so that the
// window can show both: a player rarely means two actions on one key.
#ifndef QLM_LAUNCHER_BINDING_CLASHES_H_
#define QLM_LAUNCHER_BINDING_CLASHES_H_

#include <array>
#include <string>
#include <vector>

#include "settings/binding_slots.h"

namespace qlm {

// For each slot, whether another slot holds the same binding. An empty
// binding and the design text "..." bind nothing, so they never clash.
std::array<bool, kSlotCount> ClashingSlots(
    const std::array<std::string, kSlotCount>& bindings);

// For each slot, the other slots (0-based, ascending) that hold the same
// binding; empty for a slot that shares nothing.
std::array<std::vector<int>, kSlotCount> SharingSlots(
    const std::array<std::string, kSlotCount>& bindings);

}  // namespace qlm

#endif  // QLM_LAUNCHER_BINDING_CLASHES_H_
