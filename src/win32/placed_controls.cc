#include "win32/placed_controls.h"

#include <commctrl.h>

#include <algorithm>
#include <cstdint>
#include <string>

#include "win32/dpi_scale.h"

namespace qlm {
namespace {

// The height of a drop-down list's open list, at 96 DPI.
constexpr int kOpenListHeight = 240;
// The room a push button's frame and a check box's mark take beside the
// caption, at 96 DPI.
constexpr int kButtonPadding = 8;
constexpr int kCheckBoxPadding = 20;

constexpr COLORREF ColourRef(std::uint32_t rgb) {
  return RGB((rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF);
}

std::wstring WindowText(HWND window) {
  const int length = GetWindowTextLengthW(window);
  std::wstring text(static_cast<std::size_t>(length) + 1, L'\0');
  const int copied = GetWindowTextW(window, text.data(), length + 1);
  text.resize(static_cast<std::size_t>(std::max(copied, 0)));
  return text;
}

// The window procedure of the system's labels, which the binding labels'
// own procedure hands every message to.
WNDPROC label_proc = nullptr;

}  // namespace

PlacedControls::PlacedControls(HWND parent, int dpi)
    : parent_(parent), fonts_(dpi) {}

HWND PlacedControls::Add(const wchar_t* window_class, std::wstring_view text,
                         DWORD style, int id, const Box& box, Look look,
                         int max_width) {
  if (look != Look::kHidden) style |= WS_VISIBLE;
  const COLORREF colour =
      ColourRef(look == Look::kHeading ? kHeadingColour : kBindingColour);
  PlacedControl placed{nullptr, box, look, max_width, colour, {}};
  HFONT font = FontOf(placed, text);
  placed.rect = RectOf(placed, text, font);
  const RECT& rect = placed.rect;
  // A drop-down list's window spans its open list too.
  const int open_list =
      look == Look::kList ? Scaled(kOpenListHeight, dpi()) : 0;
  const std::wstring terminated(text);
  placed.window = CreateWindowExW(
      0, window_class, terminated.c_str(), WS_CHILD | style, rect.left,
      rect.top, rect.right - rect.left, rect.bottom - rect.top + open_list,
      parent_, reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)),
      GetModuleHandleW(nullptr), nullptr);
  SendMessageW(placed.window, WM_SETFONT, reinterpret_cast<WPARAM>(font),
               FALSE);
  if (look == Look::kList) FitListField(placed);
  placed_.push_back(placed);
  return placed.window;
}

PlacedControl* PlacedControls::FindPlaced(HWND window) {
  for (PlacedControl& placed : placed_) {
    if (placed.window == window) return &placed;
  }
  return nullptr;
}

const PlacedControl* PlacedControls::Find(HWND window) const {
  return const_cast<PlacedControls*>(this)->FindPlaced(window);
}

HFONT PlacedControls::FontOf(const PlacedControl& placed,
                             std::wstring_view text) {
  switch (placed.look) {
    case Look::kHeading:
    case Look::kValue:
      return fonts_.LabelFont();
    case Look::kButton:
    case Look::kCheckBox: {
      // A substitute for the classic font may be wider than the one the
      // control widths were made for.
      const int padding =
          placed.look == Look::kCheckBox ? kCheckBoxPadding : kButtonPadding;
      return fonts_.CaptionFont(text, Scaled(placed.box.w - padding, dpi()));
    }
    case Look::kList:
    case Look::kHidden:
      break;
  }
  return fonts_.WindowFont();
}

// A control's place at the window's DPI, in its client area. A label is as
// wide as its text, up to its room; a hidden one, never drawn, keeps its
// box.
RECT PlacedControls::RectOf(const PlacedControl& placed, std::wstring_view text,
                            HFONT font) {
  const Box& box = placed.box;
  const int dpi = this->dpi();
  const int left = Scaled(box.x, dpi);
  const int top = Scaled(box.y, dpi);
  RECT rect{left, top, Scaled(box.x + box.w, dpi), Scaled(box.y + box.h, dpi)};
  if (IsLabel(placed.look)) {
    rect.right =
        left + std::min<int>(fonts_.TextExtent(font, text).cx,
                             Scaled(box.x + placed.max_width, dpi) - left);
  }
  return rect;
}

// The window of a drop-down list spans its open list too; its closed
// height follows the height of its selection field, which is fitted to the
// list's box.
void PlacedControls::PlaceList(const PlacedControl& placed) {
  const RECT& rect = placed.rect;
  SetWindowPos(placed.window, nullptr, rect.left, rect.top,
               rect.right - rect.left,
               rect.bottom - rect.top + Scaled(kOpenListHeight, dpi()),
               SWP_NOZORDER | SWP_NOACTIVATE);
  FitListField(placed);
}

