// The launcher's pictures and start-up sound, compiled into the executable
// from the files in resources/ so that the program needs no data files.
// Every span stays valid for the whole run of the program.
#ifndef QLM_RESOURCES_EMBEDDED_RESOURCES_H_
#define QLM_RESOURCES_EMBEDDED_RESOURCES_H_

#include <span>

namespace qlm {

// The window's background picture: an uncompressed 8-bit BMP image of
// 768 x 480 pixels with a 256-colour palette (see resources/bmp_image.h).
std::span<const unsigned char> BackgroundBmp();

// The start-up sound "MyWave", byte for byte as the program carries it.
std::span<const unsigned char> StartupSound();

// One size of the program icon: a square RGBA PNG image, `size` pixels wide.
struct IconImage {
  int size;
  std::span<const unsigned char> png;
};

// The program icon in every size it comes in: 16, 32, 48, 64 and 128 pixels,
// smallest first.
std::span<const IconImage> IconPngs();

}  // namespace qlm

#endif  // QLM_RESOURCES_EMBEDDED_RESOURCES_H_
