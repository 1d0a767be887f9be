/*
 * Parses the embedded picture and builds its GDI header once, in the constructor. SetDpi then
 * fixes the drawn size and, where that differs from the source's, stretches the rows into a
 * bitmap; Draw copies that bitmap or hands the source rows straight to GDI. Draw shows nothing
 * until SetDpi has run, and the size and bitmap it reads are replaced together there.
 */
#include "win32/background_picture.h"

#include <cstddef>

#include "resources/embedded_resources.h"
#include "win32/dpi_scale.h"

namespace qlm {

BackgroundPicture::BackgroundPicture()
    : source_(Bmp8View::Parse(BackgroundBmp())) {
  if (!source_) return;
  // GDI reads the header and palette as structures, so they are built
  // here; the rows are bytes, read where the program holds them.
  info_.header.biSize = sizeof(info_.header);
  info_.header.biWidth = source_->width();
  info_.header.biHeight = source_->height();  // bottom-up, as stored
  info_.header.biPlanes = 1;
  info_.header.biBitCount = 8;
  info_.header.biCompression = BI_RGB;
  info_.header.biClrUsed = 256;
  for (std::size_t i = 0; i < info_.colours.size(); ++i) {
    const auto& rgb = source_->palette()[i];
    // RGBQUAD starts with blue, so the first and third bytes change places: {10, 20, 30} becomes
    // {30, 20, 10, 0}.
    info_.colours[i] = {rgb[2], rgb[1], rgb[0], 0};
  }
}

BackgroundPicture::~BackgroundPicture() {
  if (scaled_ != nullptr) DeleteObject(scaled_);
}

void BackgroundPicture::SetDpi(HWND window, int dpi) {
  if (scaled_ != nullptr) DeleteObject(scaled_);
  // Cleared before the early returns, so that neither Draw nor the destructor meets a deleted
  // handle.
  scaled_ = nullptr;
  size_ = {};
  if (!source_) return;
  const int source_width = source_->width();
  const int source_height = source_->height();
  const int width = Scaled(source_width, dpi);
  const int height = Scaled(source_height, dpi);
  size_ = {width, height};
  // A null scaled_ with a nonzero size sends Draw down its unscaled path.
  if (width == source_width && height == source_height) return;
  HDC screen = GetDC(window);
  HDC memory = CreateCompatibleDC(screen);
  scaled_ = CreateCompatibleBitmap(screen, width, height);
  HGDIOBJ old_bitmap = SelectObject(memory, scaled_);
  SetStretchBltMode(memory, HALFTONE);
  // GDI requires the brush origin to be set again after HALFTONE is chosen, or the brushes may be
  // misaligned.
  SetBrushOrgEx(memory, 0, 0, nullptr);
  StretchDIBits(memory, 0, 0, width, height, 0, 0, source_width, source_height,
                source_->rows().data(), Info(), DIB_RGB_COLORS, SRCCOPY);
  // A bitmap can be selected into one DC at a time, so it must leave this one before Draw selects
  // it.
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
  // Unscaled; GDI draws only the part inside the DC's clipping.
  StretchDIBits(dc, x, y, size_.cx, size_.cy, 0, 0, size_.cx, size_.cy,
                source_->rows().data(), Info(), DIB_RGB_COLORS, SRCCOPY);
  return true;
}

const BITMAPINFO* BackgroundPicture::Info() const {
  // The header followed directly by the colours matches BITMAPINFO, whose own colour array
  // declares a single entry.
  return reinterpret_cast<const BITMAPINFO*>(&info_);
}

}  // namespace qlm
