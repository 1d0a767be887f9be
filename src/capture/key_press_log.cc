#include "capture/key_press_log.h"

namespace qlm {
namespace {

bool InRange(int key) { return key >= 0 && key < 256; }

}  // namespace

void KeyPressLog::Arm(int capture, const KeySet& down) {
  captures_[capture] = Capture{down, KeySet()};
}

void KeyPressLog::Disarm(int capture) { captures_.erase(capture); }

void KeyPressLog::Pressed(int key) {
  if (!InRange(key)) return;
  for (auto& [id, capture] : captures_) {
    if (!capture.down_since_arming.test(key)) capture.pressed.set(key);
  }
}

void KeyPressLog::Released(int key) {
  if (!InRange(key)) return;
  for (auto& [id, capture] : captures_) capture.down_since_arming.reset(key);
}

KeySet KeyPressLog::Take(int capture, const KeySet& down) {
  const auto found = captures_.find(capture);
  if (found == captures_.end()) return down;
  const KeySet counting =
      (down & ~found->second.down_since_arming) | found->second.pressed;
  captures_.erase(found);
  return counting;
}

}  // namespace qlm
