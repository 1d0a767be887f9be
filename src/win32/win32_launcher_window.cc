#include "win32/win32_launcher_window.h"

#include <commctrl.h>

#include <algorithm>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "launcher/accessible_names.h"
#include "platform/win32/win32_wide_text.h"
#include "resources/embedded_resources.h"
#include "win32/background_picture.h"
#include "win32/control_annotation.h"
#include "win32/dpi_scale.h"
#include "win32/message_window.h"
#include "win32/window_class.h"

namespace qlm {
namespace {

constexpr wchar_t kWindowClass[] = L"QuillmoorLauncher";
constexpr DWORD kWindowStyle = WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN;
constexpr DWORD kWindowExStyle = 0;

// Control identifiers: the window-wide controls by Control, the slot
// controls by SlotControl and slot. None is IDOK or IDCANCEL, which the
// dialog manager sends for Enter and Escape.
constexpr int kControlIdBase = 100;
constexpr int kSlotIdBase = 200;
// Timer identifiers, one per capture slot.
constexpr UINT_PTR kTimerIdBase = 1;
// Posted once the window has been shown and painted: adds the hints.
constexpr UINT kAddHintsMessage = WM_APP + 1;

// The space a label leaves before the next column, at 96 DPI.
constexpr int kColumnGap = 8;
// The height of a drop-down list's open list, at 96 DPI.
constexpr int kOpenListHeight = 240;
// The smallest character height a caption shrinks to, at 96 DPI, and the
// room a push button's frame and a check box's mark take beside it.
constexpr int kSmallestCaptionPixels = 8;
constexpr int kButtonPadding = 8;
constexpr int kCheckBoxPadding = 20;

constexpr BindingColumn kColumns[] = {BindingColumn::kKeyboard,
                                      BindingColumn::kController};

constexpr COLORREF ColourRef(std::uint32_t rgb) {
  return RGB((rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF);
}

int ColumnIndex(BindingColumn column) {
  return column == BindingColumn::kKeyboard ? 0 : 1;
}

int SlotControlId(SlotControl control, int slot) {
  return kSlotIdBase + static_cast<int>(control) * kSlotCount + slot;
}

UINT_PTR TimerId(CaptureSlot capture) {
  return kTimerIdBase +
         static_cast<UINT_PTR>(ColumnIndex(capture.column) * kSlotCount +
                               capture.slot);
}

std::string TextOf(HWND window) {
  const int length = GetWindowTextLengthW(window);
  std::wstring text(static_cast<std::size_t>(length) + 1, L'\0');
  const int copied = GetWindowTextW(window, text.data(), length + 1);
  text.resize(static_cast<std::size_t>(std::max(copied, 0)));
  return Narrow(text);
}

// Sets a drop-down list's text, unselected: the list shows a selection only
// while the player edits it.
void SetListText(HWND list, std::string_view text) {
  SetWindowTextW(list, Widen(text).c_str());
  SendMessageW(list, CB_SETEDITSEL, 0, MAKELPARAM(-1, 0));
}

bool IsPushButton(HWND window) {
  wchar_t window_class[16] = {};
  GetClassNameW(window, window_class, 16);
  if (lstrcmpiW(window_class, L"Button") != 0) return false;
  const LONG_PTR type = GetWindowLongPtrW(window, GWL_STYLE) & BS_TYPEMASK;
  return type == BS_PUSHBUTTON || type == BS_DEFPUSHBUTTON;
}

// The window being built, until CreateWindowExW hands its handle over.
Win32LauncherWindow* window_being_built = nullptr;

// The window procedure of the system's labels, which the binding labels'
// own procedure hands every message to.
WNDPROC label_proc = nullptr;

}  // namespace

Win32LauncherWindow::Win32LauncherWindow(LauncherServices services,
                                         LauncherOptions options)
    : services_(services) {
  HINSTANCE instance = GetModuleHandleW(nullptr);
  RegisterWindowClass(instance, WindowProc, kWindowClass,
                      LoadIconW(instance, L"MAINICON"));

  window_being_built = this;
  CreateWindowExW(kWindowExStyle, kWindowClass, Widen(kWindowCaption).c_str(),
                  kWindowStyle, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT,
                  CW_USEDEFAULT, nullptr, nullptr, instance, nullptr);
  window_being_built = nullptr;
  if (window_ != nullptr) {
    // Every control is made at its place and with its font at the layout's
    // DPI: moving and resizing them after would cost as much again.
    frame_dpi_ = DpiOf(window_);
    const WindowPlacement place =
        Place(frame_dpi_, MonitorFromWindow(window_, MONITOR_DEFAULTTOPRIMARY));
    dpi_ = place.dpi;
    first_place_ = {place.x, place.y};
    font_face_ = WindowFontFace(dpi_);
    BuildControls();
    LoadIcons();
    picture_.SetDpi(window_, dpi_);
  }
  launcher_ = std::make_unique<Launcher>(*this, services_, std::move(options));
}

Win32LauncherWindow::~Win32LauncherWindow() {
  launcher_.reset();  // cancels the pending captures' timers
  CloseMessageWindows();
  if (annotating_) {
    for (const auto& [control, name] : accessible_names_) {
      ClearAnnotations(control);
    }
  }
  if (window_ != nullptr) DestroyWindow(window_);
  if (measure_dc_ != nullptr) DeleteDC(measure_dc_);
  for (const auto& [key, font] : fonts_) DeleteObject(font);
  if (icon_big_ != nullptr) DestroyIcon(icon_big_);
  if (icon_small_ != nullptr) DestroyIcon(icon_small_);
}

HWND Win32LauncherWindow::AddChild(const wchar_t* window_class,
                                   std::string_view text, DWORD style, int id,
                                   const Box& box, Look look, int max_width) {
  if (look != Look::kHidden) style |= WS_VISIBLE;
  const COLORREF colour =
      ColourRef(look == Look::kHeading ? kHeadingColour : kBindingColour);
  Placed placed{nullptr, box, look, max_width, colour, {}};
  const std::wstring wide_text = Widen(text);
  HFONT font = FontOf(placed, wide_text);
  placed.rect = RectOf(placed, wide_text, font);
  const RECT& rect = placed.rect;
  // A drop-down list's window spans its open list too.
  const int open_list = look == Look::kList ? Scaled(kOpenListHeight, dpi_) : 0;
  placed.window = CreateWindowExW(
      0, window_class, wide_text.c_str(), WS_CHILD | style, rect.left, rect.top,
      rect.right - rect.left, rect.bottom - rect.top + open_list, window_,
      reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)),
      GetModuleHandleW(nullptr), nullptr);
  SendMessageW(placed.window, WM_SETFONT, reinterpret_cast<WPARAM>(font),
               FALSE);
  if (look == Look::kList) FitListField(placed);
  placed_.push_back(placed);
  return placed.window;
}

