/*
 * Gives each column and slot a timer identifier of its own and keeps an armed flag beside it. Arm
 * sets the timer and then the flag, Cancel clears both, and Tick turns an identifier back into its
 * capture. The flag decides whether a tick counts, because KillTimer does not remove a WM_TIMER
 * already posted.
 */
#include "win32/capture_timers.h"

#include <algorithm>
#include <stdexcept>

namespace qlm {
namespace {

// Timer identifiers, one per capture slot.
constexpr UINT_PTR kTimerIdBase = 1;

constexpr BindingColumn kColumns[] = {BindingColumn::kKeyboard,
                                      BindingColumn::kController};

int ColumnIndex(BindingColumn column) {
  return column == BindingColumn::kKeyboard ? 0 : 1;
}

UINT_PTR TimerId(CaptureSlot capture) {
  // If kSlotCount were 10, controller slot 3 would get 1 + 1 * 10 + 3 = 14.
  return kTimerIdBase +
         static_cast<UINT_PTR>(ColumnIndex(capture.column) * kSlotCount +
                               capture.slot);
}

}  // namespace

void CaptureTimers::Arm(HWND window, CaptureSlot capture, double seconds) {
  // Negative times become zero, and the added half makes the cast round to nearest: 12.6 ms
  // becomes 13.1, then 13.
  const double milliseconds = std::max(seconds * 1000.0, 0.0) + 0.5;
  if (SetTimer(window, TimerId(capture), static_cast<UINT>(milliseconds),
               nullptr) == 0) {
    throw std::runtime_error("Not enough timers available");
  }
  armed_[ColumnIndex(capture.column)][capture.slot] = true;
}

bool CaptureTimers::Armed(CaptureSlot capture) const {
  return armed_[ColumnIndex(capture.column)][capture.slot];
}

void CaptureTimers::Cancel(HWND window, CaptureSlot capture) {
  if (window != nullptr) KillTimer(window, TimerId(capture));
  armed_[ColumnIndex(capture.column)][capture.slot] = false;
}

std::optional<CaptureSlot> CaptureTimers::Tick(HWND window, UINT_PTR id) {
  for (const BindingColumn column : kColumns) {
    for (int slot = 0; slot < kSlotCount; ++slot) {
      const CaptureSlot capture{column, slot};
      if (TimerId(capture) != id) continue;
      // One tick only.
      KillTimer(window, id);
      bool& armed = armed_[ColumnIndex(column)][slot];
      // A tick left over from a cancelled capture ends here.
      if (!armed) return std::nullopt;
      armed = false;
      return capture;
    }
  }
  return std::nullopt;
}

}  // namespace qlm
