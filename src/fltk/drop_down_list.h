// An editable drop-down list that behaves as desktop users know one: the
// list opens under the field, from its left edge and at least as wide,
// marks the entry the field holds, and keeps on screen; Down and Up step
// through the entries, F4 and Alt+Down open the list; typing still works.
#ifndef QLM_FLTK_DROP_DOWN_LIST_H_
#define QLM_FLTK_DROP_DOWN_LIST_H_

#include <FL/Fl_Input_Choice.H>

#include <string_view>

namespace qlm {

class DropDownList : public Fl_Input_Choice {
 public:
  DropDownList(int x, int y, int w, int h);

  // Adds an entry, shown and picked verbatim ("@", "/" and "\" included).
  void AddEntry(std::string_view text);
  // Opens the list; the entry picked, if any, goes into the field and the
  // list's callback runs, as when the user types it.
  void OpenList();

  int handle(int event) override;

  // The list whose field has the keyboard focus, or nullptr.
  static DropDownList* WithFocus();
  // Handles the key of the keyboard event being processed when it is one of
  // the list's own (Down, Up, F4, Alt+Down); false for any other. The field
  // would otherwise take Down and Up for itself, so the window offers keys
  // to the focused list first.
  bool HandleKey();

 private:
  // Moves to the entry `delta` places from the one the field holds (the
  // first or last when it holds none), staying within the list.
  void Step(int delta);
  // The index of the entry equal to the field's text, or -1.
  int CurrentIndex();
  void Pick(int index);
};

}  // namespace qlm

#endif  // QLM_FLTK_DROP_DOWN_LIST_H_
