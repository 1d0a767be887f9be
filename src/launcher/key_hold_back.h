// Holding keyboard input back from the window's controls around a keyboard
// capture, free of any toolkit: a key held for a binding must do nothing
// else (Space would click the focused button again, Tab and the arrows move
// the focus). Input is held back while a keyboard capture is pending and,
// after its tick, until the keys held at the tick are released; the release
// that ends it is held back too, and a key pressed after it counts as usual.
#ifndef QLM_LAUNCHER_KEY_HOLD_BACK_H_
#define QLM_LAUNCHER_KEY_HOLD_BACK_H_

#include <functional>

#include "capture/key_press_log.h"

namespace qlm {

// Keys are the keyboard service's sets of key codes (KeySet): the X keycode
// on Linux, the virtual-key code on Windows.

// What a window event is, as far as holding back goes. A character is the
// text a key press typed (Windows sends it as a message of its own).
enum class KeyEventKind { kPress, kRelease, kCharacter, kOther };

class KeyHoldBack {
 public:
  // At the tick of a keyboard capture: the keys held then stay held back
  // until released. An empty set holds nothing back after the tick.
  void NoteCaptureTick(const KeySet& held) { held_at_tick_ = held; }

  // Whether an event of `kind` is held back from the controls.
  // `capture_pending` tells whether a keyboard capture is armed and has not
  // ticked yet. `held_now` gives the keys held when the event happened; it
  // is called only while keys held at a tick are still followed, and its
  // answer ends the following once none of them is held any more.
  bool HoldsBack(KeyEventKind kind, bool capture_pending,
                 const std::function<KeySet()>& held_now);
  bool HoldsBack(KeyEventKind kind, bool capture_pending,
                 const KeySet& held_now) {
    return HoldsBack(kind, capture_pending, [&] { return held_now; });
  }

  // Whether keys held at a capture's tick are still followed.
  bool Following() const { return held_at_tick_.any(); }

 private:
  KeySet held_at_tick_;
};

}  // namespace qlm

#endif  // QLM_LAUNCHER_KEY_HOLD_BACK_H_
