// The launcher's main window as the toolkit sees it: it gives the keyboard
// focus back to the control that last had it when the window gets the focus
// again (after a message box), where the toolkit would give it to the first
// control, and closing it ends the program.
#ifndef QLM_FLTK_MAIN_WINDOW_H_
#define QLM_FLTK_MAIN_WINDOW_H_

#include <FL/Fl_Double_Window.H>

class Fl_Widget;

namespace qlm {

class MainWindow : public Fl_Double_Window {
 public:
  // `caption` must outlive the window. Closing the window ends the program,
  // also while an About box is open; Escape does not close it, as the
  // toolkit's windows otherwise do: it is a key players bind, and holding it
  // for a capture must not end the launcher and lose what it shows.
  MainWindow(int w, int h, const char* caption);

  // Called around every event: remembers where the focus is.
  void NoteFocus();

  int handle(int event) override;

 private:
  static void Close(Fl_Widget* main_window, void*);

  Fl_Widget* last_focus_ = nullptr;  // a child, deleted with the window
};

}  // namespace qlm

#endif  // QLM_FLTK_MAIN_WINDOW_H_
