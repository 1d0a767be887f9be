#include "app/plain_label.h"

#include <FL/Fl.H>
#include <FL/fl_draw.H>

#include "app/text_fit.h"

namespace qlm {
namespace {

// A settings file may hold a value of any length, and the X server refuses
// to draw a text of some hundred thousand characters in one request (the
// program would end at once, at every start), so only its start is drawn.
template <std::size_t kMaxCharacters>
void DrawPlainLabel(const Fl_Label* label, int x, int y, int w, int h,
                    Fl_Align align) {
  fl_font(label->font, label->size);
  fl_color(static_cast<Fl_Color>(label->color));
  const std::string shown =
      label->value ? ShortenText(label->value, kMaxCharacters) : "";
  fl_draw(shown.c_str(), x, y, w, h, align, nullptr, 0);
}

template <std::size_t kMaxCharacters>
void MeasurePlainLabel(const Fl_Label* label, int& w, int& h) {
  fl_font(label->font, label->size);
  w = 0;
  const std::string shown =
      label->value ? ShortenText(label->value, kMaxCharacters) : "";
  fl_measure(shown.c_str(), w, h, 0);
}

}  // namespace

Fl_Labeltype PlainLabel() {
  static const Fl_Labeltype type = [] {
    Fl::set_labeltype(FL_FREE_LABELTYPE,
                      DrawPlainLabel<kPlainLabelMaxCharacters>,
                      MeasurePlainLabel<kPlainLabelMaxCharacters>);
    return FL_FREE_LABELTYPE;
  }();
  return type;
}

Fl_Labeltype NarrowPlainLabel() {
  static const Fl_Labeltype type = [] {
    // The slot after the one the drop-down lists' entries take.
    const auto slot = static_cast<Fl_Labeltype>(FL_FREE_LABELTYPE + 2);
    Fl::set_labeltype(slot, DrawPlainLabel<kNarrowLabelMaxCharacters>,
                      MeasurePlainLabel<kNarrowLabelMaxCharacters>);
    return slot;
  }();
  return type;
}

}  // namespace qlm
