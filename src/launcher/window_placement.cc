/*
 * Picks the DPI and position of the window by plain arithmetic on values handed in, with no call
 * to a toolkit. XResourceValue extracts a resource's text, DesktopDpi turns such text or a scale
 * variable into a DPI, and PlaceWindow fits the window to the work area from there. Text that
 * cannot be used becomes an empty optional, so the next source gets its turn.
 */
#include "launcher/window_placement.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string>

namespace qlm {
namespace {

// The steps between scales that desktops offer: a quarter of 96 DPI.
constexpr int kDpiStep = kLayoutDpi / 4;
constexpr double kSmallestScale = 0.5;
constexpr double kLargestScale = 4.0;

// The number `text` holds, whole, blanks around it allowed.
std::optional<double> Number(std::string_view text) {
  const std::size_t first = text.find_first_not_of(" \t");
  if (first == std::string_view::npos) return std::nullopt;
  const std::size_t last = text.find_last_not_of(" \t");
  text = text.substr(first, last - first + 1);
  double value = 0;
  const auto [end, error] =
      std::from_chars(text.data(), text.data() + text.size(), value);
  // Text left over after the number rejects the whole value: "144dpi" stops at the "d" and gives
  // none, not 144.
  if (error != std::errc() || end != text.data() + text.size()) {
    return std::nullopt;
  }
  // from_chars also reads "inf" and "nan" as numbers, and a NaN would slip through range tests
  // written with < and >.
  if (!std::isfinite(value)) return std::nullopt;
  return value;
}

std::optional<int> DpiOfScale(std::optional<std::string_view> text) {
  if (!text) return std::nullopt;
  const std::optional<double> scale = Number(*text);
  if (!scale || *scale < kSmallestScale || *scale > kLargestScale) {
    return std::nullopt;
  }
  // "1.25" gives 1.25 * 96 = 120. The range test above keeps the result between 48 and 384.
  return static_cast<int>(std::lround(*scale * kLayoutDpi));
}

}  // namespace

WindowPlacement PlaceWindow(
    int system_dpi, const ScreenArea& work_area,
    const std::function<WindowSize(int dpi)>& outer_size) {
  auto fits = [&](const WindowSize& size) {
    return size.w <= work_area.w && size.h <= work_area.h;
  };
  // The outer size at this DPI is asked for first, so a system DPI between the steps, such as 150,
  // is kept where the window fits.
  int dpi = std::max(system_dpi, kLayoutDpi);
  WindowSize size = outer_size(dpi);
  if (!fits(size) && dpi > kLayoutDpi) {
    // The next step below the system's DPI, then every step down to 96.
    dpi = (dpi - 1) / kDpiStep * kDpiStep;
    for (;; dpi -= kDpiStep) {
      size = outer_size(dpi);
      if (dpi <= kLayoutDpi || fits(size)) break;
    }
  }
  // A window wider than the work area would get a negative margin; 0 pins it to the left edge
  // instead, and likewise to the top.
  return {dpi, work_area.x + std::max(0, (work_area.w - size.w) / 2),
          work_area.y + std::max(0, (work_area.h - size.h) / 2)};
}

int DesktopDpi(std::optional<std::string_view> gdk_scale,
               std::optional<std::string_view> qt_scale_factor,
               std::optional<std::string_view> xft_dpi) {
  // A valid scale of 1 counts as an answer: it gives 96 and ends the search, even if a later
  // source asks for more.
  if (const std::optional<int> dpi = DpiOfScale(gdk_scale)) return *dpi;
  if (const std::optional<int> dpi = DpiOfScale(qt_scale_factor)) return *dpi;
  if (xft_dpi) {
    const std::optional<double> dpi = Number(*xft_dpi);
    if (dpi && *dpi >= kSmallestScale * kLayoutDpi &&
        *dpi <= kLargestScale * kLayoutDpi) {
      // May be as low as 48; PlaceWindow raises such a value to 96.
      return static_cast<int>(std::lround(*dpi));
    }
  }
  return kLayoutDpi;
}

std::optional<std::string> XResourceValue(std::string_view resources,
                                          std::string_view name) {
  constexpr std::string_view kBlanks = " \t";
  while (!resources.empty()) {
    const std::size_t end = resources.find('\n');
    std::string_view line = resources.substr(0, end);
    // Drops the line before it is examined, so that each `continue` below moves on. A last line
    // without a newline leaves nothing and ends the loop.
    resources = end == std::string_view::npos ? std::string_view()
                                              : resources.substr(end + 1);
    const std::size_t start = line.find_first_not_of(kBlanks);
    if (start == std::string_view::npos) continue;
    line.remove_prefix(start);
    if (!line.starts_with(name)) continue;
    line.remove_prefix(name.size());
    const std::size_t colon = line.find_first_not_of(kBlanks);
    // The name must be followed by a colon, blanks aside; this keeps "Xft.dpiExtra" from answering
    // for "Xft.dpi".
    if (colon == std::string_view::npos || line[colon] != ':') continue;
    line.remove_prefix(colon + 1);
    const std::size_t first = line.find_first_not_of(kBlanks);
    // A resource that is present but has no value gives an empty string, distinct from the nullopt
    // for one not found.
    if (first == std::string_view::npos) return std::string();
    const std::size_t last = line.find_last_not_of(kBlanks);
    return std::string(line.substr(first, last - first + 1));
  }
  return std::nullopt;
}

}  // namespace qlm