HWND Win32LauncherWindow::AddControl(const ControlPlace& place) {
  const int id = kControlIdBase + static_cast<int>(place.control);
  switch (place.kind) {
    case ControlKind::kPushButton:
      return AddChild(L"BUTTON", place.text, WS_TABSTOP | BS_PUSHBUTTON, id,
                      place.box, Look::kButton);
    case ControlKind::kDropDownList: {
      // Typed text scrolls rather than stopping at the list's width.
      HWND list =
          AddChild(WC_COMBOBOXW, place.text,
                   WS_TABSTOP | WS_VSCROLL | CBS_DROPDOWN | CBS_AUTOHSCROLL, id,
                   place.box, Look::kList);
      // The classic list takes no text from its creation: its field is set
      // apart.
      SetListText(list, place.text);
      return list;
    }
    case ControlKind::kCheckBox:
      return AddChild(L"BUTTON", place.text, WS_TABSTOP | BS_AUTOCHECKBOX, id,
                      place.box, Look::kCheckBox);
    case ControlKind::kHeading:
      break;
  }
  return AddChild(L"STATIC", place.text, SS_LEFTNOWORDWRAP | SS_NOPREFIX, id,
                  place.box, Look::kHeading, kClientWidth - place.box.x);
}

HWND Win32LauncherWindow::AddSlotControl(SlotControl control, int slot) {
  const Box box = PlaceOf(control, slot);
  const std::string_view text = DesignTextOf(control, slot);
  const int id = SlotControlId(control, slot);
  // A value from the settings file may be long: it is shown shortened
  // (the window keeps it whole) rather than running into the next column.
  // SS_NOTIFY lets the label, not the window under it, have the mouse, so
  // that a shared binding's hint shows over it.
  constexpr DWORD kValueStyle =
      SS_LEFTNOWORDWRAP | SS_NOPREFIX | SS_ENDELLIPSIS | SS_NOTIFY;
  auto room_before = [&](SlotControl next) {
    return PlaceOf(next, slot).x - box.x - kColumnGap;
  };
  SlotControls& row = slots_[slot];
  switch (control) {
    case SlotControl::kKeyboardButton:
    case SlotControl::kControllerButton: {
      HWND button = AddChild(L"BUTTON", text, WS_TABSTOP | BS_PUSHBUTTON, id,
                             box, Look::kButton);
      (control == SlotControl::kKeyboardButton ? row.keyboard_button
                                               : row.controller_button) =
          button;
      return button;
    }
    case SlotControl::kKeyName:
      row.key_name =
          AddChild(L"STATIC", text, kValueStyle, id, box, Look::kValue,
                   room_before(SlotControl::kButtonPrefix));
      SubclassBindingLabel(row.key_name);
      return row.key_name;
    case SlotControl::kKeycode:
      return row.keycode = AddChild(L"STATIC", text, SS_LEFT | SS_NOPREFIX, id,
                                    box, Look::kHidden, kClientWidth);
    case SlotControl::kButtonPrefix:
      // A fixed text, which may run up to the number after it.
      return row.button_prefix =
                 AddChild(L"STATIC", text, SS_LEFTNOWORDWRAP | SS_NOPREFIX, id,
                          box, Look::kValue,
                          PlaceOf(SlotControl::kButtonNumber, slot).x - box.x);
    case SlotControl::kButtonNumber:
      row.button_number =
          AddChild(L"STATIC", text, kValueStyle, id, box, Look::kValue,
                   room_before(SlotControl::kControllerButton));
      SubclassBindingLabel(row.button_number);
      return row.button_number;
  }
  return nullptr;
}

void Win32LauncherWindow::BuildControls() {
  // Children are created in keyboard focus order, which the dialog manager
  // follows for Tab.
  ForEachControlInFocusOrder(
      [this](Control control) {
        controls_[static_cast<int>(control)] = AddControl(PlaceOf(control));
      },
      [this](SlotControl control, int slot) { AddSlotControl(control, slot); });

  for (const ControlPlace& place : kWindowControls) {
    const std::string name = AccessibleNameOf(place.control);
    if (name != place.text) SetAccessibleName(control(place.control), name);
  }
  for (const BindingColumn column : kColumns) {
    for (int slot = 0; slot < kSlotCount; ++slot) {
      UpdateCaptureName({column, slot});
    }
  }
  focus_ = control(Control::kSave);
}

std::wstring Win32LauncherWindow::AccessibleName(HWND control) const {
  const auto found = accessible_names_.find(control);
  return found == accessible_names_.end() ? std::wstring() : found->second;
}

