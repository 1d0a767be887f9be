#include "capture/button_capture.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string_view>

namespace qlm {
namespace {

constexpr std::uint32_t Bit(int k) { return std::uint32_t{1} << k; }

TEST(DecideButtonCaptureTest, HighestHeldButtonUpTo20Wins) {
  struct Case {
    std::string_view what;
    std::uint32_t held;
    std::string_view current;
    std::string_view want;
  };
  const Case cases[] = {
      {"buttons 2 and 5", Bit(2) | Bit(5), "13", "5"},
      {"button 0 only", Bit(0), "13", "0"},
      {"button 20, the highest bound", Bit(20) | Bit(3), "...", "20"},
      {"button 21 ignored below 7", Bit(21) | Bit(7), "0", "7"},
      {"only buttons 21 and above", Bit(21) | Bit(31), "11", "11"},
      {"nothing held", 0, "14", "14"},
      {"nothing held, design text", 0, "...", "..."},
      {"every bit", 0xFFFFFFFFu, "1", "20"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(DecideButtonCapture(c.held, c.current), c.want);
  }
}

}  // namespace
}  // namespace qlm
