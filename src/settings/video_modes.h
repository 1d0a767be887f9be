// The video modes offered in the window, with the window size each stores.
#ifndef QLM_SETTINGS_VIDEO_MODES_H_
#define QLM_SETTINGS_VIDEO_MODES_H_

#include <array>
#include <string>
#include <string_view>

namespace qlm {

struct VideoMode {
  std::string_view text;    // as listed, e.g. "800x600 @ 60Hz"
  std::string_view width;   // stored as WindowWidth
  std::string_view height;  // stored as WindowHeight
};

extern const std::array<VideoMode, 12> kVideoModes;

// The mode whose text equals `text` exactly, or nullptr.
const VideoMode* FindVideoMode(std::string_view text);

// The text shown for a stored width and height: width "x" height " @ 60Hz".
std::string VideoModeText(std::string_view width, std::string_view height);

}  // namespace qlm

#endif  // QLM_SETTINGS_VIDEO_MODES_H_
