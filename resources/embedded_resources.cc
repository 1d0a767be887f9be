/*
 * Passes on views of the bytes held by the generated embedded functions; the icon table is built
 * once, on the first call, and later calls share it.
 */
#include "resources/embedded_resources.h"

#include <array>

#include "resources/embedded_blobs.h"

namespace qlm {

std::span<const unsigned char> BackgroundBmp() {
  return embedded::BackgroundBmp();
}

std::span<const unsigned char> StartupSound() { return embedded::MywaveBin(); }

std::span<const IconImage> IconPngs() {
  static const std::array<IconImage, 5> kIcons = {{
      {16, embedded::Icon16Png()},
      {32, embedded::Icon32Png()},
      {48, embedded::Icon48Png()},
      {64, embedded::Icon64Png()},
      {128, embedded::Icon128Png()},
  }};
  return kIcons;
}

}  // namespace qlm
