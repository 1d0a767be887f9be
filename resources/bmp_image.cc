/*
 * Checks a BMP once and then reads it without further checks. Parse tests header, palette, extent
 * and each pixel's index, and hands back a view into the caller's bytes; ReadPixels relies on
 * those tests and only turns indices into colours. DecodeBmp8 runs both to make a copy that no
 * longer needs the file.
 */
#include "resources/bmp_image.h"

#include <algorithm>
#include <cstdint>

namespace qlm {
namespace {

constexpr std::size_t kFileHeaderSize = 14;
constexpr std::uint32_t kMinInfoHeaderSize = 40;  // BITMAPINFOHEADER
constexpr std::uint32_t kUncompressed = 0;        // BI_RGB
// Far beyond any picture the launcher draws, and small enough that no size
// computed from it can overflow.
constexpr std::int32_t kMaxSide = 16384;

// Put together byte by byte, so neither alignment nor the machine's byte order matters: 34 12
// reads as 0x1234. The caller makes sure the bytes are there.
std::uint32_t Le16(std::span<const unsigned char> bytes, std::size_t at) {
  return std::uint32_t{bytes[at]} | std::uint32_t{bytes[at + 1]} << 8;
}

std::uint32_t Le32(std::span<const unsigned char> bytes, std::size_t at) {
  return Le16(bytes, at) | Le16(bytes, at + 2) << 16;
}

}  // namespace

std::optional<Bmp8View> Bmp8View::Parse(std::span<const unsigned char> file) {
  if (file.size() < kFileHeaderSize + kMinInfoHeaderSize || file[0] != 'B' ||
      file[1] != 'M') {
    return std::nullopt;
  }
  // Widened to 64 bits because the header may hold values up to 2^32 - 1, and the sums below must
  // not wrap.
  const std::uint64_t pixel_offset = Le32(file, 10);
  const std::uint64_t info_size = Le32(file, 14);
  const auto width = static_cast<std::int32_t>(Le32(file, 18));
  // Positive: rows stored bottom-up, the only order this reader takes.
  const auto height = static_cast<std::int32_t>(Le32(file, 22));
  const std::uint32_t planes = Le16(file, 26);
  const std::uint32_t bits_per_pixel = Le16(file, 28);
  const std::uint32_t compression = Le32(file, 30);
  std::uint64_t colours = Le32(file, 46);
  // Zero in the header stands for the full palette of 2^8 colours.
  if (colours == 0) colours = 256;
  if (info_size < kMinInfoHeaderSize || width <= 0 || width > kMaxSide ||
      height <= 0 || height > kMaxSide || planes != 1 || bits_per_pixel != 8 ||
      compression != kUncompressed || colours > 256) {
    return std::nullopt;
  }
  const std::uint64_t palette_offset = kFileHeaderSize + info_size;
  const std::uint64_t palette_end = palette_offset + colours * 4;
  // Rounds up to a multiple of 4: a width of 5 gives 8, and 8 stays 8.
  const std::uint64_t stride = (static_cast<std::uint64_t>(width) + 3) & ~3u;
  const std::uint64_t pixels_size = stride * static_cast<std::uint64_t>(height);
  // The offset is compared with the file size first, as the subtraction would wrap otherwise. A
  // palette ending at or before the pixels is then inside the file too.
  if (palette_end > pixel_offset || pixel_offset > file.size() ||
      pixels_size > file.size() - pixel_offset) {
    return std::nullopt;
  }

  Bmp8View view;
  view.width_ = width;
  view.height_ = height;
  view.stride_ = static_cast<std::size_t>(stride);
  view.pixels_ = file.subspan(static_cast<std::size_t>(pixel_offset),
                              static_cast<std::size_t>(pixels_size));
  for (std::size_t i = 0; i < colours; ++i) {
    const std::size_t at = static_cast<std::size_t>(palette_offset) + 4 * i;
    view.palette_[i] = {file[at + 2], file[at + 1], file[at]};  // stored BGR0
  }
  // A pixel naming a colour past the palette means a damaged file.
  for (int row = 0; row < height; ++row) {
    const auto indices = view.pixels_.subspan(row * view.stride_, width);
    if (*std::max_element(indices.begin(), indices.end()) >= colours) {
      return std::nullopt;
    }
  }
  return view;
}

// Row 0 is stored last: in a picture 10 high, y = 0 reads stored row 9.
void Bmp8View::ReadPixels(int x, int y, int count, unsigned char* rgb) const {
  const unsigned char* indices =
      pixels_.data() + static_cast<std::size_t>(height_ - 1 - y) * stride_ + x;
  for (int i = 0; i < count; ++i, rgb += 3) {
    const auto& colour = palette_[indices[i]];
    rgb[0] = colour[0];
    rgb[1] = colour[1];
    rgb[2] = colour[2];
  }
}

std::optional<DecodedPicture> DecodeBmp8(std::span<const unsigned char> file) {
  const std::optional<Bmp8View> view = Bmp8View::Parse(file);
  if (!view) return std::nullopt;
  DecodedPicture picture;
  picture.width = view->width();
  picture.height = view->height();
  const std::size_t line = static_cast<std::size_t>(picture.width) * 3;
  picture.rgb.resize(line * static_cast<std::size_t>(picture.height));
  for (int y = 0; y < picture.height; ++y) {
    view->ReadPixels(0, y, picture.width, picture.rgb.data() + y * line);
  }
  return picture;
}

}  // namespace qlm
