// The fonts of the launcher window's controls at one DPI: the window font's
// face at that DPI (WindowFontFace) in any character height, normal or bold,
// each made when first asked for and deleted with the object that made it;
// the sizes of texts in them; and the size a caption is drawn at so that it
// fits its control.
#ifndef QLM_WIN32_WINDOW_FONTS_H_
#define QLM_WIN32_WINDOW_FONTS_H_

#include <windows.h>

#include <map>
#include <string>
#include <string_view>
#include <utility>

namespace qlm {

class WindowFonts {
 public:
  explicit WindowFonts(int dpi);
  ~WindowFonts();
  WindowFonts(WindowFonts&& other) noexcept;
  WindowFonts& operator=(WindowFonts&& other) noexcept;
  WindowFonts(const WindowFonts&) = delete;
  WindowFonts& operator=(const WindowFonts&) = delete;

  int dpi() const { return dpi_; }

  // The font of character height `pixels`, at this DPI already; valid
  // while the object lives.
  HFONT Get(int pixels, bool bold);
  // The window font: the layout's size, scaled to this DPI, not bold.
  HFONT WindowFont();
  // The layout's label font, scaled to this DPI, bold.
  HFONT LabelFont();
  // The window font where `caption` fits `room` pixels (at this DPI), else
  // the largest smaller size that fits, down to the smallest caption size
  // (launcher/caption_fit.h).
  HFONT CaptionFont(std::wstring_view caption, int room);

  // The size of `text` drawn in `font`.
  SIZE TextExtent(HFONT font, std::wstring_view text);

 private:
  void Release();

  int dpi_;
  std::wstring face_;
  std::map<std::pair<int, bool>, HFONT> fonts_;  // by pixels and boldness
  HDC measure_dc_ = nullptr;                     // for the texts' sizes
};

}  // namespace qlm

#endif  // QLM_WIN32_WINDOW_FONTS_H_
