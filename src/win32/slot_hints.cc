#include "win32/slot_hints.h"

#include <commctrl.h>

#include <string_view>

#include "platform/win32/win32_system_library.h"
#include "platform/win32/win32_wide_text.h"
#include "settings/binding_slots.h"

namespace qlm {
namespace {

// The common controls' DLL, loaded once (LoadSystemLibrary); kept loaded
// for as long as the program runs, as the hints' window lives in it. False
// where it cannot be had.
bool LoadCommonControls() {
  using InitCommonControlsExCall = BOOL(WINAPI*)(const INITCOMMONCONTROLSEX*);
  const HMODULE controls = LoadSystemLibrary(L"comctl32.dll");
  if (controls == nullptr) return false;
  const auto init =
      reinterpret_cast<InitCommonControlsExCall>(reinterpret_cast<void*>(
          GetProcAddress(controls, "InitCommonControlsEx")));
  if (init == nullptr) return false;
  const INITCOMMONCONTROLSEX classes{sizeof(classes), ICC_BAR_CLASSES};
  init(&classes);
  return true;
}

// Adds the hint of `control`, a child of `window`: `text`, or
// LPSTR_TEXTCALLBACKW to be asked for it.
void AddTool(HWND tooltip, HWND window, HWND control, wchar_t* text) {
  TTTOOLINFOW tool{};
  // The size the classic common controls know: the program declares no
  // visual styles, so those are the ones it gets.
  tool.cbSize = TTTOOLINFOW_V2_SIZE;
  tool.uFlags = TTF_IDISHWND | TTF_SUBCLASS;
  tool.hwnd = window;
  tool.uId = reinterpret_cast<UINT_PTR>(control);
  tool.lpszText = text;  // copied by the tooltip control
  SendMessageW(tooltip, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&tool));
}

}  // namespace

void SlotHints::Make(HWND window, const SlotRows<HWND>& rows, HFONT font) {
  if (tooltip_ != nullptr || window == nullptr || !LoadCommonControls()) {
    return;
  }
  tooltip_ =
      CreateWindowExW(WS_EX_TOPMOST, TOOLTIPS_CLASSW, nullptr,
                      WS_POPUP | TTS_ALWAYSTIP | TTS_NOPREFIX, CW_USEDEFAULT,
                      CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, window,
                      nullptr, GetModuleHandleW(nullptr), nullptr);
  if (tooltip_ == nullptr) return;
  SetFont(font);
  for (int slot = 0; slot < kSlotCount; ++slot) {
    const std::string_view hint = kBindingSlots[slot].hint;
    if (hint.empty()) continue;
    std::wstring text = Widen(hint);
    for (HWND button :
         {rows[slot].keyboard_button, rows[slot].controller_button}) {
      AddTool(tooltip_, window, button, text.data());
    }
  }
  for (const BindingColumn column :
       {BindingColumn::kKeyboard, BindingColumn::kController}) {
    for (int slot = 0; slot < kSlotCount; ++slot) {
      AddTool(tooltip_, window, rows[slot].binding_label(column),
              LPSTR_TEXTCALLBACKW);
    }
  }
}

void SlotHints::SetFont(HFONT font) {
  if (tooltip_ == nullptr) return;
  SendMessageW(tooltip_, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
}

bool SlotHints::Answer(LPARAM notification,
                       const std::function<std::wstring(HWND label)>& text_of) {
  const auto* header = reinterpret_cast<const NMHDR*>(notification);
  if (header->code != TTN_GETDISPINFOW) return false;
  auto* info = reinterpret_cast<NMTTDISPINFOW*>(notification);
  shown_ = text_of(reinterpret_cast<HWND>(info->hdr.idFrom));
  info->hinst = nullptr;
  info->szText[0] = L'\0';
  info->lpszText = shown_.data();
  return true;
}

}  // namespace qlm
