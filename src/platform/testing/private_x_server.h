// An X server of a test's own (Xvfb), for tests that switch the keyboard
// layout: doing that on the session's display would change the keyboard of
// whoever runs the tests. The server runs with -noreset, so that the layout a
// test sets stays while no client is connected, and with XTest, so that keys
// can be pressed on it.
#ifndef QLM_PLATFORM_TESTING_PRIVATE_X_SERVER_H_
#define QLM_PLATFORM_TESTING_PRIVATE_X_SERVER_H_

#include <sys/types.h>

#include <string>
#include <string_view>

// Xlib's own declaration of its connection type, repeated so that files
// including this header do not receive Xlib's macros.
typedef struct _XDisplay Display;

namespace qlm {

class PrivateXServer {
 public:
  // Starts Xvfb on a display number it picks itself, with one screen of
  // `screen` ("WIDTHxHEIGHTxDEPTH"), and waits until it accepts
  // connections; throws std::runtime_error when it cannot.
  explicit PrivateXServer(std::string_view screen = "1280x1024x24");
  // Ends the server and waits for it.
  ~PrivateXServer();
  PrivateXServer(const PrivateXServer&) = delete;
  PrivateXServer& operator=(const PrivateXServer&) = delete;

  // The display's name, such as ":7", for XOpenDisplay and $DISPLAY.
  const std::string& display_name() const { return display_name_; }

  // A new connection to the server; nullptr when none could be made.
  Display* Connect() const;

  // Sets the keyboard layout with setxkbmap: `layouts` as its -layout
  // ("us,de" for two groups, the first active), `options` as its only
  // -option (none when empty). Throws std::runtime_error when setxkbmap
  // fails.
  void SetKeyboard(std::string_view layouts,
                   std::string_view options = {}) const;

 private:
  pid_t pid_ = -1;
  std::string display_name_;
};

// The X keycode of the key at the place named `position` (its XKB key name,
// such as "AC01") on `display`, which does not change with the layout; 0 when
// the keyboard has no such key.
unsigned int KeycodeAt(Display* display, std::string_view position);

}  // namespace qlm

#endif  // QLM_PLATFORM_TESTING_PRIVATE_X_SERVER_H_
