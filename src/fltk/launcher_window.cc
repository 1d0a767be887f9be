/*
 * Turns a layout into toolkit widgets and stands between them and the Launcher. Toolkit events
 * enter through static functions that recover their object from the user data pointer and call a
 * Launcher handler; the Launcher answers through the view methods, which read and write the
 * widgets directly, so a binding's text is held by its label. Each pair of column and slot has one
 * capture handle, whose address serves both as the click callback's data and as the identity of
 * that capture's timer. The widgets must exist before the Launcher is created, and the event
 * filter must go before the Launcher does.
 */
#include "fltk/launcher_window.h"

#include <FL/Fl.H>
#include <FL/Fl_Box.H>
#include <FL/Fl_Button.H>
#include <FL/Fl_Check_Button.H>
#include <FL/Fl_Double_Window.H>
#include <FL/Fl_PNG_Image.H>
#include <FL/Fl_RGB_Image.H>
#include <FL/Fl_Tooltip.H>
#include <FL/fl_ask.H>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "fltk/desktop_services.h"
#include "fltk/drop_down_list.h"
#include "fltk/main_window.h"
#include "fltk/message_box.h"
#include "fltk/picture_box.h"
#include "fltk/plain_label.h"
#include "fltk/window_event_filter.h"
#include "fltk/window_scale.h"
#include "launcher/accessible_names.h"
#include "launcher/window_layout.h"
#include "launcher/window_placement.h"
#include "resources/embedded_resources.h"

