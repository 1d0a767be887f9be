#include "settings/video_modes.h"

#include <string>
#include <string_view>

namespace qlm {

// The second row really is 1024 by 614, in its text and its stored height.
const std::array<VideoMode, 12> kVideoModes = {{
    {"800x600 @ 60Hz", "800", "600"},
    {"1024x614 @ 60Hz", "1024", "614"},
    {"1024x768 @ 60Hz", "1024", "768"},
    {"1280x720 @ 60Hz", "1280", "720"},
    {"1280x768 @ 60Hz", "1280", "768"},
    {"1280x960 @ 60Hz", "1280", "960"},
    {"1280x1024 @ 60Hz", "1280", "1024"},
    {"1366x768 @ 60Hz", "1366", "768"},
    {"1440x900 @ 60Hz", "1440", "900"},
    {"1600x900 @ 60Hz", "1600", "900"},
    {"1680x1050 @ 60Hz", "1680", "1050"},
    {"1920x1080 @ 60Hz", "1920", "1080"},
}};

const VideoMode* FindVideoMode(std::string_view text) {
  for (const VideoMode& mode : kVideoModes) {
    if (mode.text == text) return &mode;
  }
  return nullptr;
}

std::string VideoModeText(std::string_view width, std::string_view height) {
  std::string text;
  text.reserve(width.size() + height.size() + 8);
  text.append(width).append("x").append(height).append(" @ 60Hz");
  return text;
}

}  // namespace qlm
