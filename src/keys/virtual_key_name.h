// US-English names of Windows virtual-key codes, as the Windows key naming
// gives them ("Backspace", "Num 4", "Right Shift"); keyboard capture turns
// held keys into these codes and names them here.
#ifndef QLM_KEYS_VIRTUAL_KEY_NAME_H_
#define QLM_KEYS_VIRTUAL_KEY_NAME_H_

#include <cstdint>
#include <string>

namespace qlm {

// The name of the key with virtual-key code `code`, or the empty text for a
// code that names no key (mouse buttons, unassigned codes).
std::string VirtualKeyName(std::uint32_t code);

}  // namespace qlm

#endif  // QLM_KEYS_VIRTUAL_KEY_NAME_H_
