#include "capture/button_capture.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace qlm {

std::string DecideButtonCapture(std::uint32_t held_buttons,
                                std::string_view current_text) {
  for (int button = kHighestCapturedButton; button >= 0; --button) {
    if ((held_buttons >> button) & 1u) return std::to_string(button);
  }
  return std::string(current_text);
}

}  // namespace qlm
