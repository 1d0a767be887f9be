#include "win32/background_picture.h"

#include <algorithm>
#include <cstddef>
#include <utility>
#include <vector>

#include "resources/embedded_resources.h"
#include "win32/dpi_scale.h"

namespace qlm {
namespace {

// The rows read and drawn at once at 96 DPI: about 72 KB for the whole
// picture's width.
constexpr int kStripRows = 32;

// The header of a top-down DIB of `width` by `height` pixels, 24 bits each.
BITMAPINFO RgbInfo(int width, int height) {
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof(info.bmiHeader);
  info.bmiHeader.biWidth = width;
  info.bmiHeader.biHeight = -height;
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 24;
  info.bmiHeader.biCompression = BI_RGB;
  return info;
}

// The bytes of one row of such a DIB: 3 a pixel, padded to 4.
std::size_t RgbStride(int width) {
  return (static_cast<std::size_t>(width) * 3 + 3) & ~std::size_t{3};
}

// Reads `height` rows of `width` pixels from (`x`, `y`) of `picture` into
// `rows`, as a DIB holds them: blue, green, red.
void ReadRows(const Bmp8View& picture, int x, int y, int width, int height,
              std::vector<unsigned char>& rows) {
  const std::size_t stride = RgbStride(width);
  rows.resize(stride * static_cast<std::size_t>(height));
  for (int row = 0; row < height; ++row) {
    unsigned char* pixels =
        rows.data() + stride * static_cast<std::size_t>(row);
    picture.ReadPixels(x, y + row, width, pixels);
    for (int i = 0; i < width; ++i) std::swap(pixels[3 * i], pixels[3 * i + 2]);
  }
}

}  // namespace

BackgroundPicture::BackgroundPicture()
    : source_(Bmp8View::Parse(BackgroundBmp())) {}

BackgroundPicture::~BackgroundPicture() {
  if (scaled_ != nullptr) DeleteObject(scaled_);
}

void BackgroundPicture::SetDpi(HWND window, int dpi) {
  if (scaled_ != nullptr) DeleteObject(scaled_);
  scaled_ = nullptr;
  size_ = {};
  if (!source_) return;
  const int source_width = source_->width();
  const int source_height = source_->height();
  const int width = Scaled(source_width, dpi);
  const int height = Scaled(source_height, dpi);
  size_ = {width, height};
  if (width == source_width && height == source_height) return;
  // The whole picture, decoded only for as long as it is scaled.
  std::vector<unsigned char> rows;
  ReadRows(*source_, 0, 0, source_width, source_height, rows);
  const BITMAPINFO info = RgbInfo(source_width, source_height);
  HDC screen = GetDC(window);
  HDC memory = CreateCompatibleDC(screen);
  scaled_ = CreateCompatibleBitmap(screen, width, height);
  HGDIOBJ old_bitmap = SelectObject(memory, scaled_);
  SetStretchBltMode(memory, HALFTONE);
  SetBrushOrgEx(memory, 0, 0, nullptr);
  StretchDIBits(memory, 0, 0, width, height, 0, 0, source_width, source_height,
                rows.data(), &info, DIB_RGB_COLORS, SRCCOPY);
  SelectObject(memory, old_bitmap);
  DeleteDC(memory);
  ReleaseDC(window, screen);
}

bool BackgroundPicture::Draw(HDC dc, int x, int y) const {
  if (scaled_ != nullptr) {
    HDC memory = CreateCompatibleDC(dc);
    HGDIOBJ old_bitmap = SelectObject(memory, scaled_);
    BitBlt(dc, x, y, size_.cx, size_.cy, memory, 0, 0, SRCCOPY);
    SelectObject(memory, old_bitmap);
    DeleteDC(memory);
    return true;
  }
  if (!source_ || size_.cx == 0) return false;
  DrawUnscaled(dc, x, y);
  return true;
}

void BackgroundPicture::DrawUnscaled(HDC dc, int x, int y) const {
  RECT clip{};
  if (GetClipBox(dc, &clip) == ERROR) return;
  // The clipping in the picture's own coordinates, within the picture.
  const int left = std::max<int>(clip.left - x, 0);
  const int top = std::max<int>(clip.top - y, 0);
  const int right = std::min<int>(clip.right - x, size_.cx);
  const int bottom = std::min<int>(clip.bottom - y, size_.cy);
  if (left >= right || top >= bottom) return;
  const int width = right - left;
  std::vector<unsigned char> rows;
  for (int row = top; row < bottom; row += kStripRows) {
    const int height = std::min(kStripRows, bottom - row);
    ReadRows(*source_, left, row, width, height, rows);
    const BITMAPINFO info = RgbInfo(width, height);
    StretchDIBits(dc, x + left, y + row, width, height, 0, 0, width, height,
                  rows.data(), &info, DIB_RGB_COLORS, SRCCOPY);
  }
}

}  // namespace qlm
