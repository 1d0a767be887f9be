/*
 * Runs GameController against SDL itself, with virtual joysticks in place of hardware. A test
 * attaches a device, sets its buttons through its own open handle, and compares the mask
 * HeldButtons returns with the expected bits. This works because the tests and the reader share
 * one SDL state, so the reader's own open and update pick up what the test set. The first test
 * stands outside the fixture because it must see SDL stopped before and after, whereas the fixture
 * keeps joystick support running.
 */
#include "platform/sdl/game_controller.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <csignal>
#include <cstdint>
#include <initializer_list>
#include <string_view>
#include <vector>

namespace qlm {
namespace {

// Builds the expected mask: {2, 5} gives 4 | 32 = 36, and an empty list gives 0. Button numbers
// must lie in 0 to 31, since a shift by 32 or more is undefined for this type.
constexpr std::uint32_t Bits(std::initializer_list<int> buttons) {
  std::uint32_t bits = 0;
  for (int button : buttons) bits |= std::uint32_t{1} << button;
  return bits;
}

// Passing a null new action makes sigaction report the current handler without changing it.
bool HasDefaultHandler(int signal_number) {
  struct sigaction action {};
  sigaction(signal_number, nullptr, &action);
  return action.sa_handler == SIG_DFL;
}

TEST(GameControllerStartTest, StartsOnFirstReadKeepsSignalsAndStopsAtEnd) {
  SDL_Quit();  // whatever an earlier test in this process left, hints too
  ASSERT_TRUE(HasDefaultHandler(SIGINT));
  ASSERT_TRUE(HasDefaultHandler(SIGTERM));
  {
    GameController controller;
    // Construction alone must start nothing; the start belongs to the first HeldButtons call.
    EXPECT_EQ(SDL_WasInit(SDL_INIT_GAMECONTROLLER), 0u);
    EXPECT_EQ(controller.HeldButtons(), 0u);  // no device on a test machine
    EXPECT_NE(SDL_WasInit(SDL_INIT_GAMECONTROLLER), 0u);
    EXPECT_TRUE(HasDefaultHandler(SIGINT));
    EXPECT_TRUE(HasDefaultHandler(SIGTERM));
  }
  // Starting game controllers also starts joysticks in SDL, so both must be down once the
  // destructor has run at the end of the block.
  EXPECT_EQ(SDL_WasInit(SDL_INIT_GAMECONTROLLER | SDL_INIT_JOYSTICK), 0u);
}

// Virtual devices made with SDL, held attached by the fixture's own start of
// SDL's joystick support, so they outlive the controller readers.
class GameControllerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Set before the start, because joystick support brings up SDL's event handling, which is
    // where its signal handlers would be installed.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_JOYSTICK), 0) << SDL_GetError();
  }

  void TearDown() override {
    for (SDL_Joystick* joystick : opened_) {
      // The instance id is read while the handle is still open. It identifies the device for good,
      // whereas device indexes shift as devices come and go, so the index to detach has to be
      // looked up again.
      const SDL_JoystickID id = SDL_JoystickInstanceID(joystick);
      SDL_JoystickClose(joystick);
      for (int index = 0; index < SDL_NumJoysticks(); ++index) {
        if (SDL_JoystickGetDeviceInstanceID(index) == id) {
          SDL_JoystickDetachVirtual(index);
          break;
        }
      }
    }
    // Balances the start in SetUp; SDL counts starts and stops per subsystem.
    SDL_QuitSubSystem(SDL_INIT_JOYSTICK);
  }

  // A device SDL knows as a game controller, whose raw buttons stand for the
  // game-controller buttons in `buttons`, in that order.
  SDL_Joystick* AttachController(std::initializer_list<int> buttons) {
    SDL_VirtualJoystickDesc desc{};
    desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
    desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
    desc.naxes = SDL_CONTROLLER_AXIS_MAX;
    // One bit per axis: six axes give (1 << 6) - 1 = 63.
    desc.axis_mask = (1u << SDL_CONTROLLER_AXIS_MAX) - 1;
    desc.nbuttons = static_cast<Uint16>(buttons.size());
    // A mask carries no order, and SDL hands out raw buttons to its set bits from A upwards.
    // `buttons` must therefore be listed in ascending game-controller number for raw button k to
    // be the k-th entry.
    desc.button_mask = Bits(buttons);
    desc.name = "Test pad";
    return Attach(desc);
  }

  // A joystick SDL has no game-controller mapping for.
  SDL_Joystick* AttachJoystick(int button_count) {
    SDL_VirtualJoystickDesc desc{};
    desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
    desc.type = SDL_JOYSTICK_TYPE_FLIGHT_STICK;
    desc.naxes = 2;
    desc.nbuttons = static_cast<Uint16>(button_count);
    desc.name = "Test stick";
    return Attach(desc);
  }

  // Returns null after a recorded failure, because a fatal assertion cannot be used in a function
  // that returns a value; callers assert on the result. Only opened handles are remembered for
  // TearDown.
  SDL_Joystick* Attach(const SDL_VirtualJoystickDesc& desc) {
    const int index = SDL_JoystickAttachVirtualEx(&desc);
    EXPECT_GE(index, 0) << SDL_GetError();
    SDL_Joystick* joystick = SDL_JoystickOpen(index);
    EXPECT_NE(joystick, nullptr) << SDL_GetError();
    if (joystick != nullptr) opened_.push_back(joystick);
    return joystick;
  }

