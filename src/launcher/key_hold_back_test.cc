/*
 * Replays short scripts of capture ticks and window events against KeyHoldBack and checks the
 * answer to each event. The answers depend on the steps before them, because a tick stores the
 * keys held and later events are compared with that set until none of it is down. The first test
 * covers the decisions with a table of scripts; the second counts how often the callback for the
 * held keys is called.
 */
#include "launcher/key_hold_back.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <vector>

namespace qlm {
namespace {

constexpr int kSpace = 65;  // X keycodes; any small codes would do
constexpr int kShift = 50;
constexpr int kTab = 23;

// An empty list gives the empty set, which the scripts use for "no key is down".
KeySet Keys(std::initializer_list<int> codes) {
  KeySet keys;
  for (const int code : codes) keys.set(code);
  return keys;
}

// One thing that happens to the window: a keyboard capture's tick with the
// keys held then, or an event with whether a capture is pending, the keys
// held as it happens and whether it must be held back.
struct Step {
  // When true, only `held` is used and the fields below keep their defaults.
  bool tick;
  KeySet held;
  KeyEventKind kind = KeyEventKind::kOther;
  bool pending = false;
  bool held_back = false;
};

Step Tick(KeySet held) { return {true, held}; }
// `held` is the state once the event has happened: the release of the last key comes with an empty
// set, and a press includes the key pressed.
Step Event(KeyEventKind kind, bool pending, KeySet held, bool held_back) {
  return {false, held, kind, pending, held_back};
}

constexpr auto kPress = KeyEventKind::kPress;
constexpr auto kRelease = KeyEventKind::kRelease;
constexpr auto kCharacter = KeyEventKind::kCharacter;
constexpr auto kOther = KeyEventKind::kOther;

// In the script with repeats, the tick stores {65}. The press with 65 still down overlaps it and
// is held back; the release with {} overlaps nothing, so the set is cleared, yet it is held back
// for being a release. The next press of 65 finds an empty set and counts.
TEST(KeyHoldBackTest, HoldsKeysBackWhilePendingAndUntilTheTicksKeysAreUp) {
  struct Case {
    const char* what;
    std::vector<Step> steps;
  };
  // Once the followed keys are up, the kind of the first key event decides: a release is
  // swallowed, while a press or a character counts at once. While a capture is pending the
  // followed set is not looked at, so it stays as it was until the next tick replaces it: {65}
  // becomes {23} in the script that arms again.
  const Case cases[] = {
      {"no capture: every key counts",
       {Event(kPress, false, Keys({kSpace}), false),
        Event(kCharacter, false, Keys({kSpace}), false),
        Event(kRelease, false, Keys({}), false)}},
      {"pending capture: every key event is held back, other events not",
       {Event(kPress, true, Keys({kTab}), true),
        Event(kCharacter, true, Keys({kTab}), true),
        Event(kRelease, true, Keys({}), true),
        Event(kOther, true, Keys({}), false)}},
      {"no key held at the tick: the next key counts",
       {Event(kPress, true, Keys({}), true), Tick(Keys({})),
        Event(kPress, false, Keys({kTab}), false)}},
      {"the held key's repeats and its release are held back, then keys count",
       {Event(kPress, true, Keys({kSpace}), true), Tick(Keys({kSpace})),
        Event(kPress, false, Keys({kSpace}), true),
        Event(kCharacter, false, Keys({kSpace}), true),
        Event(kRelease, false, Keys({}), true),
        Event(kPress, false, Keys({kSpace}), false),
        Event(kCharacter, false, Keys({kSpace}), false),
        Event(kRelease, false, Keys({}), false)}},
      {"another key pressed while the held one is down is held back",
       {Tick(Keys({kSpace})), Event(kPress, false, Keys({kSpace, kTab}), true),
        Event(kRelease, false, Keys({kSpace}), true),
        Event(kRelease, false, Keys({}), true),
        Event(kPress, false, Keys({kTab}), false)}},
      {"a combination is held back until its last key is up",
       {Tick(Keys({kShift, kSpace})),
        Event(kRelease, false, Keys({kShift}), true),
        Event(kRelease, false, Keys({}), true),
        Event(kPress, false, Keys({kTab}), false)}},
      {"a new key after the held one's silent release counts, and ends it",
       {Tick(Keys({kSpace})), Event(kPress, false, Keys({kTab}), false),
        Event(kRelease, false, Keys({}), false)}},
      {"a character after the held key's release counts",
       {Tick(Keys({kSpace})), Event(kCharacter, false, Keys({}), false),
        Event(kRelease, false, Keys({}), false)}},
      {"other events pass and do not end the holding back",
       {Tick(Keys({kSpace})), Event(kOther, false, Keys({}), false),
        Event(kRelease, false, Keys({}), true),
        Event(kPress, false, Keys({kTab}), false)}},
      {"a capture armed again while keys are followed holds everything back",
       {Tick(Keys({kSpace})), Event(kPress, true, Keys({kTab}), true),
        Event(kRelease, true, Keys({}), true), Tick(Keys({kTab})),
        Event(kPress, false, Keys({kTab}), true),
        Event(kRelease, false, Keys({}), true),
        Event(kPress, false, Keys({kSpace}), false)}},
      {"a later tick follows its own keys only",
       {Tick(Keys({kSpace})), Tick(Keys({kTab})),
        Event(kPress, false, Keys({kSpace}), false),
        Event(kRelease, false, Keys({}), false)}},
      {"the highest key code counts",
       {Tick(Keys({255})), Event(kPress, false, Keys({255}), true),
        Event(kRelease, false, Keys({}), true)}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A new object for each script, so that keys followed at the end of one cannot affect the
    // next.
    KeyHoldBack hold_back;
    for (std::size_t i = 0; i < c.steps.size(); ++i) {
      // Adds the step's index, counted from 0, to a failure message, since many steps look alike.
      SCOPED_TRACE(i);
      const Step& step = c.steps[i];
      if (step.tick) {
        hold_back.NoteCaptureTick(step.held);
        // A tick with no key held must leave nothing to follow, even when an earlier tick had left
        // keys.
        EXPECT_EQ(hold_back.Following(), step.held.any());
      } else {
        // Goes through the overload that takes a KeySet, which wraps it in a callback; the test
        // below passes a callback itself.
        EXPECT_EQ(hold_back.HoldsBack(step.kind, step.pending, step.held),
                  step.held_back);
      }
    }
  }
}

// Reading the keys held may cost a round trip to the display: it is done
// only while the keys of a tick are followed, and only for key events.
TEST(KeyHoldBackTest, ReadsTheKeysHeldOnlyWhileFollowingATicksKeys) {
  int reads = 0;
  // Captures the counter by reference, so calls made through the std::function built from this
  // lambda still add to `reads`.
  const auto held = [&reads] {
    ++reads;
    return Keys({kSpace});
  };
  KeyHoldBack hold_back;
  // With no tick yet there is nothing to compare, so the answer comes without a read.
  EXPECT_FALSE(hold_back.HoldsBack(kPress, false, held));
  // A pending capture settles the answer before the held keys matter.
  EXPECT_TRUE(hold_back.HoldsBack(kPress, true, held));
  EXPECT_EQ(reads, 0);
  hold_back.NoteCaptureTick(Keys({kSpace}));
  // Space is followed by now, but an event that is not about keys is let through before the
  // callback is reached.
  EXPECT_FALSE(hold_back.HoldsBack(kOther, false, held));
  EXPECT_EQ(reads, 0);
  EXPECT_TRUE(hold_back.HoldsBack(kPress, false, held));
  // One key event costs one read. The callback still reports Space, so the press was held back and
  // the following goes on.
  EXPECT_EQ(reads, 1);
}

}  // namespace
}  // namespace qlm
