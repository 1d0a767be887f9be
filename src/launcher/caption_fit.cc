/*
 * Steps down one size at a time, since widths need not shrink evenly with the size.
 */
#include "launcher/caption_fit.h"

namespace qlm {

int FitCaptionSize(int largest, int smallest, int room,
                   const std::function<int(int size)>& width_at) {
  int size = largest;
  for (; size > smallest; --size) {
    if (width_at(size) <= room) break;
  }
  return size;
}

}  // namespace qlm
