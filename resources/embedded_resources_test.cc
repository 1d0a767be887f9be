// The program must carry exactly the files kept in resources/, and those
// files must be what the window expects of them: pictures of the right size
// and format, a background on which the labels stay readable, and the
// one-byte start-up sound.
#include "resources/embedded_resources.h"

#include <FL/Fl_PNG_Image.H>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "resources/bmp_image.h"

namespace qlm {
namespace {

std::vector<unsigned char> ReadResourceFile(const std::string& name) {
  const std::string path = std::string(QLM_RESOURCES_DIR) + "/" + name;
  std::ifstream in(path, std::ios::binary);
  if (!in) ADD_FAILURE() << "cannot open " << path;
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::string IconFileName(int size) {
  return "icon-" + std::to_string(size) + ".png";
}

struct PngHeader {
  std::uint32_t width;
  std::uint32_t height;
  int bit_depth;
  int colour_type;
};

std::uint32_t BigEndian32(std::span<const unsigned char> bytes) {
  return std::uint32_t{bytes[0]} << 24 | std::uint32_t{bytes[1]} << 16 |
         std::uint32_t{bytes[2]} << 8 | std::uint32_t{bytes[3]};
}

// The image header, which a PNG file must start with right after its
// signature; nothing when the bytes do not start that way.
std::optional<PngHeader> ReadPngHeader(std::span<const unsigned char> png) {
  static constexpr unsigned char kSignature[] = {0x89, 'P',  'N',  'G',
                                                 '\r', '\n', 0x1a, '\n'};
  static constexpr unsigned char kIhdr[] = {0, 0, 0, 13, 'I', 'H', 'D', 'R'};
  if (png.size() < 8 + 8 + 13 ||
      !std::equal(std::begin(kSignature), std::end(kSignature), png.begin()) ||
      !std::equal(std::begin(kIhdr), std::end(kIhdr), png.begin() + 8)) {
    return std::nullopt;
  }
  const auto data = png.subspan(16, 13);
  return PngHeader{BigEndian32(data.subspan(0, 4)),
                   BigEndian32(data.subspan(4, 4)), data[8], data[9]};
}

constexpr int kPngTruecolourAlpha = 6;

// A decoded picture's pixels, `channels` bytes each, rows top to bottom.
struct Pixels {
  int width = 0;
  int height = 0;
  int channels = 0;
  std::vector<unsigned char> bytes;

  const unsigned char* At(int x, int y) const {
    return &bytes[(static_cast<std::size_t>(y) * width + x) * channels];
  }
};

Pixels Decode(const char* name, std::span<const unsigned char> png) {
  Fl_PNG_Image image(name, png.data(), static_cast<int>(png.size()));
  Pixels pixels;
  if (image.fail() != 0 || image.count() < 1) {
    ADD_FAILURE() << name << " does not decode";
    return pixels;
  }
  pixels.width = image.w();
  pixels.height = image.h();
  pixels.channels = image.d();
  const int line = image.ld() != 0 ? image.ld() : image.w() * image.d();
  const auto* data = reinterpret_cast<const unsigned char*>(image.data()[0]);
  for (int y = 0; y < image.h(); ++y) {
    pixels.bytes.insert(pixels.bytes.end(), data + y * line,
                        data + y * line + image.w() * image.d());
  }
  return pixels;
}

// Rec. 601 luma of an 8-bit RGB pixel, from 0 to 1.
double Luma(const unsigned char* rgb) {
  return (0.299 * rgb[0] + 0.587 * rgb[1] + 0.114 * rgb[2]) / 255.0;
}

// WCAG relative luminance and contrast ratio.
double RelativeLuminance(const unsigned char* rgb) {
  auto linear = [](unsigned char c) {
    const double v = c / 255.0;
    return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
  };
  return 0.2126 * linear(rgb[0]) + 0.7152 * linear(rgb[1]) +
         0.0722 * linear(rgb[2]);
}

double Contrast(double a, double b) {
  return (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05);
}

TEST(EmbeddedResourcesTest, CarriesTheResourceFilesByteForByte) {
  struct Case {
    std::string file;
    std::span<const unsigned char> embedded;
  };
  std::vector<Case> cases = {{"background.bmp", BackgroundBmp()},
                             {"mywave.bin", StartupSound()}};
  for (const IconImage& icon : IconPngs()) {
    cases.push_back({IconFileName(icon.size), icon.png});
  }
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    const std::vector<unsigned char> expected = ReadResourceFile(c.file);
    ASSERT_FALSE(expected.empty());
    EXPECT_EQ(std::vector<unsigned char>(c.embedded.begin(), c.embedded.end()),
              expected);
  }
}

TEST(EmbeddedResourcesTest, IconComesInFiveSizesSmallestFirst) {
  std::vector<int> sizes;
  for (const IconImage& icon : IconPngs()) sizes.push_back(icon.size);
  EXPECT_EQ(sizes, (std::vector<int>{16, 32, 48, 64, 128}));
}

TEST(EmbeddedResourcesTest, IconPngHeadersGiveTheExpectedSizeAndFormat) {
  for (const IconImage& icon : IconPngs()) {
    SCOPED_TRACE(IconFileName(icon.size));
    const auto size = static_cast<std::uint32_t>(icon.size);
    const std::optional<PngHeader> header = ReadPngHeader(icon.png);
    ASSERT_TRUE(header.has_value()) << "no PNG signature and IHDR chunk";
    EXPECT_EQ(header->width, size);
    EXPECT_EQ(header->height, size);
    EXPECT_EQ(header->bit_depth, 8);
    EXPECT_EQ(header->colour_type, kPngTruecolourAlpha);
  }
}

// The background is drawn straight from its palette: an 8-bit BMP that our
// reader takes, with all 256 palette entries (the "colours used" field is
// 0 or 256).
TEST(EmbeddedResourcesTest, BackgroundIsAn8BitBmpWithAFullPalette) {
  const std::span<const unsigned char> bmp = BackgroundBmp();
  const std::optional<Bmp8View> view = Bmp8View::Parse(bmp);
  ASSERT_TRUE(view.has_value());
  EXPECT_EQ(view->width(), 768);
  EXPECT_EQ(view->height(), 480);
  const std::uint32_t colours_used =
      bmp[46] | bmp[47] << 8 | bmp[48] << 16 | std::uint32_t{bmp[49]} << 24;
  EXPECT_TRUE(colours_used == 0 || colours_used == 256) << colours_used;
}

// Each icon is a shape on a transparent square: it must decode, its corners
// must be see-through and its middle opaque.
TEST(EmbeddedResourcesTest, IconsDecodeWithTransparentCornersAndOpaqueMiddle) {
  for (const IconImage& icon : IconPngs()) {
    SCOPED_TRACE(icon.size);
    const Pixels pixels = Decode("icon", icon.png);
    ASSERT_EQ(pixels.width, icon.size);
    ASSERT_EQ(pixels.height, icon.size);
    ASSERT_EQ(pixels.channels, 4);
    const int last = icon.size - 1;
    for (auto [x, y] : {std::pair{0, 0}, {last, 0}, {0, last}, {last, last}}) {
      EXPECT_EQ(pixels.At(x, y)[3], 0) << "corner " << x << "," << y;
    }
    EXPECT_EQ(pixels.At(icon.size / 2, icon.size / 2)[3], 255);
  }
}

TEST(EmbeddedResourcesTest, StartupSoundIsOneZeroByte) {
  const std::span<const unsigned char> sound = StartupSound();
  ASSERT_EQ(sound.size(), 1u);
  EXPECT_EQ(sound[0], 0);
}

class BackgroundTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    auto* pixels = new Pixels();
    if (std::optional<DecodedPicture> picture = DecodeBmp8(BackgroundBmp())) {
      pixels->width = picture->width;
      pixels->height = picture->height;
      pixels->channels = 3;
      pixels->bytes = std::move(picture->rgb);
    } else {
      ADD_FAILURE() << "the background does not decode";
    }
    pixels_ = pixels;
  }
  static void TearDownTestSuite() {
    delete pixels_;
    pixels_ = nullptr;
  }
  static const Pixels* pixels_;
};

