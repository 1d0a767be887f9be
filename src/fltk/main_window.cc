#include "fltk/main_window.h"

#include <FL/Fl.H>
#include <FL/Fl_Window.H>

namespace qlm {

MainWindow::MainWindow(int w, int h, const char* caption)
    : Fl_Double_Window(w, h, caption) {
  callback(Close);
}

void MainWindow::NoteFocus() {
  Fl_Widget* focus = Fl::focus();
  if (focus != nullptr && focus != this && contains(focus)) {
    last_focus_ = focus;
  }
}

int MainWindow::handle(int event) {
  if (event == FL_FOCUS && last_focus_ != nullptr && contains(last_focus_) &&
      last_focus_->visible() && last_focus_->take_focus()) {
    return 1;
  }
  return Fl_Double_Window::handle(event);
}

void MainWindow::Close(Fl_Widget* main_window, void*) {
  if (Fl::event() == FL_SHORTCUT && Fl::event_key() == FL_Escape) return;
  while (Fl_Window* window = Fl::first_window()) {
    window->hide();
    // The boxes still open are the modeless ones, which own themselves.
    if (window != main_window) Fl::delete_widget(window);
  }
}

}  // namespace qlm
