#include "fltk/plain_label.h"

#include <FL/Fl.H>
#include <FL/fl_draw.H>

#include <algorithm>
#include <limits>
#include <string>

#include "fltk/text_fit.h"

namespace qlm {
namespace {

// The toolkit's free label type slots, all handed out here.
constexpr auto kPlainSlot = static_cast<Fl_Labeltype>(FL_FREE_LABELTYPE);
constexpr auto kListEntrySlot =
    static_cast<Fl_Labeltype>(FL_FREE_LABELTYPE + 1);
constexpr auto kNarrowSlot = static_cast<Fl_Labeltype>(FL_FREE_LABELTYPE + 2);
constexpr auto kUnderlinedSlot =
    static_cast<Fl_Labeltype>(FL_FREE_LABELTYPE + 3);
constexpr auto kUnderlinedNarrowSlot =
    static_cast<Fl_Labeltype>(FL_FREE_LABELTYPE + 4);

// A list entry is one of the launcher's own texts, never shortened.
constexpr std::size_t kUnlimited = std::numeric_limits<std::size_t>::max();

// The toolkit puts this much space between the rows of an open list.
constexpr int kMenuLeading = 4;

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

// The text, then a line under it as wide as the text, a little below its
// baseline and as thick as the font's size allows.
template <std::size_t kMaxCharacters>
void DrawUnderlinedLabel(const Fl_Label* label, int x, int y, int w, int h,
                         Fl_Align align) {
  DrawPlainLabel<kMaxCharacters>(label, x, y, w, h, align);
  const std::string shown =
      label->value ? ShortenText(label->value, kMaxCharacters) : "";
  int text_w = 0, text_h = 0;
  fl_measure(shown.c_str(), text_w, text_h, 0);
  if (text_w <= 0) return;
  // The text is centred in the box (the labels are as wide as their text).
  const int left = x + (w - text_w) / 2;
  const int baseline = y + (h - fl_height()) / 2 + fl_height() - fl_descent();
  const int thickness = std::max(1, static_cast<int>(label->size) / 8);
  fl_rectf(left, baseline + thickness, text_w, thickness);
}

template <std::size_t kMaxCharacters>
void MeasurePlainLabel(const Fl_Label* label, int& w, int& h) {
  fl_font(label->font, label->size);
  w = 0;
  const std::string shown =
      label->value ? ShortenText(label->value, kMaxCharacters) : "";
  fl_measure(shown.c_str(), w, h, 0);
}

// A row as high as the font itself: the toolkit would add its leading on top
// of the font height, making rows far taller than a desktop list's.
void MeasureListEntry(const Fl_Label* label, int& w, int& h) {
  MeasurePlainLabel<kUnlimited>(label, w, h);
  h = std::max(1, fl_height() - kMenuLeading);
}

// The label type in `kSlot`, drawn and measured by `kDraw` and `kMeasure`,
// handed to the toolkit at the first call.
template <Fl_Labeltype kSlot, Fl_Label_Draw_F* kDraw,
          Fl_Label_Measure_F* kMeasure>
Fl_Labeltype Registered() {
  static const bool registered = [] {
    Fl::set_labeltype(kSlot, kDraw, kMeasure);
    return true;
  }();
  (void)registered;
  return kSlot;
}

}  // namespace

Fl_Labeltype PlainLabel() {
  return Registered<kPlainSlot, DrawPlainLabel<kPlainLabelMaxCharacters>,
                    MeasurePlainLabel<kPlainLabelMaxCharacters>>();
}

Fl_Labeltype UnderlinedPlainLabel() {
  return Registered<kUnderlinedSlot,
                    DrawUnderlinedLabel<kPlainLabelMaxCharacters>,
                    MeasurePlainLabel<kPlainLabelMaxCharacters>>();
}

Fl_Labeltype UnderlinedNarrowPlainLabel() {
  return Registered<kUnderlinedNarrowSlot,
                    DrawUnderlinedLabel<kNarrowLabelMaxCharacters>,
                    MeasurePlainLabel<kNarrowLabelMaxCharacters>>();
}

Fl_Labeltype ListEntryLabel() {
  return Registered<kListEntrySlot, DrawPlainLabel<kUnlimited>,
                    MeasureListEntry>();
}

Fl_Labeltype NarrowPlainLabel() {
  return Registered<kNarrowSlot, DrawPlainLabel<kNarrowLabelMaxCharacters>,
                    MeasurePlainLabel<kNarrowLabelMaxCharacters>>();
}

}  // namespace qlm
