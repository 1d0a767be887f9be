// The background picture drawn into a bitmap of the test's own: at 96 DPI
// every pixel is the embedded picture's, whole or seen through a small DC
// at an offset (as each label draws it behind its text), where only the
// part inside the DC is drawn and nothing outside the picture; at another
// DPI it takes the scaled size.
#include "win32/background_picture.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <cstdint>
#include <optional>
#include <string>

#include "resources/bmp_image.h"
#include "resources/embedded_resources.h"
#include "win32/dpi_scale.h"

namespace qlm {
namespace {

constexpr std::uint32_t kUntouched = 0x00123456;

// A top-down 32-bit bitmap of `width` by `height` pixels selected into a
// memory DC, filled with kUntouched.
class Canvas {
 public:
  Canvas(int width, int height) : width_(width), height_(height) {
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(info.bmiHeader);
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = -height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    dc_ = CreateCompatibleDC(nullptr);
    void* bits = nullptr;
    bitmap_ = CreateDIBSection(dc_, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    pixels_ = static_cast<std::uint32_t*>(bits);
    old_ = SelectObject(dc_, bitmap_);
    for (int i = 0; i < width * height; ++i) pixels_[i] = kUntouched;
  }
  ~Canvas() {
    SelectObject(dc_, old_);
    DeleteObject(bitmap_);
    DeleteDC(dc_);
  }
  Canvas(const Canvas&) = delete;
  Canvas& operator=(const Canvas&) = delete;

  HDC dc() const { return dc_; }
  // The pixel at (`x`, `y`) as 0x00RRGGBB.
  std::uint32_t At(int x, int y) const {
    GdiFlush();
    return pixels_[y * width_ + x] & 0xFFFFFF;
  }
  int width() const { return width_; }
  int height() const { return height_; }

 private:
  int width_;
  int height_;
  HDC dc_ = nullptr;
  HBITMAP bitmap_ = nullptr;
  HGDIOBJ old_ = nullptr;
  std::uint32_t* pixels_ = nullptr;
};

const DecodedPicture& Expected() {
  static const DecodedPicture picture = *DecodeBmp8(BackgroundBmp());
  return picture;
}

std::uint32_t ExpectedAt(int x, int y) {
  const DecodedPicture& picture = Expected();
  const unsigned char* rgb =
      picture.rgb.data() +
      (static_cast<std::size_t>(y) * picture.width + x) * 3;
  return std::uint32_t{rgb[0]} << 16 | std::uint32_t{rgb[1]} << 8 | rgb[2];
}

TEST(BackgroundPictureTest, DrawsNothingBeforeItsDpiIsSet) {
  BackgroundPicture picture;
  EXPECT_EQ(picture.size().cx, 0);
  Canvas canvas(8, 8);
  EXPECT_FALSE(picture.Draw(canvas.dc(), 0, 0));
  EXPECT_EQ(canvas.At(4, 4), kUntouched);
}

TEST(BackgroundPictureTest, At96DpiDrawsTheEmbeddedPictureWhole) {
  BackgroundPicture picture;
  picture.SetDpi(nullptr, kDesignDpi);
  ASSERT_EQ(picture.size().cx, Expected().width);
  ASSERT_EQ(picture.size().cy, Expected().height);
  Canvas canvas(Expected().width, Expected().height);
  ASSERT_TRUE(picture.Draw(canvas.dc(), 0, 0));
  int wrong = 0;
  for (int y = 0; y < canvas.height(); ++y) {
    for (int x = 0; x < canvas.width(); ++x) {
      if (canvas.At(x, y) != ExpectedAt(x, y)) ++wrong;
    }
  }
  EXPECT_EQ(wrong, 0);
}

TEST(BackgroundPictureTest, At96DpiDrawsOnlyWhatASmallDcAtAnOffsetShows) {
  BackgroundPicture picture;
  picture.SetDpi(nullptr, kDesignDpi);
  const int width = Expected().width;
  const int height = Expected().height;
  struct Case {
    std::string name;
    POINT at;  // where the DC's corner lies on the picture
  };
  const Case cases[] = {
      {"inside the picture", {101, 20}},
      {"at the top left corner", {0, 0}},
      {"past the right and bottom edges", {width - 30, height - 17}},
      {"before the left and top edges", {-25, -9}},
  };
  for (const Case& c : cases) {
    Canvas canvas(70, 45);
    ASSERT_TRUE(picture.Draw(canvas.dc(), -c.at.x, -c.at.y)) << c.name;
    int wrong = 0;
    for (int y = 0; y < canvas.height(); ++y) {
      for (int x = 0; x < canvas.width(); ++x) {
        const int px = c.at.x + x;
        const int py = c.at.y + y;
        const bool inside = px >= 0 && py >= 0 && px < width && py < height;
        if (canvas.At(x, y) != (inside ? ExpectedAt(px, py) : kUntouched)) {
          ++wrong;
        }
      }
    }
    EXPECT_EQ(wrong, 0) << c.name;
  }
}

TEST(BackgroundPictureTest, AtAnotherDpiTakesTheScaledSize) {
  BackgroundPicture picture;
  picture.SetDpi(nullptr, 144);
  const SIZE size = picture.size();
  EXPECT_EQ(size.cx, Scaled(Expected().width, 144));
  EXPECT_EQ(size.cy, Scaled(Expected().height, 144));
  Canvas canvas(size.cx, size.cy);
  ASSERT_TRUE(picture.Draw(canvas.dc(), 0, 0));
  EXPECT_NE(canvas.At(size.cx - 1, size.cy - 1), kUntouched);
  EXPECT_NE(canvas.At(size.cx / 2, size.cy / 2), kUntouched);
  // Back at 96 DPI, the picture is the embedded one again.
  picture.SetDpi(nullptr, kDesignDpi);
  EXPECT_EQ(picture.size().cx, Expected().width);
}

}  // namespace
}  // namespace qlm