void Win32LauncherWindow::SetAccessibleName(HWND control,
                                            std::string_view name) {
  std::wstring wide_name = Widen(name);
  std::wstring& held = accessible_names_[control];
  if (held == wide_name) return;
  held = std::move(wide_name);
  if (annotating_) AnnotateName(control, held);
}

void Win32LauncherWindow::UpdateCaptureName(CaptureSlot capture) {
  HWND button = CaptureButton(capture);
  HWND label = BindingLabel(capture);
  if (button == nullptr || label == nullptr) return;
  SetAccessibleName(
      button, CaptureButtonName(
                  capture, TextOf(button), TextOf(label),
                  shared_with_[ColumnIndex(capture.column)][capture.slot]));
}

// The hints of the slot buttons that have one; no other control shows a
// hint. They come from the common controls, whose DLL (with its classes
// registered on loading) is loaded only now, after the window's first
// paint: nothing the player sees first needs it, and a hint shows only once
// the mouse has rested on a button.
void Win32LauncherWindow::AddHints() {
  if (tooltip_ != nullptr || window_ == nullptr) return;
  // The names screen readers read, given now rather than before the first
  // paint: the service lives in the COM library, which nothing shown first
  // needs either.
  if (!annotating_) {
    annotating_ = true;
    for (const auto& [control, name] : accessible_names_) {
      AnnotateName(control, name);
    }
  }
  using InitCommonControlsExCall = BOOL(WINAPI*)(const INITCOMMONCONTROLSEX*);
  // From the system's folder only, never from the program's; kept loaded
  // for as long as the program runs, as the hints' window lives in it.
  HMODULE controls =
      LoadLibraryExW(L"comctl32.dll", nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32);
  if (controls == nullptr) {
    // A system without that flag refuses it: the full path instead.
    wchar_t folder[MAX_PATH] = {};
    const UINT length = GetSystemDirectoryW(folder, MAX_PATH);
    if (length == 0 || length >= MAX_PATH) return;
    controls = LoadLibraryW(
        (std::wstring(folder, length) + L"\\comctl32.dll").c_str());
  }
  if (controls == nullptr) return;
  const auto init =
      reinterpret_cast<InitCommonControlsExCall>(reinterpret_cast<void*>(
          GetProcAddress(controls, "InitCommonControlsEx")));
  if (init == nullptr) return;
  const INITCOMMONCONTROLSEX classes{sizeof(classes), ICC_BAR_CLASSES};
  init(&classes);

  tooltip_ =
      CreateWindowExW(WS_EX_TOPMOST, TOOLTIPS_CLASSW, nullptr,
                      WS_POPUP | TTS_ALWAYSTIP | TTS_NOPREFIX, CW_USEDEFAULT,
                      CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, window_,
                      nullptr, GetModuleHandleW(nullptr), nullptr);
  if (tooltip_ == nullptr) return;
  SendMessageW(
      tooltip_, WM_SETFONT,
      reinterpret_cast<WPARAM>(Font(Scaled(kWindowFontPixels, dpi_), false)),
      FALSE);
  for (int slot = 0; slot < kSlotCount; ++slot) {
    const std::string_view hint = kBindingSlots[slot].hint;
    if (hint.empty()) continue;
    std::wstring text = Widen(hint);
    for (HWND button :
         {slots_[slot].keyboard_button, slots_[slot].controller_button}) {
      TTTOOLINFOW tool{};
      // The size the classic common controls know: the program declares no
      // visual styles, so those are the ones it gets.
      tool.cbSize = TTTOOLINFOW_V2_SIZE;
      tool.uFlags = TTF_IDISHWND | TTF_SUBCLASS;
      tool.hwnd = window_;
      tool.uId = reinterpret_cast<UINT_PTR>(button);
      tool.lpszText = text.data();  // copied by the tooltip control
      SendMessageW(tooltip_, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&tool));
    }
  }
  // A shared binding's label names the other actions; its text is asked
  // for (WM_NOTIFY) each time the hint is about to show, and a binding of
  // its own gives none.
  for (const BindingColumn column : kColumns) {
    for (int slot = 0; slot < kSlotCount; ++slot) {
      TTTOOLINFOW tool{};
      tool.cbSize = TTTOOLINFOW_V2_SIZE;
      tool.uFlags = TTF_IDISHWND | TTF_SUBCLASS;
      tool.hwnd = window_;
      tool.uId = reinterpret_cast<UINT_PTR>(BindingLabel({column, slot}));
      tool.lpszText = LPSTR_TEXTCALLBACKW;
      SendMessageW(tooltip_, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&tool));
    }
  }
}

Win32LauncherWindow::Placed* Win32LauncherWindow::PlacedOf(HWND window) {
  for (Placed& placed : placed_) {
    if (placed.window == window) return &placed;
  }
  return nullptr;
}

HFONT Win32LauncherWindow::Font(int pixels, bool bold) {
  HFONT& font = fonts_[{pixels, bold}];
  if (font == nullptr) font = MakeFont(font_face_, pixels, bold);
  return font;
}

SIZE Win32LauncherWindow::TextExtent(HFONT font, std::wstring_view text) {
  // One memory DC for every measure: the text's size in a font is the same
  // in any DC of the screen's kind, and no control's own DC need be had.
  if (measure_dc_ == nullptr) measure_dc_ = CreateCompatibleDC(nullptr);
  HGDIOBJ old_font = SelectObject(measure_dc_, font);
  SIZE extent{};
  GetTextExtentPoint32W(measure_dc_, text.data(), static_cast<int>(text.size()),
                        &extent);
  SelectObject(measure_dc_, old_font);
  return extent;
}

