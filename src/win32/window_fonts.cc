/*
 * Makes fonts on demand for one DPI and keeps them in a map, so equal requests give back the same
 * handle. The named fonts scale the layout's sizes and go through Get, as does the caption
 * fitting, which measures the text at the sizes it tries. The handles belong to the object: a move
 * hands them over, and destruction deletes them.
 */
#include "win32/window_fonts.h"

#include "launcher/caption_fit.h"
#include "launcher/window_layout.h"
#include "win32/dpi_scale.h"

namespace qlm {

WindowFonts::WindowFonts(int dpi) : dpi_(dpi), face_(WindowFontFace(dpi)) {}

WindowFonts::~WindowFonts() { Release(); }

WindowFonts::WindowFonts(WindowFonts&& other) noexcept
    : dpi_(other.dpi_),
      face_(std::move(other.face_)),
      fonts_(std::exchange(other.fonts_, {})),
      measure_dc_(std::exchange(other.measure_dc_, nullptr)) {}

WindowFonts& WindowFonts::operator=(WindowFonts&& other) noexcept {
  if (this != &other) {
    // The handles held so far go first, since the assignments below would overwrite them and leak
    // them.
    Release();
    dpi_ = other.dpi_;
    face_ = std::move(other.face_);
    fonts_ = std::exchange(other.fonts_, {});
    measure_dc_ = std::exchange(other.measure_dc_, nullptr);
  }
  return *this;
}

void WindowFonts::Release() {
  if (measure_dc_ != nullptr) DeleteDC(measure_dc_);
  measure_dc_ = nullptr;
  for (const auto& [key, font] : fonts_) DeleteObject(font);
  fonts_.clear();
}

HFONT WindowFonts::Get(int pixels, bool bold) {
  // A new key starts with a null handle, which marks a font still to be made.
  HFONT& font = fonts_[{pixels, bold}];
  if (font == nullptr) font = MakeFont(face_, pixels, bold);
  return font;
}

HFONT WindowFonts::WindowFont() {
  return Get(Scaled(kWindowFontPixels, dpi_), false);
}

HFONT WindowFonts::LabelFont() {
  return Get(Scaled(kLabelFontPixels, dpi_), true);
}

HFONT WindowFonts::CaptionFont(std::wstring_view caption, int room) {
  const int pixels = FitCaptionSize(
      Scaled(kWindowFontPixels, dpi_), Scaled(kSmallestCaptionFontPixels, dpi_),
      room, [&](int size) { return TextExtent(Get(size, false), caption).cx; });
  return Get(pixels, false);
}

SIZE WindowFonts::TextExtent(HFONT font, std::wstring_view text) {
  // One memory DC for every measure: the text's size in a font is the same
  // in any DC of the screen's kind, and no control's own DC need be had.
  if (measure_dc_ == nullptr) measure_dc_ = CreateCompatibleDC(nullptr);
  // The old font goes back in after measuring, because a font must not be deleted while a DC has
  // it selected.
  HGDIOBJ old_font = SelectObject(measure_dc_, font);
  SIZE extent{};
  GetTextExtentPoint32W(measure_dc_, text.data(), static_cast<int>(text.size()),
                        &extent);
  SelectObject(measure_dc_, old_font);
  return extent;
}

}  // namespace qlm
