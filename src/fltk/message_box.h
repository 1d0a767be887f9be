// The launcher's message boxes: a text, one OK button, a caption and an
// optional error icon. A box always lies on the screen with its OK button:
// the text, shown verbatim, wraps to a comfortable width and scrolls when
// the screen is too short for it.
#ifndef QLM_FLTK_MESSAGE_BOX_H_
#define QLM_FLTK_MESSAGE_BOX_H_

#include <string_view>

#include "launcher/launcher_view.h"

class Fl_Window;

namespace qlm {

// The DPI the boxes are drawn at (96 until set): the main window's, so that
// they are as large as its texts.
void SetMessageBoxDpi(int dpi);

// Shows a modal box and returns when the user has closed it; events go on
// being processed meanwhile (timers tick, other windows redraw).
void ShowModalMessage(std::string_view caption, std::string_view text,
                      MessageIcon icon);

// Shows a box that blocks no other window and returns at once; the box
// deletes itself when closed. The returned window is valid until then.
Fl_Window* ShowModelessMessage(std::string_view caption, std::string_view text);

// Processes events until `box` (from ShowModelessMessage) has been closed.
void WaitUntilClosed(Fl_Window* box);

}  // namespace qlm

#endif  // QLM_FLTK_MESSAGE_BOX_H_
