#include "fltk/window_controls.h"

#include <FL/Fl.H>
#include <FL/Fl_Box.H>
#include <FL/Fl_Button.H>
#include <FL/Fl_Check_Button.H>
#include <FL/Fl_Input.H>
#include <FL/Fl_Input_Choice.H>
#include <FL/Fl_Menu_Button.H>
#include <FL/fl_draw.H>

#include <cmath>
#include <string>

#include "fltk/drop_down_list.h"
#include "fltk/plain_label.h"
#include "fltk/push_button.h"
#include "fltk/window_scale.h"
#include "launcher/caption_fit.h"
#include "settings/binding_slots.h"

namespace qlm {
namespace {

// Room left for a caption's frame and focus box, at 96 DPI.
constexpr int kCaptionPadding = 6;

// Gives a push button the window font where its caption fits, else the
// largest size below it that fits (launcher/caption_fit.h): the toolkit's
// sans is wider than the classic system font that the button widths were
// made for.
void FitCaption(Fl_Button* button, int dpi) {
  const int room = button->w() - Scaled(kCaptionPadding, dpi);
  button->labelsize(FitCaptionSize(
      Scaled(kWindowFontPixels, dpi), Scaled(kSmallestCaptionFontPixels, dpi),
      room, [button](int size) {
        fl_font(button->labelfont(), size);
        // Rounded up: a caption fits where its exact width does.
        return static_cast<int>(std::ceil(fl_width(button->label())));
      }));
}

}  // namespace

void DamageUnder(Fl_Widget* label) {
  if (label->window()) {
    label->window()->damage(FL_DAMAGE_ALL, label->x(), label->y(), label->w(),
                            label->h());
  }
}

void SetLabelText(Fl_Widget* label, std::string_view text) {
  DamageUnder(label);
  label->copy_label(std::string(text).c_str());
  int w = 0, h = 0;
  label->measure_label(w, h);
  label->size(w, label->h());
  DamageUnder(label);
}

Fl_Box* AddLabel(const Box& box, std::string_view text, bool heading, int dpi) {
  auto* label = new Fl_Box(box.x, box.y, 0, box.h);
  label->box(FL_NO_BOX);
  label->labeltype(PlainLabel());
  label->labelfont(FL_HELVETICA_BOLD);
  label->labelsize(Scaled(kLabelFontPixels, dpi));
  label->labelcolor(ToolkitColour(heading ? kHeadingColour : kBindingColour));
  // Centred in a box exactly as wide as the text, the text starts at the
  // label's left edge; left alignment would pad it by a few pixels.
  label->align(FL_ALIGN_INSIDE);
  SetLabelText(label, text);
  return label;
}

Fl_Widget* AddControl(const ControlPlace& place, int dpi) {
  const Box box = Scaled(place.box, dpi);
  const Fl_Fontsize font_size = Scaled(kWindowFontPixels, dpi);
  const std::string text(place.text);
  switch (place.kind) {
    case ControlKind::kPushButton: {
      auto* button = new PushButton(box.x, box.y, box.w, box.h, nullptr);
      button->copy_label(text.c_str());
      FitCaption(button, dpi);
      return button;
    }
    case ControlKind::kDropDownList: {
      auto* list = new DropDownList(box.x, box.y, box.w, box.h);
      list->textsize(font_size);
      list->input()->textsize(font_size);
      list->labelsize(font_size);
      list->menubutton()->textsize(font_size);
      // One tab stop per list, as users know drop-down lists.
      list->menubutton()->clear_visible_focus();
      if (dpi != kLayoutDpi) {
        // The toolkit makes the list's button 20 pixels wide at any size.
        Fl_Menu_Button* button = list->menubutton();
        Fl_Input* field = list->input();
        const int button_w = Scaled(20, dpi);
        const int button_x =
            list->x() + list->w() - Fl::box_dx(list->box()) - button_w;
        button->resize(button_x, button->y(), button_w, button->h());
        field->resize(field->x(), field->y(), button_x - field->x(),
                      field->h());
      }
      list->value(text.c_str());
      return list;
    }
    case ControlKind::kCheckBox: {
      auto* check = new Fl_Check_Button(box.x, box.y, box.w, box.h);
      check->copy_label(text.c_str());
      check->labelsize(font_size);
      check->box(FL_FLAT_BOX);  // opaque, so the picture does not show through
      return check;
    }
    case ControlKind::kHeading:
      break;
  }
  return AddLabel(box, text, true, dpi);
}

void AddSlotControl(SlotControl control, int slot, int dpi, SlotControls& row) {
  const Box box = Scaled(PlaceOf(control, slot), dpi);
  const std::string text(DesignTextOf(control, slot));
  const BindingSlot& data = kBindingSlots[slot];
  switch (control) {
    case SlotControl::kKeyboardButton:
    case SlotControl::kControllerButton: {
      auto* button = new PushButton(box.x, box.y, box.w, box.h, nullptr);
      button->copy_label(text.c_str());
      FitCaption(button, dpi);
      if (!data.hint.empty()) button->tooltip(data.hint.data());
      row.capture_button(control == SlotControl::kKeyboardButton
                             ? BindingColumn::kKeyboard
                             : BindingColumn::kController) = button;
      return;
    }
    case SlotControl::kKeycode:
      row.keycode = new Fl_Box(box.x, box.y, box.w, box.h);
      row.keycode->labeltype(PlainLabel());
      row.keycode->labelsize(Scaled(kWindowFontPixels, dpi));
      SetLabelText(row.keycode, text);
      row.keycode->hide();
      return;
    case SlotControl::kKeyName:
      row.key_name = AddLabel(box, text, false, dpi);
      return;
    case SlotControl::kButtonPrefix:
      row.button_prefix = AddLabel(box, text, false, dpi);
      return;
    case SlotControl::kButtonNumber:
      row.button_number = AddLabel(box, text, false, dpi);
      row.button_number->labeltype(NarrowPlainLabel());
      return;
  }
}

}  // namespace qlm
