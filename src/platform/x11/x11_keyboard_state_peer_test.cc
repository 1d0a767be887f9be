// The launcher's reading of held X keys held against what Wine tells a
// Windows program about the same keys, on several keyboard layouts. The game
// reads keys through SDL2, which names a character key by the character that
// MapVirtualKeyW(MAPVK_VK_TO_CHAR) gives for it; under Wine that is the
// character Wine reports, in the upper case Wine gives it, and the game's
// keycode is its lower case.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <string_view>

#include "capture/key_capture.h"
#include "keyboard-peer/keyboard_peer_client.h"
#include "platform/testing/private_x_server.h"
#include "platform/x11/x11_keyboard_state.h"

// Xlib last: its macros (None, Bool) clash with names in GoogleTest.
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>

namespace qlm {
namespace {

// The keys of the main block that type characters, by XKB name, but for the
// digit row: SDL2 names those keys by their scan code, not by character.
constexpr std::string_view kCharacterKeys[] = {
    "TLDE", "AE11", "AE12", "AD01", "AD02", "AD03", "AD04", "AD05",
    "AD06", "AD07", "AD08", "AD09", "AD10", "AD11", "AD12", "AC01",
    "AC02", "AC03", "AC04", "AC05", "AC06", "AC07", "AC08", "AC09",
    "AC10", "AC11", "BKSL", "LSGT", "AB01", "AB02", "AB03", "AB04",
    "AB05", "AB06", "AB07", "AB08", "AB09", "AB10",
};

TEST(X11KeyboardStatePeerTest, CharacterKeysBindTheCharacterWineGives) {
  PrivateXServer server;
  Display* presser = server.Connect();
  Display* reader = server.Connect();
  ASSERT_NE(presser, nullptr);
  ASSERT_NE(reader, nullptr);
  const peer::WineKeyboardSession wine(server.display_name());
  for (std::string_view layout : {"us", "de", "fr", "cz", "ru"}) {
    server.SetKeyboard(layout);
    // Wine reads the layout as the program starts.
    peer::KeyboardPeer program(wine);
    for (std::string_view key : kCharacterKeys) {
      SCOPED_TRACE(std::string(layout) + " " + std::string(key));
      const auto keycode = static_cast<KeyCode>(KeycodeAt(presser, key));
      ASSERT_NE(keycode, 0);
      XTestFakeKeyEvent(presser, keycode, True, CurrentTime);
      XSync(presser, False);
      const std::optional<KeyCapture> capture =
          DecideKeyCapture(QueryHeldKeys(reader));
      XTestFakeKeyEvent(presser, keycode, False, CurrentTime);
      XSync(presser, False);
      const std::optional<peer::KeyMessage> message = program.NextKey();
      ASSERT_TRUE(message.has_value()) << "Wine sent no key message";
      ASSERT_TRUE(capture.has_value());
      EXPECT_NE(message->lower, 0U) << "Wine gives the key no character";
      EXPECT_EQ(capture->keycode,
                std::to_string(static_cast<unsigned>(message->lower)))
          << "Wine: virtual key " << std::hex << message->vk << ", scan code "
          << message->scan << ", character "
          << static_cast<unsigned>(message->character);
    }
  }
  XCloseDisplay(reader);
  XCloseDisplay(presser);
}

}  // namespace
}  // namespace qlm
