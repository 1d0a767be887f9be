#include "capture/key_press_log.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <string_view>
#include <vector>

namespace qlm {
namespace {

constexpr int kA = 65;
constexpr int kB = 66;
constexpr int kEnter = 13;
constexpr int kLeftShift = 160;

KeySet Keys(std::initializer_list<int> keys) {
  KeySet set;
  for (int key : keys) set.set(key);
  return set;
}

// A key report: +key down, -key up.
struct Report {
  bool down;
  int key;
};
Report Down(int key) { return {true, key}; }
Report Up(int key) { return {false, key}; }

TEST(KeyPressLogTest, KeysThatCountAtTheTick) {
  struct Case {
    std::string_view what;
    KeySet down_at_arming;
    std::vector<Report> reports;  // between the arming and the tick
    KeySet down_at_tick;
    KeySet want;
  };
  const Case cases[] = {
      {"a tap released before the tick",
       {},
       {Down(kA), Up(kA)},
       {},
       Keys({kA})},
      {"a key held at the tick", {}, {Down(kA)}, Keys({kA}), Keys({kA})},
      {"held at the tick, its press not reported",
       {},
       {},
       Keys({kA}),
       Keys({kA})},
      {"held from before the arming, released before the tick",
       Keys({kEnter}),
       {Up(kEnter)},
       {},
       {}},
      {"held from before the arming through the tick, repeating",
       Keys({kEnter}),
       {Down(kEnter), Down(kEnter)},
       Keys({kEnter}),
       {}},
      {"held from before the arming, no report at all",
       Keys({kEnter}),
       {},
       Keys({kEnter}),
       {}},
      {"released and pressed again",
       Keys({kEnter}),
       {Up(kEnter), Down(kEnter)},
       Keys({kEnter}),
       Keys({kEnter})},
      {"released and tapped again",
       Keys({kEnter}),
       {Up(kEnter), Down(kEnter), Up(kEnter)},
       {},
       Keys({kEnter})},
      {"a tap of A and a hold of left Shift",
       {},
       {Down(kA), Up(kA), Down(kLeftShift)},
       Keys({kLeftShift}),
       Keys({kA, kLeftShift})},
      {"the clicking key ignored, a tap counted",
       Keys({kEnter}),
       {Down(kB), Up(kB), Up(kEnter)},
       {},
       Keys({kB})},
      {"reports of keys out of range ignored",
       {},
       {Down(-1), Down(256)},
       {},
       {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    KeyPressLog log;
    log.Pressed(kB);  // before the arming: not a press of this capture
    log.Arm(3, c.down_at_arming);
    EXPECT_TRUE(log.AnyArmed());
    for (const Report& report : c.reports) {
      if (report.down) {
        log.Pressed(report.key);
      } else {
        log.Released(report.key);
      }
    }
    EXPECT_EQ(log.Take(3, c.down_at_tick), c.want);
    EXPECT_FALSE(log.AnyArmed());
  }
}

TEST(KeyPressLogTest, EachCaptureCountsFromItsOwnArming) {
  KeyPressLog log;
  log.Arm(0, {});
  log.Pressed(kA);
  log.Released(kA);
  log.Arm(1, {});
  log.Pressed(kB);
  log.Released(kB);
  EXPECT_EQ(log.Take(0, {}), Keys({kA, kB}));
  EXPECT_EQ(log.Take(1, {}), Keys({kB}));

  // Arming anew starts over.
  log.Arm(2, {});
  log.Pressed(kA);
  log.Arm(2, Keys({kA}));
  EXPECT_EQ(log.Take(2, Keys({kA})), KeySet());

  // Without an arming, what is down counts; a disarmed capture is gone.
  EXPECT_EQ(log.Take(5, Keys({kB})), Keys({kB}));
  log.Arm(4, {});
  log.Pressed(kA);
  log.Disarm(4);
  EXPECT_FALSE(log.AnyArmed());
  EXPECT_EQ(log.Take(4, {}), KeySet());
}

}  // namespace
}  // namespace qlm
