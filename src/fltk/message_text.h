// The text of a message box: wrapped to the box's width, drawn verbatim, and
// scrolled when it has more lines than the screen has room for. The widget's
// label holds the whole text; its lines are drawn by the widget itself.
#ifndef QLM_FLTK_MESSAGE_TEXT_H_
#define QLM_FLTK_MESSAGE_TEXT_H_

#include <FL/Enumerations.H>
#include <FL/Fl_Group.H>

#include <string>
#include <string_view>
#include <vector>

class Fl_Scrollbar;

namespace qlm {

class MessageText : public Fl_Group {
 public:
  // Lays `text` out at (x, y) in `font` at `font_size`: no wider than
  // `max_width` (a scrollbar included) and no taller than `max_height` (at
  // least one line). The widget takes the size its lines need.
  MessageText(int x, int y, std::string_view text, int max_width,
              int max_height, Fl_Font font, Fl_Fontsize font_size);

  const std::string& text() const { return text_; }
  // The lines the text is shown in, all of them, views into text().
  const std::vector<std::string_view>& lines() const { return lines_; }
  // The width the lines are drawn in, without the scrollbar.
  int line_width() const { return line_width_; }
  int line_height() const { return line_height_; }
  // How many lines are seen at once, and the first of them.
  int visible_lines() const { return visible_lines_; }
  int top_line() const { return top_line_; }
  bool scrolls() const { return scrollbar_ != nullptr; }
  const Fl_Scrollbar* scrollbar() const { return scrollbar_; }
  // Shows the lines from `line` on, as far as there are lines to show.
  void ScrollTo(int line);

  void draw() override;
  int handle(int event) override;

 private:
  static void OnScroll(Fl_Widget* scrollbar, void* data);
  void WrapTo(int max_width);

  std::string text_;
  Fl_Font font_;
  Fl_Fontsize size_;
  std::vector<std::string_view> lines_;
  int line_width_ = 0;
  int line_height_ = 0;
  int visible_lines_ = 0;
  int top_line_ = 0;
  Fl_Scrollbar* scrollbar_ = nullptr;
};

}  // namespace qlm

#endif  // QLM_FLTK_MESSAGE_TEXT_H_
