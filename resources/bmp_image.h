// Reading of the one picture format the launcher carries: an uncompressed
// BMP with 8 bits a pixel and a palette of at most 256 colours, its rows
// stored bottom-up and padded to 4 bytes. Any other kind of BMP, and any
// damaged file, is refused; nothing is ever read outside the given bytes.
#ifndef QLM_RESOURCES_BMP_IMAGE_H_
#define QLM_RESOURCES_BMP_IMAGE_H_

#include <array>
#include <cstddef>
#include <optional>
#include <span>
#include <vector>

namespace qlm {

// A picture's pixels as 8-bit RGB, 3 bytes a pixel, rows top to bottom.
struct DecodedPicture {
  int width = 0;
  int height = 0;
  std::vector<unsigned char> rgb;
};

// A checked 8-bit BMP, read in place a row at a time so that no decoded
// copy of the whole picture need exist. It refers to the file's bytes,
// which must outlive it.
class Bmp8View {
 public:
  // Nothing unless `file` is such a BMP whole: header, palette and every
  // row present, and every pixel naming a colour of the palette.
  static std::optional<Bmp8View> Parse(std::span<const unsigned char> file);

  int width() const { return width_; }
  int height() const { return height_; }

  // Writes `count` pixels of row `y` (0 is the top row), from column `x`
  // on, to `rgb` as RGB triples. The caller keeps to the picture:
  // 0 <= y < height(), 0 <= x, x + count <= width().
  void ReadPixels(int x, int y, int count, unsigned char* rgb) const;

  // The rows as the file stores them, for a reader that takes a paletted
  // bitmap whole (as Windows' DIBs are): the bottom row first, each row
  // width() palette indices padded to a multiple of 4 bytes.
  std::span<const unsigned char> rows() const { return pixels_; }

  // The palette as RGB triples; every index in rows() names one of the
  // file's own colours, and the entries past them are black.
  const std::array<std::array<unsigned char, 3>, 256>& palette() const {
    return palette_;
  }

 private:
  Bmp8View() = default;

  std::span<const unsigned char> pixels_;  // the rows as stored, bottom first
  std::size_t stride_ = 0;
  int width_ = 0;
  int height_ = 0;
  std::array<std::array<unsigned char, 3>, 256> palette_{};  // RGB
};

// The whole picture of an 8-bit BMP (see Bmp8View::Parse), or nothing.
std::optional<DecodedPicture> DecodeBmp8(std::span<const unsigned char> file);

}  // namespace qlm

#endif  // QLM_RESOURCES_BMP_IMAGE_H_
