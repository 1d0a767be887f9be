// The launcher window's look, as data that every front end builds from: the
// client area, the fonts, the place and design text of each control, and the
// rows of the eleven binding slots. Sizes are pixels at 96 pixels per inch.
#ifndef QLM_LAUNCHER_WINDOW_LAYOUT_H_
#define QLM_LAUNCHER_WINDOW_LAYOUT_H_

#include <array>
#include <cstdint>
#include <functional>
#include <string_view>

namespace qlm {

inline constexpr int kClientWidth = 768;
inline constexpr int kClientHeight = 480;

// Character heights: the window's font (8 points) and the labels' bold font
// (12 points).
inline constexpr int kWindowFontPixels = 11;
inline constexpr int kLabelFontPixels = 16;

// Colours as 0xRRGGBB.
inline constexpr std::uint32_t kHeadingColour = 0xFFFFFF;
inline constexpr std::uint32_t kBindingColour = 0x00FF00;  // lime
// A binding that two slots share: amber, as readable on the dark picture as
// the lime and unlike it.
inline constexpr std::uint32_t kSharedBindingColour = 0xFFAA00;

struct Box {
  int x, y, w, h;
};

// The window-wide controls other than the picture, which covers the whole
// client area beneath everything.
enum class Control {
  kSave,
  kVideoModeList,
  kFullscreenBox,
  kPauseBox,
  kLanguageList,
  kResetKeyboard,
  kResetController,
  kAbout,
  kOpen,
  kVideoHeading,
  kLanguageHeading,
  kKeyboardHeading,
  kControllerHeading,
};

enum class ControlKind { kPushButton, kDropDownList, kCheckBox, kHeading };

struct ControlPlace {
  Control control;
  ControlKind kind;
  Box box;  // a heading's width is that of its design text
  std::string_view text;
};

// In keyboard focus order; the headings, which take no focus, last.
inline constexpr auto kWindowControls = std::to_array<ControlPlace>({
    {Control::kSave,
     ControlKind::kPushButton,
     {296, 440, 177, 25},
     "Save options"},
    {Control::kVideoModeList,
     ControlKind::kDropDownList,
     {8, 32, 185, 21},
     "800x600 @ 60Hz"},
    {Control::kFullscreenBox,
     ControlKind::kCheckBox,
     {208, 32, 169, 21},
     "Fullscreen"},
    {Control::kPauseBox,
     ControlKind::kCheckBox,
     {392, 32, 169, 21},
     "Pause game in background"},
    {Control::kLanguageList,
     ControlKind::kDropDownList,
     {576, 32, 185, 21},
     "English"},
    {Control::kResetKeyboard,
     ControlKind::kPushButton,
     {8, 440, 137, 25},
     "Reset keyboard to default"},
    {Control::kResetController,
     ControlKind::kPushButton,
     {624, 440, 137, 25},
     "Reset controller to default"},
    {Control::kAbout,
     ControlKind::kPushButton,
     {480, 440, 137, 25},
     "Help / About"},
    {Control::kOpen,
     ControlKind::kPushButton,
     {152, 440, 137, 25},
     "Open INI in notepad"},
    {Control::kVideoHeading,
     ControlKind::kHeading,
     {8, 5, 547, 20},
     "__ Video _______________________________________________"},
    {Control::kLanguageHeading,
     ControlKind::kHeading,
     {576, 5, 186, 20},
     " _______ Language __"},
    {Control::kKeyboardHeading,
     ControlKind::kHeading,
     {8, 61, 326, 20},
     "__ Keyboard ______________________"},
    {Control::kControllerHeading,
     ControlKind::kHeading,
     {432, 61, 329, 20},
     "______________________ Controller __"},
});

// The controls of each slot's row.
enum class SlotControl {
  kKeyboardButton,
  kKeyName,
  kKeycode,  // hidden: holds the keycode a save writes
  kButtonPrefix,
  kButtonNumber,
  kControllerButton,
};

struct SlotControlPlace {
  SlotControl control;
  Box box;                // y is the offset from the row's top
  std::string_view text;  // empty: the slot's own (caption, design keycode)
};

// Left to right; all keyboard buttons and holders come before the
// controller buttons in focus order.
inline constexpr auto kSlotRowControls = std::to_array<SlotControlPlace>({
    {SlotControl::kKeyboardButton, {8, 0, 137, 25}, ""},
    {SlotControl::kKeyName, {176, 5, 16, 20}, "..."},
    {SlotControl::kKeycode, {272, 0, 0, 17}, ""},
    {SlotControl::kButtonPrefix, {504, 5, 55, 20}, "Button"},
    {SlotControl::kButtonNumber, {568, 5, 16, 20}, "..."},
    {SlotControl::kControllerButton, {624, 0, 137, 25}, ""},
});

// The top of slot `slot`'s row (0-based).
constexpr int SlotRowTop(int slot) { return 88 + 32 * slot; }

// Calls `control` and `slot_control` for every control of the window in
// keyboard focus order, the order in which a front end creates them: the
// window-wide controls up to the language list, each row's keyboard side
// (button, key name, keycode holder, "Button" and button number), each row's
// controller button, then the other window-wide controls, the headings
// (which take no focus) last.
void ForEachControlInFocusOrder(
    const std::function<void(Control)>& control,
    const std::function<void(SlotControl, int slot)>& slot_control);

// The place of a window-wide control.
const ControlPlace& PlaceOf(Control control);
// The place of a slot control, in the row of `slot`.
Box PlaceOf(SlotControl control, int slot);
// The design text of a slot control in the row of `slot`.
std::string_view DesignTextOf(SlotControl control, int slot);

}  // namespace qlm

#endif  // QLM_LAUNCHER_WINDOW_LAYOUT_H_
