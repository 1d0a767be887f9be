#include "launcher/key_hold_back.h"

namespace qlm {

bool KeyHoldBack::HoldsBack(KeyEventKind kind, bool capture_pending,
                            const std::function<KeySet()>& held_now) {
  if (kind == KeyEventKind::kOther) return false;
  if (capture_pending) return true;
  if (held_at_tick_.none()) return false;
  if ((held_now() & held_at_tick_).any()) return true;
  held_at_tick_.reset();
  // The release of a key held for the capture ends the holding back; a new
  // key pressed after it counts as usual.
  return kind == KeyEventKind::kRelease;
}

}  // namespace qlm
