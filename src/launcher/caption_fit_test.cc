/*
 * Checks the chosen size with made-up width functions in place of a real font, then checks which
 * sizes get measured at all.
 */
#include "launcher/caption_fit.h"

#include <gtest/gtest.h>

#include <vector>

namespace qlm {
namespace {

TEST(FitCaptionSizeTest, TakesTheLargestSizeThatFitsDownToTheSmallest) {
  struct Case {
    const char* what;
    int largest, smallest, room;
    int width_per_size;  // the caption is this many pixels wide per size
    int size;
  };
  // Widths are size times ten here. With room 95, sizes 11 and 10 need 110 and 100 and fail, while
  // 9 needs 90 and fits.
  const Case cases[] = {
      {"fits at the window font", 11, 8, 131, 10, 11},
      {"fits exactly at the window font", 11, 8, 110, 10, 11},
      {"one pixel too wide: one size less", 11, 8, 109, 10, 10},
      {"fits only two sizes below", 11, 8, 95, 10, 9},
      {"fits only at the smallest", 11, 8, 80, 10, 8},
      {"fits at no size: the smallest", 11, 8, 20, 10, 8},
      {"scaled sizes at 144 DPI", 17, 12, 150, 10, 15},
      {"largest equal to the smallest", 8, 8, 0, 10, 8},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(FitCaptionSize(c.largest, c.smallest, c.room,
                             [&](int size) { return size * c.width_per_size; }),
              c.size);
  }
}

TEST(FitCaptionSizeTest, MeasuresFromTheLargestDownAndNeverTheSmallest) {
  std::vector<int> measured;
  const int size = FitCaptionSize(11, 8, 0, [&](int size) {
    measured.push_back(size);
    // A constant width above the room of 0 makes each measured size fail, so the search runs to
    // its end and the record shows that 8 was returned unmeasured.
    return 100;
  });
  EXPECT_EQ(size, 8);
  EXPECT_EQ(measured, (std::vector<int>{11, 10, 9}));
}

}  // namespace
}  // namespace qlm
