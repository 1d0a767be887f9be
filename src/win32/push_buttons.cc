/*
 * Tells push buttons from the rest of the Button class by the type bits of their style, and moves
 * the default frame among one window's direct children.
 */
#include "win32/push_buttons.h"

namespace qlm {

bool IsPushButton(HWND window) {
  wchar_t window_class[16] = {};
  GetClassNameW(window, window_class, 16);
  if (lstrcmpiW(window_class, L"Button") != 0) return false;
  const LONG_PTR type = GetWindowLongPtrW(window, GWL_STYLE) & BS_TYPEMASK;
  return type == BS_PUSHBUTTON || type == BS_DEFPUSHBUTTON;
}

void MarkDefaultButton(HWND parent, HWND focus) {
  if (focus == nullptr || !IsPushButton(focus) || GetParent(focus) != parent) {
    return;
  }
  for (HWND child = GetWindow(parent, GW_CHILD); child != nullptr;
       child = GetWindow(child, GW_HWNDNEXT)) {
    if (!IsPushButton(child)) continue;
    const LONG_PTR type = GetWindowLongPtrW(child, GWL_STYLE) & BS_TYPEMASK;
    const LONG_PTR wanted = child == focus ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON;
    // BM_SETSTYLE with TRUE redraws the button, so one that already has its wanted style is
    // skipped.
    if (type != wanted) {
      SendMessageW(child, BM_SETSTYLE, static_cast<WPARAM>(wanted), TRUE);
    }
  }
}

}  // namespace qlm
