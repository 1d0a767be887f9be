// A push button that Enter presses as well as Space when it has the focus,
// as on every desktop; the focus stays on it.
#ifndef QLM_FLTK_PUSH_BUTTON_H_
#define QLM_FLTK_PUSH_BUTTON_H_

#include <FL/Fl_Button.H>

namespace qlm {

class PushButton : public Fl_Button {
 public:
  PushButton(int x, int y, int w, int h, const char* caption);

  int handle(int event) override;
};

}  // namespace qlm

#endif  // QLM_FLTK_PUSH_BUTTON_H_
