// The launcher window's child controls, each with its place in the layout
// at 96 DPI, made and kept at the window's DPI: its font, its rectangle, and
// for a label its colour. A label (a heading or a value) is as wide as its
// text, up to the room the layout gives it; a push button's or check box's
// caption takes the largest font size up to the window font's at which it
// fits. A binding label draws a line under its text while its binding is
// shared, besides its colour.
#ifndef QLM_WIN32_PLACED_CONTROLS_H_
#define QLM_WIN32_PLACED_CONTROLS_H_

#include <windows.h>

#include <string_view>
#include <vector>

#include "launcher/window_layout.h"
#include "win32/window_fonts.h"

namespace qlm {

// What a child control is drawn as, which decides its font and colours.
enum class Look { kButton, kList, kCheckBox, kHeading, kValue, kHidden };

// A child control as placed. A label's width follows its text, up to
// `max_width` (at 96 DPI, from the box's left edge).
struct PlacedControl {
  HWND window;
  Box box;
  Look look;
  int max_width;
  COLORREF colour;  // a label's text
  RECT rect;        // at the window's DPI, in its client area
  bool underlined = false;
};

// Whether a control of `look` is a label drawn over the window's picture.
constexpr bool IsLabel(Look look) {
  return look == Look::kHeading || look == Look::kValue;
}

class PlacedControls {
 public:
  // The controls of `parent`, laid out at `dpi`. The object must outlive
  // the binding labels it subclasses.
  PlacedControls(HWND parent, int dpi);
  PlacedControls(const PlacedControls&) = delete;
  PlacedControls& operator=(const PlacedControls&) = delete;

  int dpi() const { return fonts_.dpi(); }
  WindowFonts& fonts() { return fonts_; }

  // Makes a child of class `window_class` at `box`, with its look's font,
  // visible unless hidden; returns it (null where the system refused).
  HWND Add(const wchar_t* window_class, std::wstring_view text, DWORD style,
           int id, const Box& box, Look look, int max_width = 0);
  // The placed control `window`; null for another window.
  const PlacedControl* Find(HWND window) const;

  // Gives `label` its text and a width that fits it.
  void SetLabelText(HWND label, std::wstring_view text);
  // Gives `button` its caption, in the font that fits it, and redraws it.
  void SetCaption(HWND button, std::wstring_view caption);
  // Makes `label`, a binding label, draw a line under its text while
  // ShowShared() tells it its binding is shared.
  void UnderlineWhenShared(HWND label);
  // Shows the binding of `label` as shared with other slots (the shared
  // binding colour, and underlined where it draws the line) or not (the
  // binding colour).
  void ShowShared(HWND label, bool shared);

  // Lays every control out again at `dpi`, with fonts for it. Returns the
  // fonts of the DPI before, which the caller keeps until no window it
  // gave one of them uses it any more.
  [[nodiscard]] WindowFonts SetDpi(int dpi);

 private:
  PlacedControl* FindPlaced(HWND window);
  HFONT FontOf(const PlacedControl& placed, std::wstring_view text);
  RECT RectOf(const PlacedControl& placed, std::wstring_view text, HFONT font);
  void PlaceList(const PlacedControl& placed);
  void FitListField(const PlacedControl& placed);
  void FitLabel(PlacedControl& placed, std::wstring_view text);
  static LRESULT CALLBACK BindingLabelProc(HWND label, UINT message,
                                           WPARAM wparam, LPARAM lparam);
  void Underline(HWND label);

  HWND parent_;
  WindowFonts fonts_;
  std::vector<PlacedControl> placed_;
};

}  // namespace qlm

#endif  // QLM_WIN32_PLACED_CONTROLS_H_
