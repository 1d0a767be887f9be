// What a screen reader is told of the window's controls, free of any
// toolkit: a capture button reads as its column, its action and the binding
// it holds now ("Keyboard, Left: A"), with the actions that share that
// binding; the two lists read as what they choose, the headings without the
// rules drawn around them. A front end hands these texts to its platform's
// accessibility interface whenever what they describe changes.
#ifndef QLM_LAUNCHER_ACCESSIBLE_NAMES_H_
#define QLM_LAUNCHER_ACCESSIBLE_NAMES_H_

#include <span>
#include <string>
#include <string_view>

#include "launcher/launcher_view.h"
#include "launcher/window_layout.h"

namespace qlm {

// The note on a binding that other slots hold too, with their actions
// joined as a sentence does: "also bound to Select", "also bound to Left,
// Select and Cancel"; empty when `shared_with` is.
std::string SharedNote(std::span<const int> shared_with);

// The pop-up hint of a shared binding's label, "Also bound to Select";
// empty when `shared_with` is.
std::string SharedHint(std::span<const int> shared_with);

// The accessible name of the capture button of `capture`:
// "<column>, <action>: <binding>", where the binding is the key name, or
// "button <number>" for the controller, "none" when nothing is bound (an
// empty text or the design text "..."), and the button's caption instead
// while a capture is pending (`caption` differs from the action's caption).
// A binding other slots share ends in ", also bound to <actions>".
std::string CaptureButtonName(CaptureSlot capture, std::string_view caption,
                              std::string_view binding,
                              std::span<const int> shared_with);

// The accessible name of a window-wide control: the lists read as
// "Video mode" and "Language", the headings as their words without the
// underscores drawn around them, every other control as its caption.
std::string AccessibleNameOf(Control control);

}  // namespace qlm

#endif  // QLM_LAUNCHER_ACCESSIBLE_NAMES_H_
