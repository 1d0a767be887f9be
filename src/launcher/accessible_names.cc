#include "launcher/accessible_names.h"

#include "settings/binding_slots.h"

namespace qlm {
namespace {

// A binding that holds nothing, as the window shows it before a load.
constexpr std::string_view kDesignBinding = "...";

// `text` without the underscores and blanks around its words.
std::string_view Trimmed(std::string_view text) {
  constexpr std::string_view kRule = "_ ";
  const std::size_t first = text.find_first_not_of(kRule);
  if (first == std::string_view::npos) return {};
  const std::size_t last = text.find_last_not_of(kRule);
  return text.substr(first, last - first + 1);
}

std::string_view ColumnName(BindingColumn column) {
  return column == BindingColumn::kKeyboard ? "Keyboard" : "Controller";
}

// The action names of `slots` (0-based), joined as a sentence does:
// "Select", "Select and Cancel", "Left, Select and Cancel".
std::string ActionList(std::span<const int> slots) {
  std::string list;
  for (std::size_t i = 0; i < slots.size(); ++i) {
    if (i > 0) list += i + 1 == slots.size() ? " and " : ", ";
    list += kBindingSlots[static_cast<std::size_t>(slots[i])].caption;
  }
  return list;
}

}  // namespace

std::string SharedNote(std::span<const int> shared_with) {
  if (shared_with.empty()) return {};
  return "also bound to " + ActionList(shared_with);
}

std::string SharedHint(std::span<const int> shared_with) {
  std::string hint = SharedNote(shared_with);
  if (!hint.empty()) hint.front() = 'A';
  return hint;
}

std::string CaptureButtonName(CaptureSlot capture, std::string_view caption,
                              std::string_view binding,
                              std::span<const int> shared_with) {
  const std::string_view action =
      kBindingSlots[static_cast<std::size_t>(capture.slot)].caption;
  std::string name(ColumnName(capture.column));
  name += ", ";
  name += action;
  name += ": ";
  if (caption != action) {
    name += caption;  // "Press any button", until the capture's tick
  } else if (binding.empty() || binding == kDesignBinding) {
    name += "none";
  } else {
    if (capture.column == BindingColumn::kController) name += "button ";
    name += binding;
  }
  if (!shared_with.empty()) name += ", " + SharedNote(shared_with);
  return name;
}

std::string AccessibleNameOf(Control control) {
  switch (control) {
    case Control::kVideoModeList:
      return "Video mode";
    case Control::kLanguageList:
      return "Language";
    default:
      break;
  }
  const ControlPlace& place = PlaceOf(control);
  if (place.kind == ControlKind::kHeading) {
    return std::string(Trimmed(place.text));
  }
  return std::string(place.text);
}

}  // namespace qlm