namespace qlm {
namespace {

// A widget without a label gives an empty string, since building a std::string from a null pointer
// is undefined.
std::string TextOf(const Fl_Widget* widget) {
  const char* text = widget->label();
  return text ? text : "";
}

}  // namespace

LauncherWindow::LauncherWindow(DesktopServices& services,
                               LauncherOptions options) {
  // Comes first because the Launcher is handed this object as its view, and because the title must
  // be read before options is moved from.
  BuildControls(options.application_title);
  launcher_ = std::make_unique<Launcher>(*this, services.Services(),
                                         std::move(options));
  // The lambda looks launcher_ up at each call, so the filter may only ask while the Launcher
  // exists.
  event_filter_ = std::make_unique<WindowEventFilter>(
      *window_, services.keyboard(),
      [this] { return launcher_->KeyboardCapturePending(); });
}

LauncherWindow::~LauncherWindow() {
  // The filter's lambda dereferences launcher_, so the filter goes first. The window goes last:
  // deleting it also deletes the child widgets that slots_ and controls_ point to.
  event_filter_.reset();
  launcher_.reset();  // cancels the pending captures' timers
  delete window_;
}

Fl_Double_Window* LauncherWindow::window() const { return window_; }

void LauncherWindow::BuildControls(const std::string& application_title) {
  // The DPI is settled before anything is created, because every size below is scaled by it.
  const WindowPlacement place = PlaceOnScreen();
  dpi_ = place.dpi;
  SetMessageBoxDpi(dpi_);
  const int width = Scaled(kClientWidth, dpi_);
  const int height = Scaled(kClientHeight, dpi_);
  // The hints' font, which the toolkit keeps for the whole program.
  static const Fl_Fontsize hint_size = Fl_Tooltip::size();
  // Scaled from the size saved before the first change, not from the current one. With a factor of
  // two, a size of 14 becomes 28 for every window built, where scaling the current size would give
  // the second one 56.
  Fl_Tooltip::size(static_cast<Fl_Fontsize>(Scaled(hint_size, dpi_)));
  // The caption is a literal: its text lasts as long as the window.
  window_ = new MainWindow(width, height, kWindowCaption.data());
  window_->labelsize(Scaled(kWindowFontPixels, dpi_));
  // Minimum and maximum are equal, so the window can't be resized.
  window_->size_range(width, height, width, height);
  window_->xclass(application_title.c_str());  // copied by the window

  AddPictureBox(width, height);
  // The handles are filled in before their addresses are given to callbacks. Those addresses stay
  // valid as long as this object, which can't be copied or moved.
  for (const BindingColumn column :
       {BindingColumn::kKeyboard, BindingColumn::kController}) {
    for (int slot = 0; slot < kSlotCount; ++slot) {
      *HandleOf({column, slot}) = {this, {column, slot}};
    }
  }

  // Children are created in keyboard focus order, which the toolkit follows
  // for Tab; the picture, created first, lies beneath everything.
  ForEachControlInFocusOrder(
      [this](Control control) {
        // Stored at the control's enum value, which is the index Get() uses to find it again.
        controls_[static_cast<int>(control)] =
            AddControl(PlaceOf(control), dpi_);
      },
      [this](SlotControl control, int slot) {
        AddSlotControl(control, slot, dpi_, slots_[slot]);
      });
  for (int slot = 0; slot < kSlotCount; ++slot) {
    for (const BindingColumn column :
         {BindingColumn::kKeyboard, BindingColumn::kController}) {
      // The data is the handle rather than this, because the one callback serves every capture
      // button and must learn which was clicked.
      slots_[slot].capture_button(column)->callback(ForwardCaptureClick,
                                                    HandleOf({column, slot}));
    }
  }
  save_button()->callback(Forward<&Launcher::OnSave>, this);
  reset_keyboard_button()->callback(Forward<&Launcher::OnResetKeyboard>, this);
  reset_controller_button()->callback(Forward<&Launcher::OnResetController>,
                                      this);
  about_button()->callback(Forward<&Launcher::OnAbout>, this);
  open_button()->callback(Forward<&Launcher::OnOpen>, this);
  // Ends the group that the window's construction opened, so that widgets created later don't
  // become its children.
  window_->end();

  // Owns the decoded images until the program ends; each window built appends its own set. The
  // images are on the heap, so the pointers in icons survive this vector growing.
  static std::vector<std::unique_ptr<Fl_PNG_Image>> icon_images;
  std::vector<const Fl_RGB_Image*> icons;
  for (const IconImage& icon : IconPngs()) {
    icon_images.push_back(std::make_unique<Fl_PNG_Image>(
        "icon.png", icon.png.data(), static_cast<int>(icon.png.size())));
    icons.push_back(icon_images.back().get());
  }
  window_->icons(icons.data(), static_cast<int>(icons.size()));
  window_->position(place.x, place.y);
}

// The cast is unchecked: Widget must be the type that was created for this control. Before
// BuildControls has stored the control, the result is null.
template <typename Widget>
Widget* LauncherWindow::Get(Control control) const {
  return static_cast<Widget*>(controls_[static_cast<int>(control)]);
}

Fl_Button* LauncherWindow::save_button() const {
  return Get<Fl_Button>(Control::kSave);
}

Fl_Button* LauncherWindow::reset_keyboard_button() const {
  return Get<Fl_Button>(Control::kResetKeyboard);
}

Fl_Button* LauncherWindow::reset_controller_button() const {
  return Get<Fl_Button>(Control::kResetController);
}

Fl_Button* LauncherWindow::about_button() const {
  return Get<Fl_Button>(Control::kAbout);
}

Fl_Button* LauncherWindow::open_button() const {
  return Get<Fl_Button>(Control::kOpen);
}

DropDownList* LauncherWindow::video_mode_list() const {
  return Get<DropDownList>(Control::kVideoModeList);
}

DropDownList* LauncherWindow::language_list() const {
  return Get<DropDownList>(Control::kLanguageList);
}

Fl_Check_Button* LauncherWindow::fullscreen_box() const {
  return Get<Fl_Check_Button>(Control::kFullscreenBox);
}

Fl_Check_Button* LauncherWindow::pause_box() const {
  return Get<Fl_Check_Button>(Control::kPauseBox);
}

// The handler is a template argument, so each Launcher method gets its own plain function of the
// signature the toolkit wants, and data is left free to carry the window.
template <void (Launcher::*Handler)()>
void LauncherWindow::Forward(Fl_Widget*, void* data) {
  auto* self = static_cast<LauncherWindow*>(data);
  ((*self->launcher_).*Handler)();
}

void LauncherWindow::ForwardCaptureClick(Fl_Widget*, void* data) {
  auto* handle = static_cast<CaptureHandle*>(data);
  handle->window->launcher_->OnCaptureClick(handle->capture);
}

void LauncherWindow::ForwardCaptureTimer(void* data) {
  auto* handle = static_cast<CaptureHandle*>(data);
  LauncherWindow* self = handle->window;
  self->launcher_->OnCaptureTimer(handle->capture);
  // The filter deals with keyboard input only, so a controller capture ends here.
  if (handle->capture.column != BindingColumn::kKeyboard) return;
  // The keys held for the capture stay held back until they are released.
  self->event_filter_->NoteCaptureTick();
}

LauncherWindow::CaptureHandle* LauncherWindow::HandleOf(
    CaptureSlot capture) const {
  const int column = capture.column == BindingColumn::kKeyboard ? 0 : 1;
  // A controller capture in slot 3 gives &capture_handles_[1][3]. The const_cast lets the const
  // TimerArmed pass the same address to the toolkit, which takes a non-const pointer.
  return const_cast<CaptureHandle*>(&capture_handles_[column][capture.slot]);
}

std::string LauncherWindow::VideoMode() const {
  return video_mode_list()->value();
}

void LauncherWindow::SetVideoMode(std::string_view text) {
  // A string_view need not end in a null character, so the text goes through a std::string first.
  video_mode_list()->value(std::string(text).c_str());
}

void LauncherWindow::AddVideoModeEntry(std::string_view text) {
  video_mode_list()->AddEntry(text);
}

std::string LauncherWindow::Language() const {
  return language_list()->value();
}

void LauncherWindow::SetLanguage(std::string_view text) {
  language_list()->value(std::string(text).c_str());
}

void LauncherWindow::AddLanguageEntry(std::string_view text) {
  language_list()->AddEntry(text);
}

bool LauncherWindow::Fullscreen() const { return fullscreen_box()->value(); }

void LauncherWindow::SetFullscreen(bool checked) {
  fullscreen_box()->value(checked);
}

bool LauncherWindow::PauseInBackground() const { return pause_box()->value(); }

void LauncherWindow::SetPauseInBackground(bool checked) {
  pause_box()->value(checked);
}

std::string LauncherWindow::KeyName(int slot) const {
  return TextOf(slots_[slot].key_name);
}

void LauncherWindow::SetKeyName(int slot, std::string_view text) {
  SetLabelText(slots_[slot].key_name, text);
}

std::string LauncherWindow::Keycode(int slot) const {
  return TextOf(slots_[slot].keycode);
}

void LauncherWindow::SetKeycode(int slot, std::string_view text) {
  SetLabelText(slots_[slot].keycode, text);
}

std::string LauncherWindow::ButtonNumber(int slot) const {
  return TextOf(slots_[slot].button_number);
}

void LauncherWindow::SetButtonNumber(int slot, std::string_view text) {
  SetLabelText(slots_[slot].button_number, text);
}

void LauncherWindow::SetCaptureCaption(CaptureSlot capture,
                                       std::string_view caption) {
  // copy_label, because the temporary string is gone after this statement and label() would keep a
  // pointer into it.
  slots_[capture.slot]
      .capture_button(capture.column)
      ->copy_label(std::string(caption).c_str());
}

void LauncherWindow::ShowBindingShared(CaptureSlot binding,
                                       std::span<const int> shared_with) {
  Fl_Box* label = slots_[binding.slot].binding_label(binding.column);
  // An empty list means that no other action has this binding.
  const bool shared = !shared_with.empty();
  const Fl_Color colour =
      ToolkitColour(shared ? kSharedBindingColour : kBindingColour);
  const bool narrow = binding.column == BindingColumn::kController;
  const Fl_Labeltype type =
      shared ? (narrow ? UnderlinedNarrowPlainLabel() : UnderlinedPlainLabel())
             : (narrow ? NarrowPlainLabel() : PlainLabel());
  // The hint names the other actions; copied by the label.
  const std::string hint = SharedHint(shared_with);
  // Set before the early return below: going from one sharing action to two changes the hint but
  // neither the colour nor the label type. Null removes the hint.
  label->copy_tooltip(hint.empty() ? nullptr : hint.c_str());
  if (label->labelcolor() == colour && label->labeltype() == type) return;
  label->labelcolor(colour);
  label->labeltype(type);
  // Setting the colour and type only stores them, so a redraw has to be asked for.
  DamageUnder(label);
}

void LauncherWindow::ShowModalMessage(std::string_view caption,
                                      std::string_view text, MessageIcon icon) {
  // Without qlm:: the name would find this member and call it again without end.
  qlm::ShowModalMessage(caption, text, icon);
}

void LauncherWindow::ShowModelessMessage(std::string_view caption,
                                         std::string_view text) {
  qlm::ShowModelessMessage(caption, text);
}

void LauncherWindow::ShowMessageUntilClosed(std::string_view caption,
                                            std::string_view text) {
  // Differs from ShowModelessMessage only in passing the opened box to WaitUntilClosed before
  // returning.
  WaitUntilClosed(qlm::ShowModelessMessage(caption, text));
}

void LauncherWindow::Beep() { fl_beep(FL_BEEP_DEFAULT); }

void LauncherWindow::ArmTimer(CaptureSlot capture, double seconds) {
  // Adding a timeout doesn't replace an equal one, so the old one is removed first. Armed for 2
  // seconds and again 1 second later, the capture ticks once, 3 seconds after the first call.
  Fl::remove_timeout(ForwardCaptureTimer, HandleOf(capture));
  Fl::add_timeout(seconds, ForwardCaptureTimer, HandleOf(capture));
}

bool LauncherWindow::TimerArmed(CaptureSlot capture) const {
  // Matches on function and data together, so other captures' timers don't count.
  return Fl::has_timeout(ForwardCaptureTimer, HandleOf(capture));
}

void LauncherWindow::CancelTimer(CaptureSlot capture) {
  Fl::remove_timeout(ForwardCaptureTimer, HandleOf(capture));
}

void LauncherWindow::Show() {
  window_->show();
  // Save starts with the focus whatever its place in the focus order.
  save_button()->take_focus();
}

}  // namespace qlm
