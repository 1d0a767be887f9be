#include "win32/win32_launcher_window.h"

#include <commctrl.h>

#include <algorithm>
#include <optional>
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
#include "win32/push_buttons.h"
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
// Posted once the window has been shown and painted: adds the hints.
constexpr UINT kAddHintsMessage = WM_APP + 1;

// The space a label leaves before the next column, at 96 DPI.
constexpr int kColumnGap = 8;

constexpr BindingColumn kColumns[] = {BindingColumn::kKeyboard,
                                      BindingColumn::kController};

int ColumnIndex(BindingColumn column) {
  return column == BindingColumn::kKeyboard ? 0 : 1;
}

int SlotControlId(SlotControl control, int slot) {
  return kSlotIdBase + static_cast<int>(control) * kSlotCount + slot;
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

// The window being built, until CreateWindowExW hands its handle over.
Win32LauncherWindow* window_being_built = nullptr;

}  // namespace

Win32LauncherWindow::Win32LauncherWindow(LauncherServices services,
                                         LauncherOptions options)
    : loop_([this] { return window_; },
            [this] { return launcher_->KeyboardCapturePending(); }),
      services_(services) {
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
    placed_ = std::make_unique<PlacedControls>(window_, dpi_);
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
  if (icon_big_ != nullptr) DestroyIcon(icon_big_);
  if (icon_small_ != nullptr) DestroyIcon(icon_small_);
}

HWND Win32LauncherWindow::AddChild(const wchar_t* window_class,
                                   std::string_view text, DWORD style, int id,
                                   const Box& box, Look look, int max_width) {
  return placed_->Add(window_class, Widen(text), style, id, box, look,
                      max_width);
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
  HWND& made = slots_[slot][control];
  switch (control) {
    case SlotControl::kKeyboardButton:
    case SlotControl::kControllerButton:
      return made = AddChild(L"BUTTON", text, WS_TABSTOP | BS_PUSHBUTTON, id,
                             box, Look::kButton);
    case SlotControl::kKeyName:
      made = AddChild(L"STATIC", text, kValueStyle, id, box, Look::kValue,
                      room_before(SlotControl::kButtonPrefix));
      placed_->FollowBinding(made);
      return made;
    case SlotControl::kKeycode:
      return made = AddChild(L"STATIC", text, SS_LEFT | SS_NOPREFIX, id, box,
                             Look::kHidden, kClientWidth);
    case SlotControl::kButtonPrefix:
      // A fixed text, which may run up to the number after it.
      return made =
                 AddChild(L"STATIC", text, SS_LEFTNOWORDWRAP | SS_NOPREFIX, id,
                          box, Look::kValue,
                          PlaceOf(SlotControl::kButtonNumber, slot).x - box.x);
    case SlotControl::kButtonNumber:
      made = AddChild(L"STATIC", text, kValueStyle, id, box, Look::kValue,
                      room_before(SlotControl::kControllerButton));
      placed_->FollowBinding(made);
      return made;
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
  const SlotControls& row = slots_[capture.slot];
  HWND button = row.capture_button(capture.column);
  HWND label = row.binding_label(capture.column);
  if (button == nullptr || label == nullptr) return;
  SetAccessibleName(button,
                    CaptureButtonName(capture, TextOf(button), TextOf(label),
                                      SharedWith(capture)));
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
  SendMessageW(tooltip_, WM_SETFONT,
               reinterpret_cast<WPARAM>(placed_->fonts().WindowFont()), FALSE);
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
      tool.uId = reinterpret_cast<UINT_PTR>(slots_[slot].binding_label(column));
      tool.lpszText = LPSTR_TEXTCALLBACKW;
      SendMessageW(tooltip_, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&tool));
    }
  }
}

