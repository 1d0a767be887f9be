#include "win32/message_loop.h"

#include <utility>

#include "platform/win32/win32_keys_down.h"
#include "win32/message_window.h"
#include "win32/push_buttons.h"

namespace qlm {
namespace {

KeyEventKind KindOf(const MSG& message) {
  switch (message.message) {
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
      return KeyEventKind::kPress;
    case WM_KEYUP:
    case WM_SYSKEYUP:
      return KeyEventKind::kRelease;
    case WM_CHAR:
    case WM_DEADCHAR:
    case WM_SYSCHAR:
    case WM_SYSDEADCHAR:
      return KeyEventKind::kCharacter;
    default:
      return KeyEventKind::kOther;
  }
}

}  // namespace

MessageLoop::MessageLoop(std::function<HWND()> main_window,
                         std::function<bool()> keyboard_capture_pending)
    : main_window_(std::move(main_window)),
      keyboard_capture_pending_(std::move(keyboard_capture_pending)) {}

void MessageLoop::NoteKeyboardCaptureTick() {
  hold_back_.NoteCaptureTick(KeysDownNow());
}

bool MessageLoop::HoldsBack(const MSG& message) {
  // Whether a key was down when this message was sent, not now: a repeat
  // of the held key still waiting when it is released would otherwise get
  // through, and its release after it.
  return hold_back_.HoldsBack(KindOf(message), keyboard_capture_pending_(),
                              KeysDownAtMessage);
}

bool MessageLoop::HandleKeys(MSG& message) {
  HWND window = main_window_();
  // Escape and Enter close an open list (Escape without picking the entry
  // under the mouse); the dialog manager would take them for the window's
  // Cancel and OK, which it has none of, and the key would be lost.
  if (message.message == WM_KEYDOWN &&
      (message.wParam == VK_ESCAPE || message.wParam == VK_RETURN)) {
    HWND focus = GetFocus();
    HWND list = focus != nullptr ? GetParent(focus) : nullptr;
    if (list != nullptr && GetParent(list) == window &&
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
    if (parent != nullptr && (parent == window || IsMessageWindow(parent)) &&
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
  return root != nullptr && (root == window || IsMessageWindow(root)) &&
         IsDialogMessageW(root, &message);
}

bool MessageLoop::Pump() {
  MSG message;
  const BOOL got = GetMessageW(&message, nullptr, 0, 0);
  if (got == 0) {
    exit_status_ = static_cast<int>(message.wParam);
    return false;
  }
  if (got == -1) return false;
  if (HoldsBack(message) || HandleKeys(message)) return true;
  TranslateMessage(&message);
  DispatchMessageW(&message);
  return true;
}

int MessageLoop::Run() {
  while (Pump()) {
  }
  return exit_status_;
}

}  // namespace qlm
