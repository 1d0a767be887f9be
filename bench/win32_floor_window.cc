// The floor that the Windows launcher's start-up and memory are measured
// against under Wine: a plain Win32 window with the launcher's controls at
// their places (launcher/window_layout.h) and nothing else. No settings
// file, no picture, no icon, no tooltips, no services: what the launcher
// costs beyond this program is its own.
#include <windows.h>

#include <algorithm>
#include <string>
#include <string_view>

#include "launcher/window_layout.h"
#include "platform/win32/win32_wide_text.h"
#include "settings/binding_slots.h"
#include "settings/languages.h"
#include "settings/video_modes.h"
#include "win32/window_class.h"

namespace qlm {
namespace {

constexpr wchar_t kWindowClass[] = L"QuillmoorFloor";
constexpr wchar_t kWindowCaption[] = L"Quillmoor launcher";
constexpr DWORD kWindowStyle = WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN;
// The height of a drop-down list's open list.
constexpr int kOpenListHeight = 240;

// A negative height asks CreateFontW for characters of that many pixels, where a positive one
// would include the internal leading and give smaller letters. The caller owns the font.
HFONT MakeFont(int pixels, bool bold) {
  return CreateFontW(-pixels, 0, 0, 0, bold ? FW_BOLD : FW_NORMAL, FALSE, FALSE,
                     FALSE, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS,
                     CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY,
                     DEFAULT_PITCH | FF_DONTCARE, L"MS Sans Serif");
}

// Controls keep the font handle without owning it, so `font` has to outlive the child. The redraw
// flag is FALSE because the parent has not been shown yet when wWinMain adds its controls.
HWND AddChild(HWND parent, const wchar_t* window_class, std::string_view text,
              DWORD style, const Box& box, HFONT font) {
  HWND child = CreateWindowExW(
      0, window_class, Widen(text).c_str(), WS_CHILD | style, box.x, box.y,
      box.w, box.h, parent, nullptr, GetModuleHandleW(nullptr), nullptr);
  SendMessageW(child, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
  return child;
}

// A combo box takes its open list's height as part of its own at creation: a place 20 high is
// created 260 high, and the closed field still gets its height from the font.
HWND AddList(HWND parent, const ControlPlace& place, HFONT font) {
  Box box = place.box;
  box.h += kOpenListHeight;
  HWND list = AddChild(
      parent, L"COMBOBOX", place.text,
      WS_VISIBLE | WS_TABSTOP | WS_VSCROLL | CBS_DROPDOWN | CBS_AUTOHSCROLL,
      box, font);
  SetWindowTextW(list, Widen(place.text).c_str());
  return list;
}

// Without CBS_SORT each string goes to the end, so the entries keep the order of the calls. The
// list stores its own copy, which is why a temporary will do.
void AddEntry(HWND list, std::string_view text) {
  SendMessageW(list, CB_ADDSTRING, 0,
               reinterpret_cast<LPARAM>(Widen(text).c_str()));
}

// DefWindowProcW answers WM_CLOSE by destroying the window, which leads here to WM_DESTROY; the
// quit message posted then ends the loop in wWinMain.
LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wparam,
                            LPARAM lparam) {
  if (message == WM_DESTROY) {
    PostQuitMessage(0);
    return 0;
  }
  return DefWindowProcW(window, message, wparam, lparam);
}

}  // namespace
}  // namespace qlm

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int) {
  using namespace qlm;
  RegisterWindowClass(instance, WindowProc, kWindowClass);

  // The layout gives the client area, so the frame and caption are added around it. The adjusted
  // left and top turn negative, hence the subtractions.
  RECT frame{0, 0, kClientWidth, kClientHeight};
  AdjustWindowRectEx(&frame, kWindowStyle, FALSE, 0);
  const int width = frame.right - frame.left;
  const int height = frame.bottom - frame.top;
  // Created without WS_VISIBLE, so the controls are in place before anything is shown. std::max
  // keeps the corner on the screen: 800 wide on a 640 screen would start at -80, and starts at 0.
  HWND window =
      CreateWindowExW(0, kWindowClass, kWindowCaption, kWindowStyle,
                      std::max(0, (GetSystemMetrics(SM_CXSCREEN) - width) / 2),
                      std::max(0, (GetSystemMetrics(SM_CYSCREEN) - height) / 2),
                      width, height, nullptr, nullptr, instance, nullptr);
  if (window == nullptr) return 1;

  HFONT window_font = MakeFont(kWindowFontPixels, false);
  HFONT label_font = MakeFont(kLabelFontPixels, true);
  HWND save = nullptr;
  HWND modes = nullptr;
  HWND languages = nullptr;
  // Tab moves through the children in the order they are created, so the order of kWindowControls,
  // then of the slots, is the keyboard's order.
  for (const ControlPlace& place : kWindowControls) {
    switch (place.kind) {
      case ControlKind::kPushButton: {
        HWND button = AddChild(window, L"BUTTON", place.text,
                               WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON,
                               place.box, window_font);
        if (place.control == Control::kSave) save = button;
        break;
      }
      case ControlKind::kDropDownList: {
        HWND list = AddList(window, place, window_font);
        (place.control == Control::kVideoModeList ? modes : languages) = list;
        break;
      }
      case ControlKind::kCheckBox:
        AddChild(window, L"BUTTON", place.text,
                 WS_VISIBLE | WS_TABSTOP | BS_AUTOCHECKBOX, place.box,
                 window_font);
        break;
      case ControlKind::kHeading:
        AddChild(window, L"STATIC", place.text,
                 WS_VISIBLE | SS_LEFTNOWORDWRAP | SS_NOPREFIX, place.box,
                 label_font);
        break;
    }
  }
  for (int slot = 0; slot < kSlotCount; ++slot) {
    for (const SlotControlPlace& place : kSlotRowControls) {
      const Box box = PlaceOf(place.control, slot);
      const std::string_view text = DesignTextOf(place.control, slot);
      switch (place.control) {
        case SlotControl::kKeyboardButton:
        case SlotControl::kControllerButton:
          AddChild(window, L"BUTTON", text,
                   WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON, box, window_font);
          break;
        case SlotControl::kKeycode:  // hidden, as in the launcher
          AddChild(window, L"STATIC", text, SS_LEFT | SS_NOPREFIX, box,
                   label_font);
          break;
        default:
          AddChild(window, L"STATIC", text,
                   WS_VISIBLE | SS_LEFTNOWORDWRAP | SS_NOPREFIX, box,
                   label_font);
          break;
      }
    }
  }
  for (const VideoMode& mode : kVideoModes) AddEntry(modes, mode.text);
  for (const Language& language : kLanguages)
    AddEntry(languages, language.name);

  ShowWindow(window, SW_SHOW);
  UpdateWindow(window);
  SetForegroundWindow(window);
  SetFocus(save);

  MSG message;
  // GetMessageW returns 0 for WM_QUIT and -1 on an error, and both end the loop. IsDialogMessageW
  // gives Tab and the arrow keys their dialog meaning; what it has handled must not be dispatched
  // again.
  while (GetMessageW(&message, nullptr, 0, 0) > 0) {
    if (IsDialogMessageW(window, &message)) continue;
    TranslateMessage(&message);
    DispatchMessageW(&message);
  }
  DeleteObject(window_font);
  DeleteObject(label_font);
  return static_cast<int>(message.wParam);
}
