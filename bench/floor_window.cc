// The floor that the launcher's start-up and memory are measured against: a
// plain FLTK window with the launcher's controls at their places and nothing
// else. No settings file, no SDL, no embedded pictures, not even the image
// library: what the launcher costs beyond this program is its own.
#include <FL/Fl.H>
#include <FL/Fl_Box.H>
#include <FL/Fl_Button.H>
#include <FL/Fl_Check_Button.H>
#include <FL/Fl_Double_Window.H>
#include <FL/Fl_Input.H>
#include <FL/Fl_Input_Choice.H>
#include <FL/Fl_Menu_Button.H>
#include <FL/x.H>

#include <string>

#include "settings/binding_slots.h"
#include "settings/languages.h"
#include "settings/video_modes.h"

namespace qlm {
namespace {

constexpr int kClientWidth = 768;
constexpr int kClientHeight = 480;
constexpr Fl_Fontsize kWindowFontSize = 11;
constexpr Fl_Fontsize kLabelFontSize = 16;

// A self-sizing green or white text, as the launcher's labels are.
void AddLabel(int x, int y, const char* text, bool heading) {
  auto* label = new Fl_Box(x, y, 0, 20, text);
  label->box(FL_NO_BOX);
  label->labelfont(FL_HELVETICA_BOLD);
  label->labelsize(kLabelFontSize);
  label->labelcolor(heading ? FL_WHITE : fl_rgb_color(0, 255, 0));
  int w = 0, h = 0;
  label->measure_label(w, h);
  label->size(w, label->h());
}

Fl_Button* AddButton(int x, int y, int w, const char* caption) {
  auto* button = new Fl_Button(x, y, w, 25, caption);
  button->labelsize(kWindowFontSize);
  return button;
}

// "@" would start a symbol in a menu entry; a doubled one shows as is.
std::string MenuEntry(std::string_view text) {
  std::string entry;
  for (char c : text) {
    entry += c;
    if (c == '@') entry += '@';
  }
  return entry;
}

Fl_Input_Choice* AddList(int x, const char* text) {
  auto* list = new Fl_Input_Choice(x, 32, 185, 21);
  list->textsize(kWindowFontSize);
  list->input()->textsize(kWindowFontSize);
  list->menubutton()->textsize(kWindowFontSize);
  list->value(text);
  return list;
}

void AddCheck(int x, const char* caption) {
  auto* box = new Fl_Check_Button(x, 32, 169, 21, caption);
  box->labelsize(kWindowFontSize);
  box->box(FL_FLAT_BOX);
}

}  // namespace
}  // namespace qlm

int main() {
  using namespace qlm;
  // Labels measure their text while the window is built, as the
  // launcher's do, which needs the display.
  fl_open_display();
  auto* window =
      new Fl_Double_Window(kClientWidth, kClientHeight, "Quillmoor launcher");
  AddLabel(8, 5, "__ Video _______________________________________________",
           true);
  AddLabel(576, 5, " _______ Language __", true);
  AddLabel(8, 61, "__ Keyboard ______________________", true);
  AddLabel(432, 61, "______________________ Controller __", true);

  Fl_Button* save = AddButton(296, 440, 177, "Save options");
  Fl_Input_Choice* modes = AddList(8, "800x600 @ 60Hz");
  AddCheck(208, "Fullscreen");
  AddCheck(392, "Pause game in background");
  Fl_Input_Choice* languages = AddList(576, "English");
  for (int slot = 0; slot < kSlotCount; ++slot) {
    const int y = 88 + 32 * slot;
    AddButton(8, y, 137, kBindingSlots[slot].caption.data());
    AddLabel(176, y + 5, "...", false);
    auto* keycode = new Fl_Box(272, y, 0, 17);
    keycode->hide();
    AddLabel(504, y + 5, "Button", false);
    AddLabel(568, y + 5, "...", false);
  }
  for (int slot = 0; slot < kSlotCount; ++slot) {
    AddButton(624, 88 + 32 * slot, 137, kBindingSlots[slot].caption.data());
  }
  AddButton(8, 440, 137, "Reset keyboard to default");
  AddButton(624, 440, 137, "Reset controller to default");
  AddButton(480, 440, 137, "Help / About");
  AddButton(152, 440, 137, "Open INI in notepad");
  window->end();

  for (const VideoMode& mode : kVideoModes) {
    modes->add(MenuEntry(mode.text).c_str());
  }
  for (const Language& language : kLanguages) {
    languages->add(MenuEntry(language.name).c_str());
  }
  window->position((Fl::w() - kClientWidth) / 2, (Fl::h() - kClientHeight) / 2);
  window->show();
  save->take_focus();
  return Fl::run();
}
