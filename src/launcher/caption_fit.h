// Fitting a caption into the width of its button or check box, free of any
// toolkit: the window font where the caption fits, else the largest size
// below it that fits, down to a smallest size. A desktop's font may be wider
// than the classic one the control widths were made for.
#ifndef QLM_LAUNCHER_CAPTION_FIT_H_
#define QLM_LAUNCHER_CAPTION_FIT_H_

#include <functional>

namespace qlm {

// The smallest caption font, in pixels at 96 DPI: smaller is unreadable, so
// a caption that does not fit even at this size is drawn at it, clipped.
inline constexpr int kSmallestCaptionFontPixels = 8;

// The font size for a caption: the first of `largest`, `largest` - 1, ...
// down to `smallest` at which `width_at(size)`, the caption's width at that
// size, is at most `room`; `smallest` when none above it fits (its width is
// not measured). Sizes and widths are in the same unit as the front end's
// font sizes and pixels.
int FitCaptionSize(int largest, int smallest, int room,
                   const std::function<int(int size)>& width_at);

}  // namespace qlm

#endif  // QLM_LAUNCHER_CAPTION_FIT_H_
