// The one-shot timers of the captures, one for each binding slot of each
// column, which tick as WM_TIMER messages of the window they are set on.
#ifndef QLM_WIN32_CAPTURE_TIMERS_H_
#define QLM_WIN32_CAPTURE_TIMERS_H_

#include <windows.h>

#include <array>
#include <optional>

#include "launcher/launcher_view.h"
#include "settings/binding_slots.h"

namespace qlm {

class CaptureTimers {
 public:
  // Arms the timer of `capture` on `window` to tick once in `seconds`
  // (anew, if armed). Throws std::runtime_error when the system has no
  // timer left.
  void Arm(HWND window, CaptureSlot capture, double seconds);
  bool Armed(CaptureSlot capture) const;
  // Disarms it; `window` null once the window is destroyed, which took its
  // timers with it.
  void Cancel(HWND window, CaptureSlot capture);
  // The capture whose timer ticked, for a WM_TIMER of `window` with
  // identifier `id`, disarmed now; none when `id` is no armed capture's.
  std::optional<CaptureSlot> Tick(HWND window, UINT_PTR id);

 private:
  // By column, then slot.
  std::array<std::array<bool, kSlotCount>, 2> armed_{};
};

}  // namespace qlm

#endif  // QLM_WIN32_CAPTURE_TIMERS_H_