HFONT Win32LauncherWindow::FontOf(const Placed& placed,
                                  std::wstring_view text) {
  switch (placed.look) {
    case Look::kHeading:
    case Look::kValue:
      return Font(Scaled(kLabelFontPixels, dpi_), true);
    case Look::kButton:
    case Look::kCheckBox:
      return CaptionFont(placed, text);
    case Look::kList:
    case Look::kHidden:
      break;
  }
  return Font(Scaled(kWindowFontPixels, dpi_), false);
}

// The window font where the caption fits the button or check box, else the
// largest size below it that fits: a substitute for the classic font may be
// wider than the one the control widths were made for.
HFONT Win32LauncherWindow::CaptionFont(const Placed& placed,
                                       std::wstring_view caption) {
  const int padding =
      placed.look == Look::kCheckBox ? kCheckBoxPadding : kButtonPadding;
  const int room = Scaled(placed.box.w - padding, dpi_);
  int pixels = Scaled(kWindowFontPixels, dpi_);
  const int smallest = Scaled(kSmallestCaptionPixels, dpi_);
  for (; pixels > smallest; --pixels) {
    if (TextExtent(Font(pixels, false), caption).cx <= room) break;
  }
  return Font(pixels, false);
}

HFONT Win32LauncherWindow::CaptionFont(HWND button) {
  const Placed* placed = PlacedOf(button);
  if (placed == nullptr) return Font(Scaled(kWindowFontPixels, dpi_), false);
  return CaptionFont(*placed, Widen(TextOf(button)));
}

// A control's place at the window's DPI, in its client area. A label is as
// wide as its text, up to its room; a hidden one, never drawn, keeps its
// box.
RECT Win32LauncherWindow::RectOf(const Placed& placed, std::wstring_view text,
                                 HFONT font) {
  const Box& box = placed.box;
  const int left = Scaled(box.x, dpi_);
  const int top = Scaled(box.y, dpi_);
  RECT rect{left, top, Scaled(box.x + box.w, dpi_),
            Scaled(box.y + box.h, dpi_)};
  if (placed.look == Look::kHeading || placed.look == Look::kValue) {
    rect.right =
        left + std::min<int>(TextExtent(font, text).cx,
                             Scaled(box.x + placed.max_width, dpi_) - left);
  }
  return rect;
}

// The window of a drop-down list spans its open list too; its closed
// height follows the height of its selection field, which is fitted to the
// list's box.
void Win32LauncherWindow::PlaceList(const Placed& placed) {
  const RECT& rect = placed.rect;
  SetWindowPos(placed.window, nullptr, rect.left, rect.top,
               rect.right - rect.left,
               rect.bottom - rect.top + Scaled(kOpenListHeight, dpi_),
               SWP_NOZORDER | SWP_NOACTIVATE);
  FitListField(placed);
}

