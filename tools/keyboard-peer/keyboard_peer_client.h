// Asks Wine which key a Windows program receives for each key pressed on an
// X keyboard, so that tests can hold the launcher's reading of X keys against
// what the game gets when it runs under Wine or Proton.
//
// The answers come from keyboard_peer.exe, which runs under Wine in a prefix
// of the build folder, on an X display of the test's own.
#ifndef QLM_KEYBOARD_PEER_KEYBOARD_PEER_CLIENT_H_
#define QLM_KEYBOARD_PEER_KEYBOARD_PEER_CLIENT_H_

#include <optional>
#include <string>

#include "wine-peer/wine_peer_process.h"

namespace qlm::peer {

// A Wine server and its services for the prefix of the keyboard tests, on
// the X display `display_name`: Wine reads the keyboard layout of that
// display as each Windows program starts. Only one may exist at a time.
class WineKeyboardSession {
 public:
  // Throws std::runtime_error when Wine cannot be started.
  explicit WineKeyboardSession(std::string display_name);
  // Ends the server and every Windows process of the prefix.
  ~WineKeyboardSession();
  WineKeyboardSession(const WineKeyboardSession&) = delete;
  WineKeyboardSession& operator=(const WineKeyboardSession&) = delete;

  const std::string& display_name() const { return display_name_; }

 private:
  std::string display_name_;
};

// One key-down message the program received.
struct KeyMessage {
  unsigned vk = 0;         // virtual-key code
  unsigned scan = 0;       // scan code
  bool extended = false;   // an extended key
  char32_t character = 0;  // MapVirtualKeyW(vk, MAPVK_VK_TO_CHAR)
  char32_t lower = 0;      // that character in lower case
};

// One running keyboard_peer.exe whose window has the keyboard focus. Its
// layout is the one the display had when it started.
class KeyboardPeer {
 public:
  // Starts the program in `session`, waits until its window shows and gives
  // that window the focus. Throws std::runtime_error, with what Wine printed,
  // when the program does not start or its window does not show.
  explicit KeyboardPeer(const WineKeyboardSession& session);
  // Closes the program's input, which ends it, and waits for it.
  ~KeyboardPeer();
  KeyboardPeer(const KeyboardPeer&) = delete;
  KeyboardPeer& operator=(const KeyboardPeer&) = delete;

  // The next key-down message, or nullopt when none comes within a
  // generous wait (a key Wine delivers no message for).
  std::optional<KeyMessage> NextKey();

 private:
  WinePeerProcess process_;
};

}  // namespace qlm::peer

#endif  // QLM_KEYBOARD_PEER_KEYBOARD_PEER_CLIENT_H_
