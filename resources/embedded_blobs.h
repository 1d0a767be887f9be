// The raw bytes of each resource file, one function per file. The
// definitions are generated at build time by embed_file.cmake; only
// embedded_resources.cc uses these.
#ifndef QLM_RESOURCES_EMBEDDED_BLOBS_H_
#define QLM_RESOURCES_EMBEDDED_BLOBS_H_

#include <span>

namespace qlm::embedded {

std::span<const unsigned char> BackgroundBmp();  // background.bmp
std::span<const unsigned char> Icon16Png();      // icon-16.png
std::span<const unsigned char> Icon32Png();      // icon-32.png
std::span<const unsigned char> Icon48Png();      // icon-48.png
std::span<const unsigned char> Icon64Png();      // icon-64.png
std::span<const unsigned char> Icon128Png();     // icon-128.png
std::span<const unsigned char> MywaveBin();      // mywave.bin

}  // namespace qlm::embedded

#endif  // QLM_RESOURCES_EMBEDDED_BLOBS_H_
