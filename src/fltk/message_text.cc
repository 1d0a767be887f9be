#include "fltk/message_text.h"

#include <FL/Fl.H>
#include <FL/Fl_Scrollbar.H>
#include <FL/fl_draw.H>

#include <algorithm>
#include <array>

#include "fltk/text_fit.h"

namespace qlm {
namespace {

// Room between the lines and the scrollbar.
constexpr int kScrollbarGap = 4;
// Lines moved by one step of the mouse wheel.
constexpr int kWheelLines = 3;

}  // namespace

MessageText::MessageText(int x, int y, std::string_view text, int max_width,
                         int max_height, Fl_Font font, Fl_Fontsize font_size)
    : Fl_Group(x, y, 1, 1), text_(text), font_(font), size_(font_size) {
  // The label names the widget's text, as for any widget, but the lines
  // below draw it.
  copy_label(text_.c_str());
  labeltype(FL_NO_LABEL);
  align(FL_ALIGN_INSIDE);
  box(FL_NO_BOX);
  // The OK button keeps the focus, so that Enter closes the box; the keys
  // that scroll reach the text as shortcuts.
  clear_visible_focus();
  // Children keep the places given them below when the widget takes its
  // size.
  resizable(nullptr);

  fl_font(font_, size_);
  line_height_ = std::max(1, fl_height());
  const int max_lines = std::max(1, max_height / line_height_);
  WrapTo(max_width);
  if (static_cast<int>(lines_.size()) > max_lines) {
    WrapTo(max_width - Fl::scrollbar_size() - kScrollbarGap);
    visible_lines_ = max_lines;
    const int scrollbar_x = x + line_width_ + kScrollbarGap;
    scrollbar_ = new Fl_Scrollbar(scrollbar_x, y, Fl::scrollbar_size(),
                                  visible_lines_ * line_height_);
    scrollbar_->type(FL_VERTICAL);
    scrollbar_->linesize(1);
    scrollbar_->clear_visible_focus();
    scrollbar_->callback(OnScroll, this);
    size(scrollbar_x + scrollbar_->w() - x, scrollbar_->h());
  } else {
    visible_lines_ = static_cast<int>(lines_.size());
    size(line_width_, visible_lines_ * line_height_);
  }
  end();
  ScrollTo(0);
}

void MessageText::WrapTo(int max_width) {
  // Plain characters are measured once each; a long text has few distinct
  // ones.
  std::array<int, 128> ascii_widths;
  ascii_widths.fill(-1);
  auto width = [&ascii_widths](std::string_view character) {
    const auto first = static_cast<unsigned char>(character[0]);
    if (character.size() == 1 && first < ascii_widths.size()) {
      int& known = ascii_widths[first];
      if (known < 0) known = static_cast<int>(fl_width(character.data(), 1));
      return known;
    }
    return static_cast<int>(
        fl_width(character.data(), static_cast<int>(character.size())));
  };
  lines_ = WrapText(text_, std::max(1, max_width), width);
  line_width_ = 0;
  for (std::string_view line : lines_) {
    line_width_ = std::max(
        line_width_,
        static_cast<int>(fl_width(line.data(), static_cast<int>(line.size()))));
  }
}

void MessageText::ScrollTo(int line) {
  const int total = static_cast<int>(lines_.size());
  top_line_ = std::clamp(line, 0, std::max(0, total - visible_lines_));
  if (scrollbar_) scrollbar_->value(top_line_, visible_lines_, 0, total);
  redraw();
}

void MessageText::OnScroll(Fl_Widget* scrollbar, void* data) {
  static_cast<MessageText*>(data)->ScrollTo(
      static_cast<Fl_Scrollbar*>(scrollbar)->value());
}

void MessageText::draw() {
  if (damage() & ~FL_DAMAGE_CHILD) {
    const int text_w = scrollbar_ ? scrollbar_->x() - x() : w();
    fl_color(color());
    fl_rectf(x(), y(), text_w, h());
    fl_push_clip(x(), y(), text_w, h());
    fl_font(font_, size_);
    fl_color(labelcolor());
    const int baseline = line_height_ - fl_descent();
    const int end =
        std::min(static_cast<int>(lines_.size()), top_line_ + visible_lines_);
    // Only the lines in sight are drawn: a long text has thousands.
    for (int i = top_line_; i < end; ++i) {
      const std::string_view line = lines_[i];
      fl_draw(line.data(), static_cast<int>(line.size()), x(),
              y() + (i - top_line_) * line_height_ + baseline);
    }
    fl_pop_clip();
  }
  draw_children();
}

int MessageText::handle(int event) {
  // The wheel moves the same over the lines and over the scrollbar.
  if (event == FL_MOUSEWHEEL) {
    if (!scrollbar_ || Fl::event_dy() == 0) return 0;
    ScrollTo(top_line_ + kWheelLines * Fl::event_dy());
    return 1;
  }
  if (event != FL_SHORTCUT) return Fl_Group::handle(event);
  // Ctrl+C takes the whole text, for instance a path to open by hand.
  if ((Fl::event_state() & FL_CTRL) && Fl::event_key() == 'c') {
    Fl::copy(text_.data(), static_cast<int>(text_.size()), 1);
    return 1;
  }
  if (!scrollbar_ || (Fl::event_state() & (FL_CTRL | FL_ALT | FL_META))) {
    return Fl_Group::handle(event);
  }
  switch (Fl::event_key()) {
    case FL_Up:
      ScrollTo(top_line_ - 1);
      return 1;
    case FL_Down:
      ScrollTo(top_line_ + 1);
      return 1;
    case FL_Page_Up:
      ScrollTo(top_line_ - visible_lines_);
      return 1;
    case FL_Page_Down:
      ScrollTo(top_line_ + visible_lines_);
      return 1;
    case FL_Home:
      ScrollTo(0);
      return 1;
    case FL_End:
      ScrollTo(static_cast<int>(lines_.size()));
      return 1;
    default:
      return Fl_Group::handle(event);
  }
}

}  // namespace qlm
