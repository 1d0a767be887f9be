#include "app/message_box.h"

#include <FL/Fl.H>
#include <FL/Fl_Box.H>
#include <FL/Fl_Button.H>
#include <FL/Fl_Double_Window.H>
#include <FL/Fl_Return_Button.H>
#include <FL/fl_draw.H>

#include <algorithm>
#include <string>

#include "app/plain_label.h"

namespace qlm {
namespace {

constexpr int kMargin = 16;
constexpr int kIconSize = 32;
constexpr int kButtonWidth = 80;
constexpr int kButtonHeight = 25;
constexpr int kTextSize = 12;
// A left-aligned label keeps this many pixels free beside its text.
constexpr int kLabelPadding = 6;

void CloseBox(Fl_Widget* widget, void*) {
  Fl_Window* box = widget->as_window() ? widget->as_window() : widget->window();
  box->hide();
}

void CloseAndDeleteBox(Fl_Widget* widget, void*) {
  Fl_Window* box = widget->as_window() ? widget->as_window() : widget->window();
  box->hide();
  Fl::delete_widget(box);
}

// Builds a box sized to its text and centred on the screen.
Fl_Double_Window* BuildBox(std::string_view caption, std::string_view text,
                           MessageIcon icon, Fl_Callback* on_close) {
  const std::string shown(text);
  fl_font(FL_HELVETICA, kTextSize);
  int text_w = 0, text_h = 0;
  fl_measure(shown.c_str(), text_w, text_h, 0);
  text_w += kLabelPadding;
  const int icon_w = icon == MessageIcon::kError ? kIconSize + kMargin : 0;
  const int w =
      std::max(icon_w + text_w + 2 * kMargin, kButtonWidth + 2 * kMargin);
  const int body_h =
      std::max(text_h, icon == MessageIcon::kError ? kIconSize : 0);
  const int h = kMargin + body_h + kMargin + kButtonHeight + kMargin;

  auto* box = new Fl_Double_Window(w, h);
  box->copy_label(std::string(caption).c_str());
  if (icon == MessageIcon::kError) {
    auto* sign = new Fl_Box(kMargin, kMargin, kIconSize, kIconSize, "X");
    sign->box(FL_OVAL_BOX);
    sign->color(FL_RED);
    sign->labelcolor(FL_WHITE);
    sign->labelfont(FL_HELVETICA_BOLD);
    sign->labelsize(18);
  }
  auto* message = new Fl_Box(kMargin + icon_w, kMargin, text_w, body_h);
  message->labeltype(PlainLabel());
  message->copy_label(shown.c_str());
  message->labelsize(kTextSize);
  message->align(FL_ALIGN_LEFT | FL_ALIGN_INSIDE);
  auto* ok =
      new Fl_Return_Button((w - kButtonWidth) / 2, h - kMargin - kButtonHeight,
                           kButtonWidth, kButtonHeight, "OK");
  ok->labelsize(kTextSize);
  ok->callback(on_close);
  box->end();
  box->callback(on_close);
  box->position(std::max(0, Fl::x() + (Fl::w() - w) / 2),
                std::max(0, Fl::y() + (Fl::h() - h) / 2));
  return box;
}

}  // namespace

void ShowModalMessage(std::string_view caption, std::string_view text,
                      MessageIcon icon) {
  Fl_Double_Window* box = BuildBox(caption, text, icon, CloseBox);
  box->set_modal();
  box->show();
  while (box->shown()) Fl::wait();
  delete box;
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
