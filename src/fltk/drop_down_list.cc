/*
 * Turns mouse presses and keys into choices from a menu attached to a text field. Both routes,
 * opening the list and stepping through it, end in Pick, which writes the entry's text and runs
 * the callback. No selected index is stored: the field's text is the only state, matched against
 * the entries each time.
 */
#include "fltk/drop_down_list.h"

#include <FL/Fl.H>
#include <FL/Fl_Menu_Button.H>

#include <algorithm>
#include <string>

#include "fltk/plain_label.h"

namespace qlm {

DropDownList::DropDownList(int x, int y, int w, int h)
    : Fl_Input_Choice(x, y, w, h) {}

void DropDownList::AddEntry(std::string_view text) {
  // "/" would start a submenu and "\" escape the next character.
  std::string escaped;
  // For example, "a/b" is added as "a\/b", and the menu stores the label "a/b".
  for (char c : text) {
    if (c == '/' || c == '\\') escaped += '\\';
    escaped += c;
  }
  const int index =
      menubutton()->add(escaped.c_str(), 0, nullptr, nullptr, FL_MENU_RADIO);
  const_cast<Fl_Menu_Item&>(menubutton()->menu()[index])
      .labeltype(ListEntryLabel());
}

int DropDownList::CurrentIndex() {
  Fl_Menu_Button* menu = menubutton();
  const std::string_view text = value();
  // The menu's size counts its terminating item, hence the minus one; an empty menu runs no pass.
  for (int i = 0; i < menu->size() - 1; ++i) {
    const char* entry = menu->menu()[i].label();
    if (entry != nullptr && text == entry) return i;
  }
  return -1;
}

void DropDownList::Pick(int index) {
  value(menubutton()->menu()[index].label());
  // Caret at the end and mark at 0 select the whole text, so typing replaces it.
  input()->position(input()->size(), 0);
  set_changed();
  do_callback();
}

void DropDownList::Step(int delta) {
  const int count = menubutton()->size() - 1;
  if (count <= 0) return;
  const int current = CurrentIndex();
  // With five entries and no match, Down gives 0 and Up gives 4; Down at 4 stays at 4, so no
  // callback runs.
  const int next = current < 0 ? (delta > 0 ? 0 : count - 1)
                               : std::clamp(current + delta, 0, count - 1);
  if (next != current) Pick(next);
}

void DropDownList::OpenList() {
  Fl_Menu_Button* menu = menubutton();
  const int count = menu->size() - 1;
  if (count <= 0) return;
  // The entry the field holds carries the list's mark.
  const int current = CurrentIndex();
  for (int i = 0; i < count; ++i) {
    auto& item = const_cast<Fl_Menu_Item&>(menu->menu()[i]);
    if (i == current) {
      item.set();
    } else {
      item.clear();
    }
  }
  // Under the field, from its left edge and at least as wide; the toolkit
  // moves it back onto the screen where it would stand over an edge.
  const Fl_Menu_Item* picked =
      menu->menu()->pulldown(x(), y(), w(), h(), nullptr, menu, nullptr, 0);
  // The list is flat, so the pointer difference is the entry's index.
  if (picked != nullptr) Pick(static_cast<int>(picked - menu->menu()));
  if (Fl::focus() != input()) input()->take_focus();
}

DropDownList* DropDownList::WithFocus() {
  Fl_Widget* focus = Fl::focus();
  return focus ? dynamic_cast<DropDownList*>(focus->parent()) : nullptr;
}

bool DropDownList::HandleKey() {
  const int key = Fl::event_key();
  // Masking out the lock states lets F4 work with Num Lock on.
  const int mods = Fl::event_state() & (FL_SHIFT | FL_CTRL | FL_ALT | FL_META);
  if ((key == FL_F + 4 && mods == 0) || (key == FL_Down && mods == FL_ALT)) {
    OpenList();
    return true;
  }
  if ((key == FL_Down || key == FL_Up) && mods == 0) {
    Step(key == FL_Down ? 1 : -1);
    return true;
  }
  return false;
}

int DropDownList::handle(int event) {
  if (event == FL_PUSH && Fl::event_inside(menubutton())) {
    OpenList();
    return 1;
  }
  if (event == FL_KEYBOARD && HandleKey()) return 1;
  return Fl_Input_Choice::handle(event);
}

}  // namespace qlm
