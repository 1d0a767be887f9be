// Whether bytes hold a RIFF/WAVE sound image, apart from any sound system,
// so that every platform's player refuses the same bytes the same way.
#ifndef QLM_PLATFORM_WAVE_IMAGE_H_
#define QLM_PLATFORM_WAVE_IMAGE_H_

#include <span>

namespace qlm {

// True when `bytes` starts like a RIFF/WAVE image that could hold sound.
bool IsWaveImage(std::span<const unsigned char> bytes);

}  // namespace qlm

#endif  // QLM_PLATFORM_WAVE_IMAGE_H_
