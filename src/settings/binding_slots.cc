#include "settings/binding_slots.h"

namespace qlm {

// Slot 6 starts as Backspace ("8") in the window but resets to Space ("32");
// the other design keycodes equal the defaults.
const std::array<BindingSlot, kSlotCount> kBindingSlots = {{
    {"Left", "Left", "", "1073741904", "1073741904", "13"},
    {"Right", "Right", "", "1073741903", "1073741903", "14"},
    {"Up", "Up", "", "1073741906", "1073741906", "11"},
    {"Down", "Down", "", "1073741905", "1073741905", "12"},
    {"Select", "Select", "", "13", "13", "0"},
    {"Cancel", "Cancel", "", "8", "32", "1"},
    {"Menu", "Menu", "Menu - Skip character (battles)", "9", "9", "3"},
    {"Chat", "Change", "Change main character - Enable auto battle", "99", "99",
     "2"},
    {"Zoom", "Prev page", "Prev page - Change targeted party", "122", "122",
     "9"},
    {"Map", "Map", "Map - Run away - Next page", "109", "109", "10"},
    {"Pause", "Pause", "", "27", "27", "6"},
}};

}  // namespace qlm
