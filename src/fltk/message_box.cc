#include "fltk/message_box.h"

#include <FL/Fl.H>
#include <FL/Fl_Box.H>
#include <FL/Fl_Button.H>
#include <FL/Fl_Double_Window.H>
#include <FL/Fl_Return_Button.H>

#include <algorithm>
#include <string>

#include "fltk/message_text.h"

namespace qlm {
namespace {

constexpr int kMargin = 16;
constexpr int kIconSize = 32;
constexpr int kButtonWidth = 80;
constexpr int kButtonHeight = 25;
constexpr int kTextSize = 12;
// Lines of text no wider than this read comfortably; a box also takes at
// most this share of the screen's width.
constexpr int kComfortableTextWidth = 520;
constexpr int kMaxScreenPercent = 60;
// Room left on the screen for the title bar and borders the window manager
// adds around a box.
constexpr int kWindowFrameAllowance = 80;

// The DPI the boxes are drawn at, the main window's; the sizes above are
// at 96.
int box_dpi = 96;

int Scaled(int pixels) { return (pixels * box_dpi + 48) / 96; }

void CloseBox(Fl_Widget* widget, void*) {
  Fl_Window* box = widget->as_window() ? widget->as_window() : widget->window();
  box->hide();
}

void CloseAndDeleteBox(Fl_Widget* widget, void*) {
  Fl_Window* box = widget->as_window() ? widget->as_window() : widget->window();
  box->hide();
  Fl::delete_widget(box);
}

// Builds a box sized to its text and centred on the screen. The text wraps
// to a comfortable width and scrolls where the screen is too short for it,
// so that the box and its OK button always lie on the screen.
Fl_Double_Window* BuildBox(std::string_view caption, std::string_view text,
                           MessageIcon icon, Fl_Callback* on_close) {
  int screen_x = 0, screen_y = 0, screen_w = 0, screen_h = 0;
  Fl::screen_work_area(screen_x, screen_y, screen_w, screen_h, 0);
  const int margin = Scaled(kMargin);
  const int icon_size = Scaled(kIconSize);
  const int button_w = Scaled(kButtonWidth);
  const int button_h = Scaled(kButtonHeight);
  const int text_size = Scaled(kTextSize);
  const int icon_w = icon == MessageIcon::kError ? icon_size + margin : 0;
  const int max_text_w =
      std::min(Scaled(kComfortableTextWidth),
               screen_w * kMaxScreenPercent / 100 - 2 * margin - icon_w);
  const int max_text_h =
      screen_h - Scaled(kWindowFrameAllowance) - 3 * margin - button_h;

  auto* box = new Fl_Double_Window(1, 1);
  box->copy_label(std::string(caption).c_str());
  if (icon == MessageIcon::kError) {
    auto* sign = new Fl_Box(margin, margin, icon_size, icon_size, "X");
    sign->box(FL_OVAL_BOX);
    sign->color(FL_RED);
    sign->labelcolor(FL_WHITE);
    sign->labelfont(FL_HELVETICA_BOLD);
    sign->labelsize(Scaled(18));
  }
  auto* message = new MessageText(margin + icon_w, margin, text, max_text_w,
                                  max_text_h, FL_HELVETICA, text_size);
  const int body_h =
      std::max(message->h(), icon == MessageIcon::kError ? icon_size : 0);
  // A short text stands level with the middle of the sign.
  message->position(message->x(), margin + (body_h - message->h()) / 2);
  const int w = std::min(
      std::max(icon_w + message->w() + 2 * margin, button_w + 2 * margin),
      screen_w);
  const int h = margin + body_h + margin + button_h + margin;
  auto* ok = new Fl_Return_Button((w - button_w) / 2, h - margin - button_h,
                                  button_w, button_h, "OK");
  ok->labelsize(text_size);
  ok->callback(on_close);
  box->end();
  // The children stand where they are put; the box takes its size around
  // them and keeps it.
  box->resizable(nullptr);
  box->size(w, h);
  box->callback(on_close);
  box->position(screen_x + std::max(0, (screen_w - w) / 2),
                screen_y + std::max(0, (screen_h - h) / 2));
  return box;
}

}  // namespace

void SetMessageBoxDpi(int dpi) { box_dpi = dpi; }

void ShowModalMessage(std::string_view caption, std::string_view text,
                      MessageIcon icon) {
  // The focus goes back where it was, not to the first control of the
  // window, which is where the toolkit would put it.
  Fl_Widget* focus = Fl::focus();
  Fl_Widget_Tracker focus_tracker(focus);
  Fl_Double_Window* box = BuildBox(caption, text, icon, CloseBox);
  box->set_modal();
  box->show();
  while (box->shown()) Fl::wait();
  delete box;
  if (focus != nullptr && focus_tracker.exists()) focus->take_focus();
}

Fl_Window* ShowModelessMessage(std::string_view caption,
                               std::string_view text) {
  Fl_Double_Window* box =
      BuildBox(caption, text, MessageIcon::kNone, CloseAndDeleteBox);
  box->show();
  return box;
}

void WaitUntilClosed(Fl_Window* box) {
  Fl_Widget_Tracker tracker(box);
  while (!tracker.deleted() && box->shown()) Fl::wait();
}

}  // namespace qlm