const Pixels* BackgroundTest::pixels_ = nullptr;

TEST_F(BackgroundTest, MeanBrightnessIsAboutThirtyPercent) {
  ASSERT_EQ(pixels_->width, 768);
  ASSERT_EQ(pixels_->height, 480);
  ASSERT_EQ(pixels_->channels, 3);
  double total = 0;
  for (int y = 0; y < pixels_->height; ++y) {
    for (int x = 0; x < pixels_->width; ++x) total += Luma(pixels_->At(x, y));
  }
  const double mean = total / (pixels_->width * pixels_->height);
  EXPECT_GE(mean, 0.25);
  EXPECT_LE(mean, 0.35);
}

// The labels are drawn straight onto the picture in white and in lime. Lime
// is the dimmer of the two, so wherever a label can sit it must keep the
// usual 4.5 : 1 contrast for normal text.
TEST_F(BackgroundTest, LabelsKeepTheirContrastWhereverTheySit) {
  ASSERT_EQ(pixels_->channels, 3);
  struct Area {
    const char* what;
    int left, top, right, bottom;  // right and bottom exclusive
  };
  // Where the window's labels lie: headings are 20 pixels high, the key
  // names (sized to their text; the column is as wide as the common names
  // need) and the controller's "Button <n>" are at 5 below each slot row,
  // which start at 88 and are 32 apart.
  const Area kAreas[] = {
      {"Video heading", 8, 5, 555, 25},
      {"Language heading", 576, 5, 762, 25},
      {"Keyboard heading", 8, 61, 334, 81},
      {"Controller heading", 432, 61, 761, 81},
      {"key names", 176, 93, 340, 433},
      {"controller buttons", 504, 93, 600, 433},
  };
  static constexpr unsigned char kLime[] = {0, 255, 0};
  const double lime = RelativeLuminance(kLime);
  for (const Area& area : kAreas) {
    SCOPED_TRACE(area.what);
    double worst = 21;
    int worst_x = 0, worst_y = 0;
    for (int y = area.top; y < area.bottom; ++y) {
      for (int x = area.left; x < area.right; ++x) {
        const double c = Contrast(lime, RelativeLuminance(pixels_->At(x, y)));
        if (c < worst) {
          worst = c;
          worst_x = x;
          worst_y = y;
        }
      }
    }
    EXPECT_GE(worst, 4.5) << "at " << worst_x << "," << worst_y;
  }
}

}  // namespace
}  // namespace qlm
