/*
 * Hosts the launcher's logic in a real window. Messages enter at WindowProc(), which finds the
 * object and hands them to Handle(); clicks and timer ticks go on to launcher_, which changes what
 * is shown through this object's view methods. Two DPIs are kept apart: frame_dpi_ is the window's
 * own, dpi_ the layout's, which is lower where the window would not fit its monitor. The
 * constructor makes the window, then the controls, then the launcher. The first Show() places the
 * window and posts the message that adds names and hints.
 */
#include "win32/win32_launcher_window.h"

#include <algorithm>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "launcher/accessible_names.h"
#include "platform/win32/win32_wide_text.h"
#include "resources/embedded_resources.h"
#include "win32/background_picture.h"
#include "win32/dpi_scale.h"
#include "win32/layout_controls.h"
#include "win32/message_window.h"
#include "win32/push_buttons.h"
#include "win32/window_class.h"
#include "win32/window_frame.h"

namespace qlm {
namespace {

constexpr wchar_t kWindowClass[] = L"QuillmoorLauncher";

// Posted once the window has been shown and painted: adds the hints.
constexpr UINT kAddHintsMessage = WM_APP + 1;

constexpr BindingColumn kColumns[] = {BindingColumn::kKeyboard,
                                      BindingColumn::kController};

int ColumnIndex(BindingColumn column) {
  return column == BindingColumn::kKeyboard ? 0 : 1;
}

// The buffer has one character more than the text, for the terminating null GetWindowTextW writes:
// "Save" gives length 4, a buffer of 5 and 4 copied, so the text is cut back to 4. For a null
// window both calls return 0 and the result is empty.
std::string TextOf(HWND window) {
  const int length = GetWindowTextLengthW(window);
  std::wstring text(static_cast<std::size_t>(length) + 1, L'\0');
  const int copied = GetWindowTextW(window, text.data(), length + 1);
  text.resize(static_cast<std::size_t>(std::max(copied, 0)));
  return Narrow(text);
}

// The window being built, until CreateWindowExW hands its handle over.
Win32LauncherWindow* window_being_built = nullptr;

}  // namespace

// Both callables given to the loop read their member when called, not now: window_ is set while
// CreateWindowExW runs, and launcher_ only by the last statement here.
Win32LauncherWindow::Win32LauncherWindow(LauncherServices services,
                                         LauncherOptions options)
    : loop_([this] { return window_; },
            [this] { return launcher_->KeyboardCapturePending(); }),
      services_(services) {
  HINSTANCE instance = GetModuleHandleW(nullptr);
  RegisterWindowClass(instance, WindowProc, kWindowClass,
                      LoadIconW(instance, L"MAINICON"));

  window_being_built = this;
  // The returned handle is not needed: WindowProc() stores it in window_ at the first message,
  // which arrives before this call returns.
  CreateWindowExW(kWindowExStyle, kWindowClass, Widen(kWindowCaption).c_str(),
                  kWindowStyle, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT,
                  CW_USEDEFAULT, nullptr, nullptr, instance, nullptr);
  window_being_built = nullptr;
  if (window_ != nullptr) {
    // Every control is made at its place and with its font at the layout's
    // DPI: moving and resizing them after would cost as much again.
    frame_dpi_ = DpiOf(window_);
    const WindowPlacement place = PlaceOnMonitor(
        MonitorFromWindow(window_, MONITOR_DEFAULTTOPRIMARY), frame_dpi_);
    dpi_ = place.dpi;
    // Kept for the first Show(), which moves the window there.
    first_place_ = {place.x, place.y};
  }
  // Without a window there are no controls, and the view's calls find none.
  placed_ = std::make_unique<PlacedControls>(window_, dpi_);
  if (window_ != nullptr) {
    BuildControls();
    icons_.SetDpi(window_, frame_dpi_);
    picture_.SetDpi(window_, dpi_);
  }
  // Comes last because the launcher is handed this object as its view, and the view methods use
  // placed_ and the controls.
  launcher_ = std::make_unique<Launcher>(*this, services_, std::move(options));
}

Win32LauncherWindow::~Win32LauncherWindow() {
  launcher_.reset();  // cancels the pending captures' timers
  CloseMessageWindows();
  names_.Clear();
  // Already null if the player closed the window, as WM_NCDESTROY resets it.
  if (window_ != nullptr) DestroyWindow(window_);
}

// Makes the controls and the names held for them. Nothing reaches the annotation service yet,
// since names_ is started only by AddHints().
void Win32LauncherWindow::BuildControls() {
  LayoutControls made = MakeLayoutControls(*placed_);
  controls_ = made.controls;
  slots_ = made.slots;

  for (const ControlPlace& place : kWindowControls) {
    const std::string name = AccessibleNameOf(place.control);
    // Where the name equals the control's own text, none is held: a screen reader finds that text
    // by itself.
    if (name != place.text) SetAccessibleName(control(place.control), name);
  }
  for (const BindingColumn column : kColumns) {
    for (int slot = 0; slot < kSlotCount; ++slot) {
      UpdateCaptureName({column, slot});
    }
  }
  // Gives WM_ACTIVATE and WM_SETFOCUS a control to pass the focus to before Show() has run.
  focus_ = control(Control::kSave);
}

std::wstring Win32LauncherWindow::AccessibleName(HWND control) const {
  return names_.Get(control);
}

void Win32LauncherWindow::SetAccessibleName(HWND control,
                                            std::string_view name) {
  names_.Set(control, Widen(name));
}

// Composes the button's name from its caption, the label's text and the list of slots sharing the
// binding. The first two are read back from the controls, so a method that changes one of the
// three must call this after the change, not before. An unchanged name costs little, as names_
// drops it.
void Win32LauncherWindow::UpdateCaptureName(CaptureSlot capture) {
  const SlotControls& row = slots_[capture.slot];
  HWND button = row.capture_button(capture.column);
  HWND label = row.binding_label(capture.column);
  if (button == nullptr || label == nullptr) return;
  SetAccessibleName(button,
                    CaptureButtonName(capture, TextOf(button), TextOf(label),
                                      SharedWith(capture)));
}

// Once the window has been painted for the first time: the names screen
// readers read, and the hints, neither of which anything the player sees
// first needs (a hint shows only once the mouse has rested on a control).
void Win32LauncherWindow::AddHints() {
  // The window may have been closed between the posting of the message and its arrival.
  if (hints_.window() != nullptr || window_ == nullptr) return;
  names_.Start();
  hints_.Make(window_, slots_, placed_->fonts().WindowFont());
}

// The caller sets frame_dpi_ first, because the icons follow it while the controls, the hints and
// the picture follow the layout's DPI. The window itself is not resized here; OnDpiChanged() does
// that next.
void Win32LauncherWindow::ApplyDpi(int dpi) {
  dpi_ = dpi;
  // The fonts of the DPI before go once the hints have left them too.
  const WindowFonts old_fonts = placed_->SetDpi(dpi);
  hints_.SetFont(placed_->fonts().WindowFont());
  icons_.SetDpi(window_, frame_dpi_);
  picture_.SetDpi(window_, dpi_);
  InvalidateRect(window_, nullptr, TRUE);
}

// Must cover every pixel, since WM_ERASEBKGND erases nothing. The picture's area is taken out of
// the clip region before the fill, so no pixel is painted twice and nothing flickers: with a
// picture 800 by 600 in a client area 800 by 610, only the lowest 10 rows are filled. If the
// picture cannot be drawn, the fill covers the whole area.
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

// Centres the window on the work area of its monitor (the screen less the
// task bar), where it fits at the layout's DPI.
void Win32LauncherWindow::PlaceOnScreen() {
  // Replaces the default size the window was created with. Only the first Show() comes here, so a
  // window the player has moved since stays where it is.
  const WindowSize size = OuterSize(dpi_, frame_dpi_);
  SetWindowPos(window_, nullptr, first_place_.x, first_place_.y, size.w, size.h,
               SWP_NOZORDER | SWP_NOACTIVATE);
}

std::optional<CaptureSlot> Win32LauncherWindow::BindingOfLabel(
    HWND label) const {
  for (const BindingColumn column : kColumns) {
    for (int slot = 0; slot < kSlotCount; ++slot) {
      // Without the null test, a null `label` would match a slot whose label could not be made.
      if (label != nullptr && slots_[slot].binding_label(column) == label) {
        return CaptureSlot{column, slot};
      }
    }
  }
  return std::nullopt;
}

// Returns the stored list itself, so that ShowBindingShared() can replace its contents and the
// names and hints read the current ones.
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
  // The first message of a new window finds no object in its user data, and takes the one being
  // built. Once WM_NCDESTROY has cleared the user data, a later message goes to the default
  // procedure.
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
      // `lparam` is the handle of the control that sent the command. It is null for a menu or an
      // accelerator, whose commands are dropped.
      if (lparam != 0) OnCommand(LOWORD(wparam), HIWORD(wparam));
      return 0;
    case WM_TIMER:
      OnTimer(wparam);
      return 0;
    case WM_CTLCOLORSTATIC: {
      auto* dc = reinterpret_cast<HDC>(wparam);
      // placed_ is still null for messages that arrive while the window is being created.
      const PlacedControl* placed =
          placed_ != nullptr ? placed_->Find(reinterpret_cast<HWND>(lparam))
                             : nullptr;
      if (placed == nullptr || !IsLabel(placed->look)) {
        break;  // the check boxes keep their own opaque background
      }
      // The label looks transparent: the picture under it is drawn as its
      // background, and the brush it then fills with draws nothing.
      POINT origin{0, 0};
      // Finds the label's corner in the window's client area. For a label at (40, 100) the picture
      // is drawn at (-40, -100) in the label's own coordinates, which puts the picture's point
      // (40, 100) at the label's corner, in line with what Paint() drew around it.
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
      const WindowSize outer = OuterSize(dpi_, frame_dpi_);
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
    case WM_NOTIFY:
      // Only the binding labels were added without a text of their own, so they are what asks
      // here. An empty answer makes the tooltip show nothing.
      if (!hints_.Answer(lparam, [this](HWND label) {
            const std::optional<CaptureSlot> binding = BindingOfLabel(label);
            return binding ? Widen(SharedHint(SharedWith(*binding)))
                           : std::wstring();
          })) {
        break;
      }
      return 0;
    case WM_ACTIVATE:
      // The focus goes back to the control that had it when the window was
      // left (for a message box, another program), not to the first one.
      if (LOWORD(wparam) == WA_INACTIVE) {
        // At this point the focus has not left yet, so GetFocus() still names the control to come
        // back to. The window is not its own child: if it holds the focus itself, focus_ keeps the
        // earlier control.
        HWND focus = GetFocus();
        if (focus != nullptr && IsChild(window_, focus)) focus_ = focus;
      } else if (focus_ != nullptr && IsWindowVisible(window_)) {
        SetFocus(focus_);
      }
      // The default procedure would give the focus to the window itself instead of the control.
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
  ApplyDpi(PlaceOnMonitor(monitor, frame_dpi_).dpi);
  // Only the corner of the suggested rectangle is used, because its size knows nothing of a layout
  // kept at a lower step than the frame. dpi_ and frame_dpi_ are both new by now, so
  // WM_GETMINMAXINFO, which limits the resize below, allows this very size.
  const WindowSize size = OuterSize(dpi_, frame_dpi_);
  const POINT place =
      KeepInWorkArea(monitor, {suggested.left, suggested.top}, size);
  SetWindowPos(window_, nullptr, place.x, place.y, size.w, size.h,
               SWP_NOZORDER | SWP_NOACTIVATE);
  return 0;
}

// `code` says what happened and `id` to which control. Slot controls are looked up before the
// window's own, and a click on either first updates the default button's frame.
void Win32LauncherWindow::OnCommand(int id, int code) {
  const std::optional<Control> window_control = ControlOfId(id);
  if (code == CBN_KILLFOCUS && (window_control == Control::kVideoModeList ||
                                window_control == Control::kLanguageList)) {
    // The field's text shows selected only while the player is in it.
    UnselectListText(control(*window_control));
    return;
  }
  if (code != BN_CLICKED) return;
  // Done before the launcher acts: an action that opens a box would take the focus from the
  // clicked button. A focused check box leaves the frame where it was.
  MarkDefaultButton(window_, GetFocus());
  if (const std::optional<SlotControlOfId> slot_control =
          SlotControlWithId(id)) {
    const int slot = slot_control->slot;
    if (slot_control->control == SlotControl::kKeyboardButton) {
      launcher_->OnCaptureClick({BindingColumn::kKeyboard, slot});
    } else if (slot_control->control == SlotControl::kControllerButton) {
      launcher_->OnCaptureClick({BindingColumn::kController, slot});
    }
    return;
  }
  if (!window_control) return;
  switch (*window_control) {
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
    // A click on a check box needs no action, as its state is read when Fullscreen() or
    // PauseInBackground() is called.
    default:
      break;
  }
}

void Win32LauncherWindow::OnTimer(UINT_PTR id) {
  // A tick that belongs to no capture is ignored.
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
  // The widened text is a temporary that lives until the end of the statement, and SendMessageW
  // returns only after the list has handled it.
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
  // Whatever is not BST_CHECKED counts as off, including the 0 SendMessageW returns for a null
  // window.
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

// Returns the text as it was set, not as the label shows it, since SetLabelText() converts it for
// display. The label is read only until the first SetKeyName(). An empty text counts as set: after
// SetKeyName(3, "") this returns "" for slot 3. Keycode() and ButtonNumber() work the same way.
std::string Win32LauncherWindow::KeyName(int slot) const {
  const auto& text = slot_texts_[slot].key_name;
  return text ? *text : TextOf(slots_[slot].key_name);
}

void Win32LauncherWindow::SetKeyName(int slot, std::string_view text) {
  slot_texts_[slot].key_name = std::string(text);
  SetLabelText(slots_[slot].key_name, text);
  // Follows the label's change, because the name is built from the text the label then holds.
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
  // Reads the caption back from the button, so it must come after SetCaption().
  UpdateCaptureName(capture);
}

void Win32LauncherWindow::ShowBindingShared(CaptureSlot binding,
                                            std::span<const int> shared_with) {
  // Stored before the name is rebuilt, which reads this list; the label's hint reads it later,
  // when the tooltip asks. The numbers are copied, so the caller's span need not outlive the call.
  // An empty span means the binding is not shared, and gives back the plain colour without the
  // line.
  SharedWith(binding).assign(shared_with.begin(), shared_with.end());
  UpdateCaptureName(binding);
  placed_->ShowShared(slots_[binding.slot].binding_label(binding.column),
                      !shared_with.empty());
}

void Win32LauncherWindow::ShowModalMessage(std::string_view caption,
                                           std::string_view text,
                                           MessageIcon icon) {
  // Returns only when the box is closed. The box runs a message loop of its own meanwhile, so
  // paints and timer ticks still reach Handle().
  MessageBoxW(window_, Widen(text).c_str(), Widen(caption).c_str(),
              MB_OK | (icon == MessageIcon::kError ? MB_ICONERROR : 0));
}

void Win32LauncherWindow::ShowModelessMessage(std::string_view caption,
                                              std::string_view text) {
  OpenMessageWindow(caption, text, icons_.BoxIcon(window_));
}

// Waits without disabling the main window: the box is modeless, and the program's own loop is
// pumped here until the box has destroyed itself. If no box could be opened, it returns at once.
void Win32LauncherWindow::ShowMessageUntilClosed(std::string_view caption,
                                                 std::string_view text) {
  HWND box = OpenMessageWindow(caption, text, icons_.BoxIcon(window_));
  while (box != nullptr && IsWindow(box)) {
    // A false result means WM_QUIT has been taken off the queue, so it is posted again with the
    // same exit status.
    if (!loop_.Pump()) {
      // Quitting: the main loop must see it too.
      PostQuitMessage(loop_.exit_status());
      return;
    }
  }
}

void Win32LauncherWindow::Beep() { MessageBeep(MB_OK); }

void Win32LauncherWindow::ArmTimer(CaptureSlot capture, double seconds) {
  // The ticks come back as WM_TIMER and go through OnTimer().
  timers_.Arm(window_, capture, seconds);
}

bool Win32LauncherWindow::TimerArmed(CaptureSlot capture) const {
  return timers_.Armed(capture);
}

void Win32LauncherWindow::CancelTimer(CaptureSlot capture) {
  timers_.Cancel(window_, capture);
}

// May be called again: the place is set and the hints are requested only the first time, while the
// focus goes to the Save button on each call. Placing comes before ShowWindow so that the window
// is not seen to jump. UpdateWindow paints at once instead of waiting for the message loop, which
// puts the first paint ahead of the posted message.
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