void PlacedControls::FitListField(const PlacedControl& placed) {
  const int height = placed.rect.bottom - placed.rect.top;
  RECT closed{};
  GetWindowRect(placed.window, &closed);
  const LRESULT field =
      SendMessageW(placed.window, CB_GETITEMHEIGHT, static_cast<WPARAM>(-1), 0);
  const int excess = (closed.bottom - closed.top) - height;
  if (field != CB_ERR && excess != 0 && field - excess > 0) {
    SendMessageW(placed.window, CB_SETITEMHEIGHT, static_cast<WPARAM>(-1),
                 field - excess);
  }
}

// Places a label as wide as its new text; only when that changes its size
// is it moved.
void PlacedControls::FitLabel(PlacedControl& placed, std::wstring_view text) {
  if (placed.look == Look::kHidden) return;
  HFONT font =
      reinterpret_cast<HFONT>(SendMessageW(placed.window, WM_GETFONT, 0, 0));
  const RECT rect = RectOf(placed, text, font);
  if (!EqualRect(&rect, &placed.rect)) {
    placed.rect = rect;
    SetWindowPos(placed.window, nullptr, rect.left, rect.top,
                 rect.right - rect.left, rect.bottom - rect.top,
                 SWP_NOZORDER | SWP_NOACTIVATE);
  }
  InvalidateRect(placed.window, nullptr, TRUE);
}

void PlacedControls::SetLabelText(HWND label, std::wstring_view text) {
  const std::wstring terminated(text);
  SetWindowTextW(label, terminated.c_str());
  if (PlacedControl* placed = FindPlaced(label)) FitLabel(*placed, text);
}

void PlacedControls::SetCaption(HWND button, std::wstring_view caption) {
  const std::wstring terminated(caption);
  SetWindowTextW(button, terminated.c_str());
  const PlacedControl* placed = FindPlaced(button);
  HFONT font =
      placed != nullptr ? FontOf(*placed, caption) : fonts_.WindowFont();
  SendMessageW(button, WM_SETFONT, reinterpret_cast<WPARAM>(font), TRUE);
}

WindowFonts PlacedControls::SetDpi(int dpi) {
  WindowFonts old_fonts = std::exchange(fonts_, WindowFonts(dpi));
  for (PlacedControl& placed : placed_) {
    const std::wstring text = WindowText(placed.window);
    HFONT font = FontOf(placed, text);
    SendMessageW(placed.window, WM_SETFONT, reinterpret_cast<WPARAM>(font),
                 FALSE);
    placed.rect = RectOf(placed, text, font);
    if (placed.look == Look::kList) {
      PlaceList(placed);
      continue;
    }
    const RECT& rect = placed.rect;
    SetWindowPos(placed.window, nullptr, rect.left, rect.top,
                 rect.right - rect.left, rect.bottom - rect.top,
                 SWP_NOZORDER | SWP_NOACTIVATE);
    if (IsLabel(placed.look)) InvalidateRect(placed.window, nullptr, TRUE);
  }
  return old_fonts;
}

// The label's window keeps the controls it is one of, for the line's colour
// and whether to draw it.
void PlacedControls::UnderlineWhenShared(HWND label) {
  if (label == nullptr) return;
  SetWindowLongPtrW(label, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
  const auto previous = reinterpret_cast<WNDPROC>(SetWindowLongPtrW(
      label, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(BindingLabelProc)));
  if (label_proc == nullptr) label_proc = previous;
}

void PlacedControls::ShowShared(HWND label, bool shared) {
  PlacedControl* placed = FindPlaced(label);
  if (placed == nullptr) return;
  const COLORREF colour =
      ColourRef(shared ? kSharedBindingColour : kBindingColour);
  if (placed->colour == colour && placed->underlined == shared) return;
  placed->colour = colour;
  // Underlined besides its colour, for players who cannot tell the two
  // colours apart.
  placed->underlined = shared;
  InvalidateRect(placed->window, nullptr, TRUE);
}

LRESULT CALLBACK PlacedControls::BindingLabelProc(HWND label, UINT message,
                                                  WPARAM wparam,
                                                  LPARAM lparam) {
  const LRESULT result =
      CallWindowProcW(label_proc, label, message, wparam, lparam);
  if (message == WM_PAINT) {
    auto* self = reinterpret_cast<PlacedControls*>(
        GetWindowLongPtrW(label, GWLP_USERDATA));
    if (self != nullptr) self->Underline(label);
  }
  return result;
}

// A line as wide as the label (which is as wide as its text) along its
// bottom, below the text's baseline.
void PlacedControls::Underline(HWND label) {
  const PlacedControl* placed = Find(label);
  if (placed == nullptr || !placed->underlined) return;
  RECT line;
  GetClientRect(label, &line);
  line.top = std::max<LONG>(line.top, line.bottom - Scaled(2, dpi()));
  HDC dc = GetDC(label);
  HBRUSH brush = CreateSolidBrush(placed->colour);
  FillRect(dc, &line, brush);
  DeleteObject(brush);
  ReleaseDC(label, dc);
}

}  // namespace qlm
