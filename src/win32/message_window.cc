#include "win32/message_window.h"

// After windows.h, which message_window.h includes.
#include <oleacc.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/win32/win32_wide_text.h"
#include "win32/control_annotation.h"
#include "win32/dpi_scale.h"
#include "win32/window_class.h"

namespace qlm {
namespace {

constexpr wchar_t kClassName[] = L"QuillmoorMessageBox";

// Sizes at 96 DPI, as the system's own message boxes have them.
constexpr int kMargin = 12;
constexpr int kButtonWidth = 75;
constexpr int kButtonHeight = 23;
constexpr int kMaxTextWidth = 440;
constexpr int kMinTextWidth = 180;
// How far a box stands from one already open where it would stand.
constexpr int kCascadeStep = 24;

constexpr UINT kTextFormat = DT_WORDBREAK | DT_NOPREFIX | DT_EXPANDTABS;

struct MessageWindow {
  HWND window = nullptr;
  HWND text = nullptr;
  HWND ok = nullptr;
  HFONT font = nullptr;
  std::wstring body;
};

std::vector<HWND>& OpenWindows() {
  static std::vector<HWND> windows;
  return windows;
}

MessageWindow* BoxOf(HWND window) {
  return reinterpret_cast<MessageWindow*>(
      GetWindowLongPtrW(window, GWLP_USERDATA));
}

// Sizes the box to its text at `dpi`. Without `suggested` (the system's
// place after a move to another monitor), the box is centred on the work
// area of the primary monitor.
void Layout(MessageWindow& box, int dpi, const RECT* suggested) {
  const LOGFONTW message_font = MessageFont(dpi);
  HFONT font = CreateFontIndirectW(&message_font);
  SendMessageW(box.text, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
  SendMessageW(box.ok, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
  if (box.font != nullptr) DeleteObject(box.font);
  box.font = font;

  RECT text_rect{0, 0, Scaled(kMaxTextWidth, dpi), 0};
  HDC dc = GetDC(box.text);
  HGDIOBJ old_font = SelectObject(dc, font);
  DrawTextW(dc, box.body.c_str(), static_cast<int>(box.body.size()), &text_rect,
            kTextFormat | DT_CALCRECT);
  SelectObject(dc, old_font);
  ReleaseDC(box.text, dc);

  const int margin = Scaled(kMargin, dpi);
  const int text_width =
      std::max<int>(text_rect.right, Scaled(kMinTextWidth, dpi));
  const int text_height = text_rect.bottom;
  const int button_width = Scaled(kButtonWidth, dpi);
  const int button_height = Scaled(kButtonHeight, dpi);
  const int client_width = margin + text_width + margin;
  const int client_height =
      margin + text_height + margin + button_height + margin;
  SetWindowPos(box.text, nullptr, margin, margin, text_width, text_height,
               SWP_NOZORDER | SWP_NOACTIVATE);
  SetWindowPos(box.ok, nullptr, (client_width - button_width) / 2,
               client_height - margin - button_height, button_width,
               button_height, SWP_NOZORDER | SWP_NOACTIVATE);

  RECT frame{0, 0, client_width, client_height};
  AddFrame(frame, static_cast<DWORD>(GetWindowLongPtrW(box.window, GWL_STYLE)),
           static_cast<DWORD>(GetWindowLongPtrW(box.window, GWL_EXSTYLE)), dpi);
  const int width = frame.right - frame.left;
  const int height = frame.bottom - frame.top;
  int left, top;
  if (suggested != nullptr) {
    left = suggested->left;
    top = suggested->top;
  } else {
    RECT work{0, 0, GetSystemMetrics(SM_CXSCREEN),
              GetSystemMetrics(SM_CYSCREEN)};
    SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
    left = std::max<int>(work.left, (work.left + work.right - width) / 2);
    top = std::max<int>(work.top, (work.top + work.bottom - height) / 2);
    // A box does not hide one still open (About clicked twice): it goes a
    // step down and to the right of it, while that keeps it on the screen.
    const int step = Scaled(kCascadeStep, dpi);
    for (bool moved = true; moved;) {
      moved = false;
      for (HWND other : OpenWindows()) {
        RECT place{};
        if (other == box.window || !GetWindowRect(other, &place)) continue;
        if (place.left == left && place.top == top &&
            left + step + width <= work.right &&
            top + step + height <= work.bottom) {
          left += step;
          top += step;
          moved = true;
        }
      }
    }
  }
  SetWindowPos(box.window, nullptr, left, top, width, height,
               SWP_NOZORDER | SWP_NOACTIVATE);
  InvalidateRect(box.window, nullptr, TRUE);
}

LRESULT CALLBACK MessageWindowProc(HWND window, UINT message, WPARAM wparam,
                                   LPARAM lparam) {
  MessageWindow* box = BoxOf(window);
  switch (message) {
    case WM_COMMAND:
      if (LOWORD(wparam) == IDOK || LOWORD(wparam) == IDCANCEL) {
        DestroyWindow(window);
        return 0;
      }
      break;
    case WM_ACTIVATE:
      // The OK button holds the focus whenever the box is active, so that
      // Enter and Space close it.
      if (LOWORD(wparam) != WA_INACTIVE && box != nullptr) SetFocus(box->ok);
      return 0;
    case WM_DPICHANGED:
      if (box != nullptr) {
        Layout(*box, HIWORD(wparam), reinterpret_cast<const RECT*>(lparam));
      }
      return 0;
    case WM_NCDESTROY: {
      ClearAnnotations(window);
      std::vector<HWND>& windows = OpenWindows();
      windows.erase(std::remove(windows.begin(), windows.end(), window),
                    windows.end());
      if (box != nullptr) {
        if (box->font != nullptr) DeleteObject(box->font);
        delete box;
        SetWindowLongPtrW(window, GWLP_USERDATA, 0);
      }
      break;
    }
    default:
      break;
  }
  return DefWindowProcW(window, message, wparam, lparam);
}

ATOM RegisterMessageClass(HINSTANCE instance) {
  static const ATOM atom =
      RegisterWindowClass(instance, MessageWindowProc, kClassName);
  return atom;
}

}  // namespace

HWND OpenMessageWindow(std::string_view caption, std::string_view text,
                       HICON icon) {
  HINSTANCE instance = GetModuleHandleW(nullptr);
  RegisterMessageClass(instance);
  auto box = new MessageWindow;
  box->body = Widen(text);
  constexpr DWORD kStyle = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU;
  box->window = CreateWindowExW(
      WS_EX_DLGMODALFRAME, kClassName, Widen(caption).c_str(), kStyle,
      CW_USEDEFAULT, CW_USEDEFAULT, 0, 0, nullptr, nullptr, instance, nullptr);
  if (box->window == nullptr) {
    delete box;
    return nullptr;
  }
  SetWindowLongPtrW(box->window, GWLP_USERDATA,
                    reinterpret_cast<LONG_PTR>(box));
  OpenWindows().push_back(box->window);
  if (icon != nullptr) {
    SendMessageW(box->window, WM_SETICON, ICON_BIG,
                 reinterpret_cast<LPARAM>(icon));
    SendMessageW(box->window, WM_SETICON, ICON_SMALL,
                 reinterpret_cast<LPARAM>(icon));
  }
  box->text = CreateWindowExW(0, L"STATIC", box->body.c_str(),
                              WS_CHILD | WS_VISIBLE | SS_LEFT | SS_NOPREFIX, 0,
                              0, 0, 0, box->window, nullptr, instance, nullptr);
  box->ok = CreateWindowExW(
      0, L"BUTTON", L"OK",
      WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON, 0, 0, 0, 0,
      box->window, reinterpret_cast<HMENU>(static_cast<INT_PTR>(IDOK)),
      instance, nullptr);
  Layout(*box, DpiOf(box->window), nullptr);
  // Screen readers read a dialog's text when it opens, as they do the
  // system's message boxes, and hear of it as an alert.
  AnnotateRole(box->window, ROLE_SYSTEM_DIALOG);
  AnnotateDescription(box->window, box->body);
  ShowWindow(box->window, SW_SHOW);
  SetForegroundWindow(box->window);
  SetFocus(box->ok);
  AnnounceAlert(box->window);
  return box->window;
}

bool IsMessageWindow(HWND window) {
  const std::vector<HWND>& windows = OpenWindows();
  return std::find(windows.begin(), windows.end(), window) != windows.end();
}

void CloseMessageWindows() {
  // Destroying a box takes it off the list.
  while (!OpenWindows().empty()) DestroyWindow(OpenWindows().back());
}

}  // namespace qlm
