// The game's numbering of XInput's buttons, and the real controller reading
// on a machine without a pad.
#include "platform/win32_controller.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace qlm {
namespace {

struct ButtonCase {
  std::uint16_t xinput;
  int game_button;
  const char* name;
};

TEST(GameButtonsOfXInputTest, NumbersEachButtonAsTheGameDoes) {
  // XInput's documented bit values; Guide is the one its Ex export adds.
  const ButtonCase cases[] = {
      {0x1000, 0, "A"},
      {0x2000, 1, "B"},
      {0x4000, 2, "X"},
      {0x8000, 3, "Y"},
      {0x0020, 4, "Back"},
      {0x0400, 5, "Guide"},
      {0x0010, 6, "Start"},
      {0x0040, 7, "left stick"},
      {0x0080, 8, "right stick"},
      {0x0100, 9, "left shoulder"},
      {0x0200, 10, "right shoulder"},
      {0x0001, 11, "D-pad up"},
      {0x0002, 12, "D-pad down"},
      {0x0004, 13, "D-pad left"},
      {0x0008, 14, "D-pad right"},
  };
  for (const ButtonCase& button : cases) {
    EXPECT_EQ(GameButtonsOfXInput(button.xinput), 1u << button.game_button)
        << button.name;
  }
}

TEST(GameButtonsOfXInputTest, CombinesHeldButtonsAndIgnoresUnusedBits) {
  EXPECT_EQ(GameButtonsOfXInput(0), 0u);
  EXPECT_EQ(GameButtonsOfXInput(0x0800), 0u);  // no button has this bit
  EXPECT_EQ(GameButtonsOfXInput(0x1000 | 0x0010 | 0x0008),
            (1u << 0) | (1u << 6) | (1u << 14));
  EXPECT_EQ(GameButtonsOfXInput(0xFFFF), 0x7FFFu);
}

// No pad is connected where the tests run; loading XInput and asking all
// four slots must come out as no button, twice over.
TEST(XInputControllerTest, HoldsNoButtonWithoutAPad) {
  XInputController controller;
  EXPECT_EQ(controller.HeldButtons(), 0u);
  EXPECT_EQ(controller.HeldButtons(), 0u);
}

}  // namespace
}  // namespace qlm
