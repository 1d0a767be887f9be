#include "platform/wave_image.h"

#include <cstring>

namespace qlm {

bool IsWaveImage(std::span<const unsigned char> bytes) {
  // "RIFF", the chunk size, "WAVE" and at least one sub-chunk header.
  if (bytes.size() < 20) return false;
  return std::memcmp(bytes.data(), "RIFF", 4) == 0 &&
         std::memcmp(bytes.data() + 8, "WAVE", 4) == 0;
}

}  // namespace qlm
