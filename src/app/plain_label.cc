#include "app/plain_label.h"

#include <FL/Fl.H>
#include <FL/fl_draw.H>

namespace qlm {
namespace {

void DrawPlainLabel(const Fl_Label* label, int x, int y, int w, int h,
                    Fl_Align align) {
  fl_font(label->font, label->size);
  fl_color(static_cast<Fl_Color>(label->color));
  fl_draw(label->value, x, y, w, h, align, nullptr, 0);
}

void MeasurePlainLabel(const Fl_Label* label, int& w, int& h) {
  fl_font(label->font, label->size);
  w = 0;
  fl_measure(label->value, w, h, 0);
}

}  // namespace

Fl_Labeltype PlainLabel() {
  static const Fl_Labeltype type = [] {
    Fl::set_labeltype(FL_FREE_LABELTYPE, DrawPlainLabel, MeasurePlainLabel);
    return FL_FREE_LABELTYPE;
  }();
  return type;
}

}  // namespace qlm
