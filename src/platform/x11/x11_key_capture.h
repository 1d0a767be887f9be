// Keyboard capture on an X display: which keys count at a capture's tick
// (capture/key_press_log.h), whichever window has the focus, as the game
// would see them.
#ifndef QLM_PLATFORM_X11_X11_KEY_CAPTURE_H_
#define QLM_PLATFORM_X11_X11_KEY_CAPTURE_H_

#include <string>

#include "capture/held_keys.h"
#include "capture/key_press_log.h"
#include "launcher/launcher_services.h"

typedef struct _XDisplay Display;

namespace qlm {

// Follows the keys of the display named `display_name` on a connection of
// its own. While a capture is armed it takes the display's raw key events
// (XInput2 2.1 or later, on the root window), which report every press and
// release whatever window has the focus. Without XInput2 only the keys down
// at the tick count, plus the presses a front end hands over from its own
// window (KeyEvent). The keys that count are turned into Windows keys as
// QueryHeldKeys does (platform/x11_keyboard_state.h), in the layout active at
// the tick. Use on one thread.
class X11KeyCapture : public KeyboardState {
 public:
  // `raw_events` false: the display's raw key events are not used even
  // where it has them, as on a display without XInput2.
  explicit X11KeyCapture(const std::string& display_name,
                         bool raw_events = true);
  ~X11KeyCapture() override;
  X11KeyCapture(const X11KeyCapture&) = delete;
  X11KeyCapture& operator=(const X11KeyCapture&) = delete;

  void Arm(int slot) override;
  HeldKeys Take(int slot) override;
  void Disarm(int slot) override;

  // Whether the connection is up, and whether it reports raw key events.
  bool connected() const { return display_ != nullptr; }
  bool raw_events() const { return xi_opcode_ >= 0; }
  // The connection's file descriptor, to be watched for reading and
  // answered with ReadEvents(); -1 without a connection.
  int fd() const;
  // Takes the events waiting on the connection.
  void ReadEvents();
  // A key event of the front end's own window (X keycode), for a display
  // without raw key events; ignored when raw events are followed.
  void KeyEvent(unsigned keycode, bool down);
  // The X keycodes of the keys down on the display now, asked of the server
  // (a round trip); none without a connection.
  KeySet HeldKeyCodes() const;

 private:
  // Asks the server for every event so far and takes them.
  void CatchUp();
  // Starts or stops the raw key events as captures are armed or not.
  void FollowRawEvents(bool follow);

  Display* display_ = nullptr;
  int xi_opcode_ = -1;
  bool following_ = false;
  KeyPressLog log_;
};

}  // namespace qlm

#endif  // QLM_PLATFORM_X11_X11_KEY_CAPTURE_H_