void Win32LauncherWindow::ApplyDpi(int dpi) {
  dpi_ = dpi;
  // The fonts of the DPI before go once the hints have left them too.
  const WindowFonts old_fonts = placed_->SetDpi(dpi);
  if (tooltip_ != nullptr) {
    SendMessageW(tooltip_, WM_SETFONT,
                 reinterpret_cast<WPARAM>(placed_->fonts().WindowFont()),
                 FALSE);
  }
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

std::optional<CaptureSlot> Win32LauncherWindow::BindingOfLabel(
    HWND label) const {
  for (const BindingColumn column : kColumns) {
    for (int slot = 0; slot < kSlotCount; ++slot) {
      if (label != nullptr && slots_[slot].binding_label(column) == label) {
        return CaptureSlot{column, slot};
      }
    }
  }
  return std::nullopt;
}

std::vector<int>& Win32LauncherWindow::SharedWith(CaptureSlot binding) {
  return shared_with_[ColumnIndex(binding.column)][binding.slot];
}

void Win32LauncherWindow::SetLabelText(HWND label, std::string_view text) {
  placed_->SetLabelText(label, WidenForDisplay(text));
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
      const PlacedControl* placed =
          placed_ != nullptr ? placed_->Find(reinterpret_cast<HWND>(lparam))
                             : nullptr;
      if (placed == nullptr || !IsLabel(placed->look)) {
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
    case WM_DPICHANGED:
      return OnDpiChanged(HIWORD(wparam),
                          *reinterpret_cast<const RECT*>(lparam));
    case WM_NOTIFY: {
      const auto* header = reinterpret_cast<const NMHDR*>(lparam);
      if (header->code != TTN_GETDISPINFOW) break;
      auto* info = reinterpret_cast<NMTTDISPINFOW*>(lparam);
      const std::optional<CaptureSlot> binding =
          BindingOfLabel(reinterpret_cast<HWND>(info->hdr.idFrom));
      shown_hint_.clear();
      if (binding) {
        shown_hint_ = Widen(SharedHint(SharedWith(*binding)));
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

LRESULT Win32LauncherWindow::OnDpiChanged(int frame_dpi,
                                          const RECT& suggested) {
  // On another monitor: the layout at its DPI where the window fits its
  // work area there, else at the largest step below that does.
  frame_dpi_ = frame_dpi;
  HMONITOR monitor = MonitorFromRect(&suggested, MONITOR_DEFAULTTONEAREST);
  const WindowPlacement place = Place(frame_dpi_, monitor);
  ApplyDpi(place.dpi);
  const WindowSize size = OuterSize(dpi_);
  MONITORINFO info{};
  info.cbSize = sizeof(info);
  int left = suggested.left;
  int top = suggested.top;
  if (GetMonitorInfoW(monitor, &info)) {
    const RECT& work = info.rcWork;
    left = std::max<int>(work.left, std::min<int>(left, work.right - size.w));
    top = std::max<int>(work.top, std::min<int>(top, work.bottom - size.h));
  }
  SetWindowPos(window_, nullptr, left, top, size.w, size.h,
               SWP_NOZORDER | SWP_NOACTIVATE);
  return 0;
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
  MarkDefaultButton(window_, GetFocus());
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

void Win32LauncherWindow::OnTimer(UINT_PTR id) {
  const std::optional<CaptureSlot> capture = timers_.Tick(window_, id);
  if (!capture) return;
  launcher_->OnCaptureTimer(*capture);
  if (capture->column == BindingColumn::kKeyboard) {
    loop_.NoteKeyboardCaptureTick();
  }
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
  placed_->SetCaption(slots_[capture.slot].capture_button(capture.column),
                      Widen(caption));
  UpdateCaptureName(capture);
}

void Win32LauncherWindow::ShowBindingShared(CaptureSlot binding,
                                            std::span<const int> shared_with) {
  SharedWith(binding).assign(shared_with.begin(), shared_with.end());
  UpdateCaptureName(binding);
  placed_->ShowShared(slots_[binding.slot].binding_label(binding.column),
                      !shared_with.empty());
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
    if (!loop_.Pump()) {
      // Quitting: the main loop must see it too.
      PostQuitMessage(loop_.exit_status());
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
  timers_.Arm(window_, capture, seconds);
}

bool Win32LauncherWindow::TimerArmed(CaptureSlot capture) const {
  return timers_.Armed(capture);
}

void Win32LauncherWindow::CancelTimer(CaptureSlot capture) {
  timers_.Cancel(window_, capture);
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
