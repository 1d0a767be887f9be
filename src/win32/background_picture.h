// The window's background: the picture embedded in the program (an 8-bit
// BMP, read by resources/bmp_image.h) at the window's DPI, its top left
// corner at the client area's. At 96 DPI it is drawn straight from the
// embedded file's palette indices, only where the DC may draw: no decoded
// copy of the picture is ever made. At another DPI it is scaled once (the
// system's halftone stretching) into a bitmap of the screen's kind, kept
// for the paints after.
#ifndef QLM_WIN32_BACKGROUND_PICTURE_H_
#define QLM_WIN32_BACKGROUND_PICTURE_H_

#include <windows.h>

#include <array>
#include <optional>

#include "resources/bmp_image.h"

namespace qlm {

class BackgroundPicture {
 public:
  // Reads the embedded picture; a damaged one is no picture, and nothing
  // is drawn.
  BackgroundPicture();
  ~BackgroundPicture();
  BackgroundPicture(const BackgroundPicture&) = delete;
  BackgroundPicture& operator=(const BackgroundPicture&) = delete;

  // Makes the picture for `dpi`, in a bitmap compatible with the screen
  // `window` is on where it must be scaled.
  void SetDpi(HWND window, int dpi);

  // The picture's size at the DPI last set; zero before and without one.
  SIZE size() const { return size_; }

  // Draws the picture with its top left corner at (`x`, `y`) of `dc`;
  // false when there is none.
  bool Draw(HDC dc, int x, int y) const;

 private:
  // The embedded rows' header and palette, as GDI reads a DIB's.
  const BITMAPINFO* Info() const;

  std::optional<Bmp8View> source_;
  struct {
    BITMAPINFOHEADER header;
    std::array<RGBQUAD, 256> colours;
  } info_{};
  SIZE size_{};
  HBITMAP scaled_ = nullptr;  // at a DPI other than 96 only
};

}  // namespace qlm

#endif  // QLM_WIN32_BACKGROUND_PICTURE_H_
