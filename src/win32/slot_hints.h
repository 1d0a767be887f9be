// The pop-up hints of the launcher window's binding slots: over both capture
// buttons of a slot, the slot's hint where it has one (settings/
// binding_slots.h); over a binding label, a text asked of the window each
// time the hint is about to show (a shared binding names the other
// actions; a binding of its own gives none). No other control shows a
// hint. They come from the common controls, whose DLL (with its classes
// registered on loading) is loaded only when the hints are made.
#ifndef QLM_WIN32_SLOT_HINTS_H_
#define QLM_WIN32_SLOT_HINTS_H_

#include <windows.h>

#include <functional>
#include <string>

#include "launcher/slot_row.h"

namespace qlm {

class SlotHints {
 public:
  // Makes the hints of the controls of `rows`, children of `window`, their
  // text in `font`. Does nothing once made; makes none where the system
  // gives no common controls.
  void Make(HWND window, const SlotRows<HWND>& rows, HFONT font);
  // The hints' window; null before they are made.
  HWND window() const { return tooltip_; }
  void SetFont(HFONT font);
  // Answers a WM_NOTIFY of the window asking for a label's hint text with
  // `text_of(label)`; false, answering nothing, for another notification.
  bool Answer(LPARAM notification,
              const std::function<std::wstring(HWND label)>& text_of);

 private:
  HWND tooltip_ = nullptr;
  std::wstring shown_;  // the text of the hint the system shows now
};

}  // namespace qlm

#endif  // QLM_WIN32_SLOT_HINTS_H_
