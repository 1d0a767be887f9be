// The reader must give back the pixels of a well-formed 8-bit BMP exactly,
// top row first, and refuse every other file without reading past its end
// (run under AddressSanitizer, an out-of-bounds read fails these tests).
#include "resources/bmp_image.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <functional>
#include <vector>

namespace qlm {
namespace {

void PutLe(std::vector<unsigned char>& bytes, std::size_t at,
           std::uint32_t value, int size) {
  for (int i = 0; i < size; ++i) bytes[at + i] = (value >> (8 * i)) & 0xff;
}

// A 3 x 2 picture with a 4-colour palette, written the way the resource
// generator writes: BITMAPINFOHEADER, palette right after it, rows
// bottom-up and padded from 3 to 4 bytes (the padding holds 0xee, which
// names no colour and must be skipped).
constexpr int kWidth = 3;
constexpr int kHeight = 2;
constexpr unsigned char kPalette[4][3] = {
    {10, 20, 30}, {200, 100, 50}, {0, 255, 0}, {255, 255, 255}};
constexpr unsigned char kIndices[kHeight][kWidth] = {{0, 1, 2}, {3, 2, 1}};
constexpr std::size_t kPaletteAt = 14 + 40;
constexpr std::size_t kPixelsAt = kPaletteAt + 4 * 4;

std::vector<unsigned char> SmallBmp() {
  std::vector<unsigned char> bytes(kPixelsAt + 4 * kHeight, 0);
  bytes[0] = 'B';
  bytes[1] = 'M';
  PutLe(bytes, 2, static_cast<std::uint32_t>(bytes.size()), 4);
  PutLe(bytes, 10, kPixelsAt, 4);
  PutLe(bytes, 14, 40, 4);
  PutLe(bytes, 18, kWidth, 4);
  PutLe(bytes, 22, kHeight, 4);
  PutLe(bytes, 26, 1, 2);  // planes
  PutLe(bytes, 28, 8, 2);  // bits a pixel
  PutLe(bytes, 30, 0, 4);  // uncompressed
  PutLe(bytes, 46, 4, 4);  // colours used
  for (int i = 0; i < 4; ++i) {
    bytes[kPaletteAt + 4 * i] = kPalette[i][2];
    bytes[kPaletteAt + 4 * i + 1] = kPalette[i][1];
    bytes[kPaletteAt + 4 * i + 2] = kPalette[i][0];
  }
  for (int y = 0; y < kHeight; ++y) {
    const std::size_t row = kPixelsAt + 4 * (kHeight - 1 - y);
    for (int x = 0; x < kWidth; ++x) bytes[row + x] = kIndices[y][x];
    bytes[row + kWidth] = 0xee;
  }
  return bytes;
}

std::vector<unsigned char> ExpectedRgb() {
  std::vector<unsigned char> rgb;
  for (const auto& row : kIndices) {
    for (unsigned char index : row) {
      rgb.insert(rgb.end(), std::begin(kPalette[index]),
                 std::end(kPalette[index]));
    }
  }
  return rgb;
}

TEST(BmpImageTest, DecodesPalettedPixelsTopRowFirst) {
  const std::optional<DecodedPicture> picture = DecodeBmp8(SmallBmp());
  ASSERT_TRUE(picture.has_value());
  EXPECT_EQ(picture->width, kWidth);
  EXPECT_EQ(picture->height, kHeight);
  EXPECT_EQ(picture->rgb, ExpectedRgb());
}

// The view gives any run of a row; here every run of every row, checked
// against the whole decoded picture.
TEST(BmpImageTest, ViewReadsAnyRunOfARow) {
  const std::vector<unsigned char> file = SmallBmp();
  const std::optional<Bmp8View> view = Bmp8View::Parse(file);
  ASSERT_TRUE(view.has_value());
  ASSERT_EQ(view->width(), kWidth);
  ASSERT_EQ(view->height(), kHeight);
  const std::vector<unsigned char> expected = ExpectedRgb();
  for (int y = 0; y < kHeight; ++y) {
    for (int x = 0; x < kWidth; ++x) {
      for (int count = 1; x + count <= kWidth; ++count) {
        SCOPED_TRACE(testing::Message()
                     << "row " << y << ", x " << x << ", count " << count);
        std::vector<unsigned char> run(3 * count);
        view->ReadPixels(x, y, count, run.data());
        const auto from = expected.begin() + 3 * (kWidth * y + x);
        EXPECT_EQ(run, std::vector<unsigned char>(from, from + 3 * count));
      }
    }
  }
}

// A reader that takes the paletted rows whole gets the file's own bytes,
// bottom row first and padded, and the palette they index; the entries
// past the file's colours are black.
TEST(BmpImageTest, ViewGivesTheStoredRowsAndTheirPalette) {
  const std::vector<unsigned char> file = SmallBmp();
  const std::optional<Bmp8View> view = Bmp8View::Parse(file);
  ASSERT_TRUE(view.has_value());
  EXPECT_EQ(view->rows().data(), file.data() + kPixelsAt);
  EXPECT_EQ(view->rows().size(), 4u * kHeight);
  const std::vector<unsigned char> expected = ExpectedRgb();
  for (int y = 0; y < kHeight; ++y) {
    for (int x = 0; x < kWidth; ++x) {
      SCOPED_TRACE(testing::Message() << "row " << y << ", x " << x);
      const unsigned char index = view->rows()[4 * (kHeight - 1 - y) + x];
      const auto from = expected.begin() + 3 * (kWidth * y + x);
      const auto& colour = view->palette()[index];
      EXPECT_EQ(std::vector<unsigned char>(colour.begin(), colour.end()),
                std::vector<unsigned char>(from, from + 3));
    }
  }
  for (std::size_t i = 4; i < view->palette().size(); ++i) {
    EXPECT_EQ(view->palette()[i], (std::array<unsigned char, 3>{0, 0, 0}))
        << "entry " << i;
  }
}

// A larger header (V5) and a palette given as "all 256" (0 colours used)
// are ordinary variants of the same format, and the pixel data may start
// after a gap.
TEST(BmpImageTest, AcceptsLargerHeaderFullPaletteAndGapBeforePixels) {
  const std::vector<unsigned char> small = SmallBmp();
  constexpr std::size_t kInfoSize = 124;
  constexpr std::size_t kPaletteAt = 14 + kInfoSize;
  constexpr std::size_t kPixelsAt = kPaletteAt + 256 * 4 + 8;
  std::vector<unsigned char> bytes(kPixelsAt + 4 * kHeight, 0);
  std::copy(small.begin(), small.begin() + 54, bytes.begin());
  PutLe(bytes, 10, kPixelsAt, 4);
  PutLe(bytes, 14, kInfoSize, 4);
  PutLe(bytes, 46, 0, 4);
  std::copy(small.begin() + 54, small.begin() + 54 + 16,
            bytes.begin() + kPaletteAt);
  std::copy(small.end() - 4 * kHeight, small.end(), bytes.begin() + kPixelsAt);
  const std::optional<DecodedPicture> picture = DecodeBmp8(bytes);
  ASSERT_TRUE(picture.has_value());
  EXPECT_EQ(picture->rgb, ExpectedRgb());
}

TEST(BmpImageTest, RefusesEveryTruncationOfAValidFile) {
  const std::vector<unsigned char> file = SmallBmp();
  for (std::size_t size = 0; size < file.size(); ++size) {
    SCOPED_TRACE(size);
    // A copy of exactly `size` bytes, so that a read past it is caught.
    const std::vector<unsigned char> cut(file.begin(), file.begin() + size);
    EXPECT_FALSE(DecodeBmp8(cut).has_value());
  }
}

TEST(BmpImageTest, RefusesOtherKindsAndDamagedHeaders) {
  struct Case {
    const char* what;
    std::function<void(std::vector<unsigned char>&)> damage;
  };
  const Case kCases[] = {
      {"not BM", [](auto& b) { b[1] = 'A'; }},
      {"24 bits a pixel", [](auto& b) { PutLe(b, 28, 24, 2); }},
      {"4 bits a pixel", [](auto& b) { PutLe(b, 28, 4, 2); }},
      {"run-length compressed", [](auto& b) { PutLe(b, 30, 1, 4); }},
      {"two planes", [](auto& b) { PutLe(b, 26, 2, 2); }},
      {"core header (12 bytes)", [](auto& b) { PutLe(b, 14, 12, 4); }},
      {"header larger than the file",
       [](auto& b) { PutLe(b, 14, 0xfffffff0u, 4); }},
      {"top-down rows", [](auto& b) { PutLe(b, 22, -kHeight, 4); }},
      {"zero width", [](auto& b) { PutLe(b, 18, 0, 4); }},
      {"negative width", [](auto& b) { PutLe(b, 18, -3, 4); }},
      {"huge width", [](auto& b) { PutLe(b, 18, 0x7fffffff, 4); }},
      {"huge height", [](auto& b) { PutLe(b, 22, 0x7fffffff, 4); }},
      {"wider than the rows present", [](auto& b) { PutLe(b, 18, 5, 4); }},
      {"more than 256 colours", [](auto& b) { PutLe(b, 46, 257, 4); }},
      {"palette running into the pixels", [](auto& b) { PutLe(b, 46, 5, 4); }},
      {"pixel offset past the end",
       [](auto& b) { PutLe(b, 10, 0xffffffffu, 4); }},
      {"pixel offset leaving too few rows",
       [](auto& b) { PutLe(b, 10, kPixelsAt + 1, 4); }},
      {"pixel offset inside the palette",
       [](auto& b) { PutLe(b, 10, kPaletteAt + 4, 4); }},
      {"pixel naming a colour past the palette",
       [](auto& b) { b[kPixelsAt + 1] = 4; }},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.what);
    std::vector<unsigned char> file = SmallBmp();
    c.damage(file);
    EXPECT_FALSE(DecodeBmp8(file).has_value());
    EXPECT_FALSE(Bmp8View::Parse(file).has_value());
  }
}

}  // namespace
}  // namespace qlm
