// The window's background picture (the embedded BMP), scaled to the window's
// size, beneath every control.
#ifndef QLM_FLTK_PICTURE_BOX_H_
#define QLM_FLTK_PICTURE_BOX_H_

class Fl_Box;

namespace qlm {

// Adds to the group being built (the main window) a box of `w` by `h` at its
// top left corner that draws the background picture. The picture is put on
// the X server at the first draw and drawn from there; one that cannot be
// decoded draws nothing and is not tried again.
Fl_Box* AddPictureBox(int w, int h);

}  // namespace qlm

#endif  // QLM_FLTK_PICTURE_BOX_H_