  // The new state shows up at the next joystick update, which HeldButtons performs itself. A
  // failed assertion here leaves this helper only, not the calling test.
  static void Hold(SDL_Joystick* joystick, std::initializer_list<int> buttons,
                   bool held = true) {
    for (int button : buttons) {
      ASSERT_EQ(SDL_JoystickSetVirtualButton(joystick, button,
                                             held ? SDL_PRESSED : SDL_RELEASED),
                0)
          << SDL_GetError();
    }
  }

  std::vector<SDL_Joystick*> opened_;
};

// With every number from 0 to 20 present, raw button k is also game-controller button k, so a test
// can use one list for both pressing and expecting.
constexpr std::initializer_list<int> kAllControllerButtons = {
    0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20};

// SDL's mapping of a virtual pad stops at the paddles: it has no touchpad
// (button 20), which only real pads have.
TEST_F(GameControllerTest, HeldControllerButtons) {
  SDL_Joystick* pad = AttachController(kAllControllerButtons);
  ASSERT_NE(pad, nullptr);
  GameController controller;
  struct Case {
    std::string_view what;
    std::initializer_list<int> held;
  };
  for (const Case& c : {Case{"buttons 2 and 5", {2, 5}}, Case{"A only", {0}},
                        Case{"D-pad down and right", {12, 14}},
                        Case{"paddle 4", {19}}, Case{"none", {}}}) {
    SCOPED_TRACE(c.what);
    Hold(pad, c.held);
    EXPECT_EQ(controller.HeldButtons(), Bits(c.held));
    // Released again so that no button leaks into the next case; the last case, with nothing held,
    // would reveal one left over.
    Hold(pad, c.held, false);
  }
}

TEST_F(GameControllerTest, ControllerButtonsInGameControllerNumbering) {
  // Raw buttons 0 to 4 are A, Start and the D-pad's up, left and right.
  SDL_Joystick* pad = AttachController(
      {SDL_CONTROLLER_BUTTON_A, SDL_CONTROLLER_BUTTON_START,
       SDL_CONTROLLER_BUTTON_DPAD_UP, SDL_CONTROLLER_BUTTON_DPAD_LEFT,
       SDL_CONTROLLER_BUTTON_DPAD_RIGHT});
  ASSERT_NE(pad, nullptr);
  Hold(pad, {1, 3});
  GameController controller;
  // Raw 1 is Start (6) and raw 3 is D-pad left (13), so the mask is 64 + 8192 = 8256. Unmapped raw
  // numbers would have given 2 + 8 = 10.
  EXPECT_EQ(controller.HeldButtons(), Bits({6, 13}));
}

TEST_F(GameControllerTest, UnknownJoystickByRawNumbers) {
  SDL_Joystick* stick = AttachJoystick(32);
  ASSERT_NE(stick, nullptr);
  // Makes sure the raw-number path is the one under test.
  ASSERT_FALSE(SDL_IsGameController(0));
  GameController controller;
  Hold(stick, {2, 5});
  EXPECT_EQ(controller.HeldButtons(), Bits({2, 5}));
  Hold(stick, {2, 5}, false);
  // Button 25 lies beyond SDL's game-controller numbers, so it shows that the raw path is not cut
  // off at their limit.
  Hold(stick, {25});
  EXPECT_EQ(controller.HeldButtons(), Bits({25}));
}

TEST_F(GameControllerTest, GameControllerPreferredToAnEarlierJoystick) {
  SDL_Joystick* stick = AttachJoystick(8);
  SDL_Joystick* pad = AttachController(kAllControllerButtons);
  ASSERT_NE(stick, nullptr);
  ASSERT_NE(pad, nullptr);
  Hold(stick, {7});
  Hold(pad, {3});
  GameController controller;
  // The stick's button 7 would give 128; only the pad's button 3, giving 8, may appear.
  EXPECT_EQ(controller.HeldButtons(), Bits({3}));
}

TEST_F(GameControllerTest, DevicePluggedInOrOutBetweenReadsIsNoticed) {
  GameController controller;
  // This read starts SDL's controller support with no device present, so the pad below arrives
  // after the start.
  EXPECT_EQ(controller.HeldButtons(), 0u);

  SDL_Joystick* pad = AttachController(kAllControllerButtons);
  ASSERT_NE(pad, nullptr);
  Hold(pad, {4});
  EXPECT_EQ(controller.HeldButtons(), Bits({4}));

  const SDL_JoystickID id = SDL_JoystickInstanceID(pad);
  SDL_JoystickClose(pad);
  // The handle is closed already; left in the list, it would be closed a second time by TearDown.
  opened_.clear();
  for (int index = 0; index < SDL_NumJoysticks(); ++index) {
    if (SDL_JoystickGetDeviceInstanceID(index) == id) {
      ASSERT_EQ(SDL_JoystickDetachVirtual(index), 0);
    }
  }
  EXPECT_EQ(controller.HeldButtons(), 0u);
}

}  // namespace
}  // namespace qlm
