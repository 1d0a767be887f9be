// Which keys count at a keyboard capture's tick. Players tap the key they
// want after clicking, so a key counts when it is held at the tick or when it
// went down after the capture was armed (a tap, however short). A key that
// was already down when the capture was armed (the Enter or Space that
// pressed the capture button, a key held since before the click) does not
// count until it is released and pressed again.
//
// Keys are numbered 0 to 255 in whatever numbering the system reports them
// (X keycodes, Windows virtual-key codes); the log never names them. Several
// captures may be armed at once, each with its own start.
#ifndef QLM_CAPTURE_KEY_PRESS_LOG_H_
#define QLM_CAPTURE_KEY_PRESS_LOG_H_

#include <bitset>
#include <map>

namespace qlm {

using KeySet = std::bitset<256>;

class KeyPressLog {
 public:
  // Arms capture `capture` (anew, if it was armed), `down` being the keys
  // down at this moment.
  void Arm(int capture, const KeySet& down);
  // Forgets capture `capture`; nothing when it is not armed.
  void Disarm(int capture);
  bool AnyArmed() const { return !captures_.empty(); }

  // The system reports key `key` down or up. A report of a key down while
  // the log holds it down since the arming (a key's repeat) is no new press.
  void Pressed(int key);
  void Released(int key);

  // The keys that count for capture `capture` when `down` are the keys down
  // now: those down now that were not down since before its arming, and
  // those pressed since its arming. Disarms it. For a capture that is not
  // armed, `down`.
  KeySet Take(int capture, const KeySet& down);

 private:
  struct Capture {
    KeySet down_since_arming;  // down at the arming, not released since
    KeySet pressed;            // went down after the arming
  };
  std::map<int, Capture> captures_;
};

}  // namespace qlm

#endif  // QLM_CAPTURE_KEY_PRESS_LOG_H_