void Win32LauncherWindow::FitListField(const Placed& placed) {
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
void Win32LauncherWindow::FitLabel(Placed& placed, std::wstring_view text) {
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

void Win32LauncherWindow::ApplyDpi(int dpi) {
  dpi_ = dpi;
  font_face_ = WindowFontFace(dpi);
  std::map<std::pair<int, bool>, HFONT> old_fonts;
  old_fonts.swap(fonts_);
  for (Placed& placed : placed_) {
    const std::wstring text = Widen(TextOf(placed.window));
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
    if (placed.look == Look::kHeading || placed.look == Look::kValue) {
      InvalidateRect(placed.window, nullptr, TRUE);
    }
  }
  if (tooltip_ != nullptr) {
    SendMessageW(
        tooltip_, WM_SETFONT,
        reinterpret_cast<WPARAM>(Font(Scaled(kWindowFontPixels, dpi), false)),
        FALSE);
  }
  for (const auto& [key, font] : old_fonts) DeleteObject(font);
  LoadIcons();
  picture_.SetDpi(window_, dpi_);
  InvalidateRect(window_, nullptr, TRUE);
}

// The icons at the sizes the frame and the taskbar show at the window's DPI.
// At the system's DPI those are the window class's own (the system makes
// the small one from the same resource), so the window starts with no
// icons of its own: setting the same pictures again would only cost time
// before it shows.
void Win32LauncherWindow::LoadIcons() {
  const int big_size = Scaled(32, frame_dpi_);
  const int small_size = Scaled(16, frame_dpi_);
  if (icon_big_ == nullptr && big_size == GetSystemMetrics(SM_CXICON) &&
      small_size == GetSystemMetrics(SM_CXSMICON)) {
    return;
  }
  HINSTANCE instance = GetModuleHandleW(nullptr);
  HICON big = static_cast<HICON>(LoadImageW(
      instance, L"MAINICON", IMAGE_ICON, big_size, big_size, LR_DEFAULTCOLOR));
  HICON small =
      static_cast<HICON>(LoadImageW(instance, L"MAINICON", IMAGE_ICON,
                                    small_size, small_size, LR_DEFAULTCOLOR));
  if (big != nullptr) {
    SendMessageW(window_, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(big));
    if (icon_big_ != nullptr) DestroyIcon(icon_big_);
    icon_big_ = big;
  }
  if (small != nullptr) {
    SendMessageW(window_, WM_SETICON, ICON_SMALL,
                 reinterpret_cast<LPARAM>(small));
    if (icon_small_ != nullptr) DestroyIcon(icon_small_);
    icon_small_ = small;
  }
}

void Win32LauncherWindow::Paint() {
  PAINTSTRUCT paint;
  HDC dc = BeginPaint(window_, &paint);
  RECT client;
  GetClientRect(window_, &client);
  if (picture_.Draw(dc, 0, 0)) {
    const SIZE size = picture_.size();
    ExcludeClipRect(dc, 0, 0, size.cx, size.cy);
  }
  FillRect(dc, &client, GetSysColorBrush(COLOR_BTNFACE));
  EndPaint(window_, &paint);
}

WindowSize Win32LauncherWindow::OuterSize(int dpi) const {
  RECT frame{0, 0, Scaled(kClientWidth, dpi), Scaled(kClientHeight, dpi)};
  AddFrame(frame, kWindowStyle, kWindowExStyle, frame_dpi_);
  return {frame.right - frame.left, frame.bottom - frame.top};
}

WindowPlacement Win32LauncherWindow::Place(int monitor_dpi,
                                           HMONITOR monitor) const {
  MONITORINFO info{};
  info.cbSize = sizeof(info);
  RECT work{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
  if (monitor != nullptr && GetMonitorInfoW(monitor, &info)) work = info.rcWork;
  return PlaceWindow(
      monitor_dpi,
      {work.left, work.top, work.right - work.left, work.bottom - work.top},
      [this](int dpi) { return OuterSize(dpi); });
}

// Centres the window on the work area of its monitor (the screen less the
// task bar), where it fits at the layout's DPI.
void Win32LauncherWindow::PlaceOnScreen() {
  const WindowSize size = OuterSize(dpi_);
  SetWindowPos(window_, nullptr, first_place_.x, first_place_.y, size.w, size.h,
               SWP_NOZORDER | SWP_NOACTIVATE);
}

HWND Win32LauncherWindow::CaptureButton(CaptureSlot capture) const {
  const SlotControls& row = slots_[capture.slot];
  return capture.column == BindingColumn::kKeyboard ? row.keyboard_button
                                                    : row.controller_button;
}

HWND Win32LauncherWindow::BindingLabel(CaptureSlot binding) const {
  const SlotControls& row = slots_[binding.slot];
  return binding.column == BindingColumn::kKeyboard ? row.key_name
                                                    : row.button_number;
}

std::optional<CaptureSlot> Win32LauncherWindow::BindingOfLabel(
    HWND label) const {
  for (const BindingColumn column : kColumns) {
    for (int slot = 0; slot < kSlotCount; ++slot) {
      if (label != nullptr && BindingLabel({column, slot}) == label) {
        return CaptureSlot{column, slot};
      }
    }
  }
  return std::nullopt;
}

void Win32LauncherWindow::SetLabelText(HWND label, std::string_view text) {
  const std::wstring wide_text = WidenForDisplay(text);
  SetWindowTextW(label, wide_text.c_str());
  if (Placed* placed = PlacedOf(label)) FitLabel(*placed, wide_text);
}

// The label's window keeps its launcher window, for the line's colour and
// whether to draw it.
void Win32LauncherWindow::SubclassBindingLabel(HWND label) {
  if (label == nullptr) return;
  SetWindowLongPtrW(label, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
  const auto previous = reinterpret_cast<WNDPROC>(SetWindowLongPtrW(
      label, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(BindingLabelProc)));
  if (label_proc == nullptr) label_proc = previous;
}

LRESULT CALLBACK Win32LauncherWindow::BindingLabelProc(HWND label, UINT message,
                                                       WPARAM wparam,
                                                       LPARAM lparam) {
  const LRESULT result =
      CallWindowProcW(label_proc, label, message, wparam, lparam);
  if (message == WM_PAINT) {
    auto* self = reinterpret_cast<Win32LauncherWindow*>(
        GetWindowLongPtrW(label, GWLP_USERDATA));
    if (self != nullptr) self->Underline(label);
  }
  return result;
}

// A line as wide as the label (which is as wide as its text) along its
// bottom, below the text's baseline.
void Win32LauncherWindow::Underline(HWND label) {
  const Placed* placed = PlacedOf(label);
  if (placed == nullptr || !placed->underlined) return;
  RECT line;
  GetClientRect(label, &line);
  line.top = std::max<LONG>(line.top, line.bottom - Scaled(2, dpi_));
  HDC dc = GetDC(label);
  HBRUSH brush = CreateSolidBrush(placed->colour);
  FillRect(dc, &line, brush);
  DeleteObject(brush);
  ReleaseDC(label, dc);
}

LRESULT CALLBACK Win32LauncherWindow::WindowProc(HWND window, UINT message,
                                                 WPARAM wparam, LPARAM lparam) {
  auto* self = reinterpret_cast<Win32LauncherWindow*>(
      GetWindowLongPtrW(window, GWLP_USERDATA));
  if (self == nullptr && window_being_built != nullptr) {
    self = window_being_built;
    self->window_ = window;
    SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
  }
  if (self == nullptr) return DefWindowProcW(window, message, wparam, lparam);
  return self->Handle(message, wparam, lparam);
}

LRESULT Win32LauncherWindow::Handle(UINT message, WPARAM wparam,
                                    LPARAM lparam) {
  switch (message) {
    case WM_COMMAND:
      if (lparam != 0) OnCommand(LOWORD(wparam), HIWORD(wparam));
      return 0;
    case WM_TIMER:
      OnTimer(wparam);
      return 0;
    case WM_CTLCOLORSTATIC: {
      auto* dc = reinterpret_cast<HDC>(wparam);
      const Placed* placed = PlacedOf(reinterpret_cast<HWND>(lparam));
      if (placed == nullptr ||
          (placed->look != Look::kHeading && placed->look != Look::kValue)) {
        break;  // the check boxes keep their own opaque background
      }
      // The label looks transparent: the picture under it is drawn as its
      // background, and the brush it then fills with draws nothing.
      POINT origin{0, 0};
      MapWindowPoints(placed->window, window_, &origin, 1);
      if (!picture_.Draw(dc, -origin.x, -origin.y)) break;
      SetTextColor(dc, placed->colour);
      SetBkMode(dc, TRANSPARENT);
      return reinterpret_cast<LRESULT>(GetStockObject(NULL_BRUSH));
    }
    case kAddHintsMessage:
      AddHints();
      return 0;
    case WM_ERASEBKGND:
      return 1;  // WM_PAINT covers the whole client area
    case WM_PAINT:
      Paint();
      return 0;
    case WM_GETMINMAXINFO: {
      // The client area keeps the layout's size: the frame can be neither
      // shrunk nor stretched, and maximising leaves it as it is.
      const WindowSize outer = OuterSize(dpi_);
      const POINT size{outer.w, outer.h};
      auto* info = reinterpret_cast<MINMAXINFO*>(lparam);
      info->ptMinTrackSize = size;
      info->ptMaxTrackSize = size;
      info->ptMaxSize = size;
      return 0;
    }
    case WM_DPICHANGED: {
      // On another monitor: the layout at its DPI where the window fits its
      // work area there, else at the largest step below that does.
      frame_dpi_ = HIWORD(wparam);
      const auto* suggested = reinterpret_cast<const RECT*>(lparam);
      HMONITOR monitor = MonitorFromRect(suggested, MONITOR_DEFAULTTONEAREST);
      const WindowPlacement place = Place(frame_dpi_, monitor);
      ApplyDpi(place.dpi);
      const WindowSize size = OuterSize(dpi_);
      MONITORINFO info{};
      info.cbSize = sizeof(info);
      int left = suggested->left;
      int top = suggested->top;
      if (GetMonitorInfoW(monitor, &info)) {
        const RECT& work = info.rcWork;
        left =
            std::max<int>(work.left, std::min<int>(left, work.right - size.w));
        top = std::max<int>(work.top, std::min<int>(top, work.bottom - size.h));
      }
      SetWindowPos(window_, nullptr, left, top, size.w, size.h,
                   SWP_NOZORDER | SWP_NOACTIVATE);
      return 0;
    }
    case WM_NOTIFY: {
      const auto* header = reinterpret_cast<const NMHDR*>(lparam);
      if (header->code != TTN_GETDISPINFOW) break;
      auto* info = reinterpret_cast<NMTTDISPINFOW*>(lparam);
      const std::optional<CaptureSlot> binding =
          BindingOfLabel(reinterpret_cast<HWND>(info->hdr.idFrom));
      shown_hint_.clear();
      if (binding) {
        shown_hint_ = Widen(SharedHint(
            shared_with_[ColumnIndex(binding->column)][binding->slot]));
      }
      info->hinst = nullptr;
      info->szText[0] = L'\0';
      info->lpszText = shown_hint_.data();
      return 0;
    }
    case WM_ACTIVATE:
      // The focus goes back to the control that had it when the window was
      // left (for a message box, another program), not to the first one.
      if (LOWORD(wparam) == WA_INACTIVE) {
        HWND focus = GetFocus();
        if (focus != nullptr && IsChild(window_, focus)) focus_ = focus;
      } else if (focus_ != nullptr && IsWindowVisible(window_)) {
        SetFocus(focus_);
      }
      return 0;
    case WM_SETFOCUS:
      if (focus_ != nullptr) SetFocus(focus_);
      return 0;
    case WM_CLOSE:
      DestroyWindow(window_);
      return 0;
    case WM_DESTROY:
      // Closing the main window ends the program, boxes still open or not.
      CloseMessageWindows();
      PostQuitMessage(0);
      return 0;
    case WM_NCDESTROY:
      SetWindowLongPtrW(window_, GWLP_USERDATA, 0);
      window_ = nullptr;
      break;
    default:
      break;
  }
  return DefWindowProcW(window_, message, wparam, lparam);
}

void Win32LauncherWindow::OnCommand(int id, int code) {
  const auto list = static_cast<Control>(id - kControlIdBase);
  if (code == CBN_KILLFOCUS &&
      (list == Control::kVideoModeList || list == Control::kLanguageList)) {
    // The field's text shows selected only while the player is in it.
    SendMessageW(control(list), CB_SETEDITSEL, 0, MAKELPARAM(-1, 0));
    return;
  }
  if (code != BN_CLICKED) return;
  MarkDefaultButton(GetFocus());
  if (id >= kSlotIdBase) {
    const int control = (id - kSlotIdBase) / kSlotCount;
    const int slot = (id - kSlotIdBase) % kSlotCount;
    if (control == static_cast<int>(SlotControl::kKeyboardButton)) {
      launcher_->OnCaptureClick({BindingColumn::kKeyboard, slot});
    } else if (control == static_cast<int>(SlotControl::kControllerButton)) {
      launcher_->OnCaptureClick({BindingColumn::kController, slot});
    }
    return;
  }
  switch (static_cast<Control>(id - kControlIdBase)) {
    case Control::kSave:
      launcher_->OnSave();
      break;
    case Control::kResetKeyboard:
      launcher_->OnResetKeyboard();
      break;
    case Control::kResetController:
      launcher_->OnResetController();
      break;
    case Control::kAbout:
      launcher_->OnAbout();
      break;
    case Control::kOpen:
      launcher_->OnOpen();
      break;
    default:
      break;
  }
}

// The push button with the focus after a click wears the default button's
// frame, and no other: one that Tab had reached keeps it otherwise.
void Win32LauncherWindow::MarkDefaultButton(HWND focus) {
  if (focus == nullptr || !IsPushButton(focus) || GetParent(focus) != window_) {
    return;
  }
  for (HWND child = GetWindow(window_, GW_CHILD); child != nullptr;
       child = GetWindow(child, GW_HWNDNEXT)) {
    if (!IsPushButton(child)) continue;
    const LONG_PTR type = GetWindowLongPtrW(child, GWL_STYLE) & BS_TYPEMASK;
    const LONG_PTR wanted = child == focus ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON;
    if (type != wanted) {
      SendMessageW(child, BM_SETSTYLE, static_cast<WPARAM>(wanted), TRUE);
    }
  }
}

void Win32LauncherWindow::OnTimer(UINT_PTR id) {
  for (const BindingColumn column : kColumns) {
    for (int slot = 0; slot < kSlotCount; ++slot) {
      const CaptureSlot capture{column, slot};
      if (TimerId(capture) != id) continue;
      // One tick only.
      KillTimer(window_, id);
      bool& armed = timers_armed_[ColumnIndex(column)][slot];
      if (!armed) return;
      armed = false;
      launcher_->OnCaptureTimer(capture);
      if (column != BindingColumn::kKeyboard) return;
      // The keys held for the capture stay held back until released; the
      // mouse buttons, which share the codes' range, are no keys.
      keys_held_at_tick_.reset();
      for (int code = VK_BACK; code < 256; ++code) {
        if (GetAsyncKeyState(code) & 0x8000) keys_held_at_tick_.set(code);
      }
      return;
    }
  }
}

bool Win32LauncherWindow::HoldsBack(const MSG& message) {
  switch (message.message) {
    case WM_KEYDOWN:
    case WM_KEYUP:
    case WM_CHAR:
    case WM_DEADCHAR:
    case WM_SYSKEYDOWN:
    case WM_SYSKEYUP:
    case WM_SYSCHAR:
    case WM_SYSDEADCHAR:
      break;
    default:
      return false;
  }
  if (launcher_->KeyboardCapturePending()) return true;
  if (keys_held_at_tick_.none()) return false;
  // Whether a key was down when this message was sent, not now: a repeat
  // of the held key still waiting when it is released would otherwise get
  // through, and its release after it.
  for (int code = 0; code < 256; ++code) {
    if (keys_held_at_tick_[code] && (GetKeyState(code) & 0x8000)) {
      return true;
    }
  }
  keys_held_at_tick_.reset();
  // The release of a key held for the capture ends the holding back; a new
  // key pressed after it counts as usual.
  return message.message == WM_KEYUP || message.message == WM_SYSKEYUP;
}

bool Win32LauncherWindow::Pump() {
  MSG message;
  const BOOL got = GetMessageW(&message, nullptr, 0, 0);
  if (got == 0) {
    exit_status_ = static_cast<int>(message.wParam);
    return false;
  }
  if (got == -1) return false;
  if (HoldsBack(message)) return true;
  // Escape and Enter close an open list (Escape without picking the entry
  // under the mouse); the dialog manager would take them for the window's
  // Cancel and OK, which it has none of, and the key would be lost.
  if (message.message == WM_KEYDOWN &&
      (message.wParam == VK_ESCAPE || message.wParam == VK_RETURN)) {
    HWND focus = GetFocus();
    HWND list = focus != nullptr ? GetParent(focus) : nullptr;
    if (list != nullptr && GetParent(list) == window_ &&
        SendMessageW(list, CB_GETDROPPEDSTATE, 0, 0) == TRUE) {
      SendMessageW(list, CB_SHOWDROPDOWN, FALSE, 0);
      return true;
    }
  }
  // Enter presses the focused push button, in the window and in the boxes,
  // as Space does.
  if (message.message == WM_KEYDOWN && message.wParam == VK_RETURN) {
    HWND focus = GetFocus();
    HWND parent = focus != nullptr ? GetParent(focus) : nullptr;
    if (parent != nullptr && (parent == window_ || IsMessageWindow(parent)) &&
        IsPushButton(focus) && IsWindowEnabled(focus)) {
      SendMessageW(parent, WM_COMMAND,
                   MAKEWPARAM(GetDlgCtrlID(focus), BN_CLICKED),
                   reinterpret_cast<LPARAM>(focus));
      return true;
    }
  }
  // Tab and Shift+Tab move the focus through the controls in order.
  HWND root =
      message.hwnd != nullptr ? GetAncestor(message.hwnd, GA_ROOT) : nullptr;
  if (root != nullptr && (root == window_ || IsMessageWindow(root)) &&
      IsDialogMessageW(root, &message)) {
    return true;
  }
  TranslateMessage(&message);
  DispatchMessageW(&message);
  return true;
}

int Win32LauncherWindow::Run() {
  while (Pump()) {
  }
  return exit_status_;
}

std::string Win32LauncherWindow::VideoMode() const {
  return TextOf(control(Control::kVideoModeList));
}

void Win32LauncherWindow::SetVideoMode(std::string_view text) {
  SetListText(control(Control::kVideoModeList), text);
}

void Win32LauncherWindow::AddVideoModeEntry(std::string_view text) {
  SendMessageW(control(Control::kVideoModeList), CB_ADDSTRING, 0,
               reinterpret_cast<LPARAM>(Widen(text).c_str()));
}

std::string Win32LauncherWindow::Language() const {
  return TextOf(control(Control::kLanguageList));
}

void Win32LauncherWindow::SetLanguage(std::string_view text) {
  SetListText(control(Control::kLanguageList), text);
}

void Win32LauncherWindow::AddLanguageEntry(std::string_view text) {
  SendMessageW(control(Control::kLanguageList), CB_ADDSTRING, 0,
               reinterpret_cast<LPARAM>(Widen(text).c_str()));
}

bool Win32LauncherWindow::Fullscreen() const {
  return SendMessageW(control(Control::kFullscreenBox), BM_GETCHECK, 0, 0) ==
         BST_CHECKED;
}

void Win32LauncherWindow::SetFullscreen(bool checked) {
  SendMessageW(control(Control::kFullscreenBox), BM_SETCHECK,
               checked ? BST_CHECKED : BST_UNCHECKED, 0);
}

bool Win32LauncherWindow::PauseInBackground() const {
  return SendMessageW(control(Control::kPauseBox), BM_GETCHECK, 0, 0) ==
         BST_CHECKED;
}

void Win32LauncherWindow::SetPauseInBackground(bool checked) {
  SendMessageW(control(Control::kPauseBox), BM_SETCHECK,
               checked ? BST_CHECKED : BST_UNCHECKED, 0);
}

std::string Win32LauncherWindow::KeyName(int slot) const {
  const auto& text = slot_texts_[slot].key_name;
  return text ? *text : TextOf(slots_[slot].key_name);
}

void Win32LauncherWindow::SetKeyName(int slot, std::string_view text) {
  slot_texts_[slot].key_name = std::string(text);
  SetLabelText(slots_[slot].key_name, text);
  UpdateCaptureName({BindingColumn::kKeyboard, slot});
}

std::string Win32LauncherWindow::Keycode(int slot) const {
  const auto& text = slot_texts_[slot].keycode;
  return text ? *text : TextOf(slots_[slot].keycode);
}

void Win32LauncherWindow::SetKeycode(int slot, std::string_view text) {
  slot_texts_[slot].keycode = std::string(text);
  SetLabelText(slots_[slot].keycode, text);
}

std::string Win32LauncherWindow::ButtonNumber(int slot) const {
  const auto& text = slot_texts_[slot].button_number;
  return text ? *text : TextOf(slots_[slot].button_number);
}

void Win32LauncherWindow::SetButtonNumber(int slot, std::string_view text) {
  slot_texts_[slot].button_number = std::string(text);
  SetLabelText(slots_[slot].button_number, text);
  UpdateCaptureName({BindingColumn::kController, slot});
}

void Win32LauncherWindow::SetCaptureCaption(CaptureSlot capture,
                                            std::string_view caption) {
  HWND button = CaptureButton(capture);
  SetWindowTextW(button, Widen(caption).c_str());
  SendMessageW(button, WM_SETFONT,
               reinterpret_cast<WPARAM>(CaptionFont(button)), TRUE);
  UpdateCaptureName(capture);
}

void Win32LauncherWindow::ShowBindingShared(CaptureSlot binding,
                                            std::span<const int> shared_with) {
  std::vector<int>& held =
      shared_with_[ColumnIndex(binding.column)][binding.slot];
  held.assign(shared_with.begin(), shared_with.end());
  UpdateCaptureName(binding);
  Placed* label = PlacedOf(BindingLabel(binding));
  if (label == nullptr) return;
  const bool shared = !shared_with.empty();
  const COLORREF colour =
      ColourRef(shared ? kSharedBindingColour : kBindingColour);
  if (label->colour == colour && label->underlined == shared) return;
  label->colour = colour;
  // Underlined besides its colour, for players who cannot tell the two
  // colours apart.
  label->underlined = shared;
  InvalidateRect(label->window, nullptr, TRUE);
}

void Win32LauncherWindow::ShowModalMessage(std::string_view caption,
                                           std::string_view text,
                                           MessageIcon icon) {
  MessageBoxW(window_, Widen(text).c_str(), Widen(caption).c_str(),
              MB_OK | (icon == MessageIcon::kError ? MB_ICONERROR : 0));
}

void Win32LauncherWindow::ShowModelessMessage(std::string_view caption,
                                              std::string_view text) {
  OpenMessageWindow(caption, text, BoxIcon());
}

void Win32LauncherWindow::ShowMessageUntilClosed(std::string_view caption,
                                                 std::string_view text) {
  HWND box = OpenMessageWindow(caption, text, BoxIcon());
  while (box != nullptr && IsWindow(box)) {
    if (!Pump()) {
      // Quitting: the main loop must see it too.
      PostQuitMessage(exit_status_);
      return;
    }
  }
}

HICON Win32LauncherWindow::BoxIcon() const {
  if (icon_big_ != nullptr) return icon_big_;
  return reinterpret_cast<HICON>(GetClassLongPtrW(window_, GCLP_HICON));
}

void Win32LauncherWindow::Beep() { MessageBeep(MB_OK); }

void Win32LauncherWindow::ArmTimer(CaptureSlot capture, double seconds) {
  const double milliseconds = std::max(seconds * 1000.0, 0.0) + 0.5;
  if (SetTimer(window_, TimerId(capture), static_cast<UINT>(milliseconds),
               nullptr) == 0) {
    throw std::runtime_error("Not enough timers available");
  }
  timers_armed_[ColumnIndex(capture.column)][capture.slot] = true;
}

bool Win32LauncherWindow::TimerArmed(CaptureSlot capture) const {
  return timers_armed_[ColumnIndex(capture.column)][capture.slot];
}

void Win32LauncherWindow::CancelTimer(CaptureSlot capture) {
  if (window_ != nullptr) KillTimer(window_, TimerId(capture));
  timers_armed_[ColumnIndex(capture.column)][capture.slot] = false;
}

void Win32LauncherWindow::Show() {
  if (!shown_) {
    shown_ = true;
    PlaceOnScreen();
  }
  ShowWindow(window_, SW_SHOW);
  UpdateWindow(window_);
  SetForegroundWindow(window_);
  focus_ = control(Control::kSave);
  SetFocus(focus_);
  // Painted by now: the hints, which nothing shown needs yet, follow.
  if (!hints_requested_) {
    hints_requested_ = true;
    PostMessageW(window_, kAddHintsMessage, 0, 0);
  }
}

}  // namespace qlm
