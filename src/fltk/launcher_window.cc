#include "fltk/launcher_window.h"

#include <FL/Fl.H>
#include <FL/Fl_Box.H>
#include <FL/Fl_Button.H>
#include <FL/Fl_Check_Button.H>
#include <FL/Fl_Double_Window.H>
#include <FL/Fl_Input.H>
#include <FL/Fl_Input_Choice.H>
#include <FL/Fl_Menu_Button.H>
#include <FL/Fl_PNG_Image.H>
#include <FL/Fl_RGB_Image.H>
#include <FL/Fl_Tooltip.H>
#include <FL/fl_ask.H>
#include <FL/fl_draw.H>
#include <FL/x.H>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "fltk/drop_down_list.h"
#include "fltk/message_box.h"
#include "fltk/plain_label.h"
#include "fltk/push_button.h"
#include "launcher/accessible_names.h"
#include "launcher/window_layout.h"
#include "launcher/window_placement.h"
#include "resources/bmp_image.h"
#include "resources/embedded_resources.h"

namespace qlm {
namespace {

// `pixels` at 96 DPI, at `dpi`, rounded to the nearest pixel.
int Scaled(int pixels, int dpi) {
  return (pixels * dpi + kLayoutDpi / 2) / kLayoutDpi;
}

Box Scaled(const Box& box, int dpi) {
  // The far edges are scaled, not the sizes, so that neighbours that touch
  // at 96 DPI still touch.
  const int x = Scaled(box.x, dpi);
  const int y = Scaled(box.y, dpi);
  return {x, y, Scaled(box.x + box.w, dpi) - x, Scaled(box.y + box.h, dpi) - y};
}

// A colour of the layout (0xRRGGBB) as the toolkit's.
constexpr Fl_Color ToolkitColour(std::uint32_t rgb) {
  return static_cast<Fl_Color>(rgb << 8);
}

std::string TextOf(const Fl_Widget* widget) {
  const char* text = widget->label();
  return text ? text : "";
}

// Redraws the picture beneath a label where it stands: the label has no
// background of its own.
void DamageUnder(Fl_Box* label) {
  if (label->window()) {
    label->window()->damage(FL_DAMAGE_ALL, label->x(), label->y(), label->w(),
                            label->h());
  }
}

// Sets a self-sizing label's text, redrawing where the old and the new text
// stood.
void SetLabelText(Fl_Box* label, std::string_view text) {
  DamageUnder(label);
  label->copy_label(std::string(text).c_str());
  int w = 0, h = 0;
  label->measure_label(w, h);
  label->size(w, label->h());
  DamageUnder(label);
}

// The window font where the caption fits the button, else the largest size
// below it that fits: the toolkit's sans is wider than the classic system
// font that the button widths were made for.
void FitCaption(Fl_Button* button, int dpi) {
  const int padding = Scaled(6, dpi);
  const Fl_Fontsize smallest = Scaled(8, dpi);
  Fl_Fontsize size = Scaled(kWindowFontPixels, dpi);
  for (; size > smallest; --size) {
    fl_font(button->labelfont(), size);
    if (fl_width(button->label()) <= button->w() - padding) break;
  }
  button->labelsize(size);
}

// Closing the main window ends the program, also while an About box is
// open. Escape does not close it, as the toolkit's windows otherwise do: it
// is a key players bind, and holding it for a capture must not end the
// launcher and lose what it shows.
void CloseProgram(Fl_Widget* main_window, void*) {
  if (Fl::event() == FL_SHORTCUT && Fl::event_key() == FL_Escape) return;
  while (Fl_Window* window = Fl::first_window()) {
    window->hide();
    // The boxes still open are the modeless ones, which own themselves.
    if (window != main_window) Fl::delete_widget(window);
  }
}

// The value of the X resource `name` ("Xft.dpi") that the desktop has set
// on the display now; none where it has not. Read from the root window
// rather than through Xlib's resource cache, which keeps what the display
// held when the program opened it.
std::optional<std::string> DisplayResource(std::string_view name) {
  Atom type = 0;
  int format = 0;
  unsigned long count = 0, left = 0;
  unsigned char* data = nullptr;
  if (XGetWindowProperty(fl_display, RootWindow(fl_display, fl_screen),
                         XA_RESOURCE_MANAGER, 0, 1 << 20, False, XA_STRING,
                         &type, &format, &count, &left, &data) != Success ||
      data == nullptr) {
    return std::nullopt;
  }
  const std::string resources(reinterpret_cast<const char*>(data), count);
  XFree(data);
  return XResourceValue(resources, name);
}

std::optional<std::string_view> Variable(const char* name) {
  const char* value = std::getenv(name);
  if (value == nullptr) return std::nullopt;
  return std::string_view(value);
}

// Whether a window manager runs, which puts a frame around the window.
bool WindowManagerRuns() {
  const Atom check = XInternAtom(fl_display, "_NET_SUPPORTING_WM_CHECK", True);
  if (check == 0) return false;
  Atom type = 0;
  int format = 0;
  unsigned long count = 0, left = 0;
  unsigned char* data = nullptr;
  const bool found =
      XGetWindowProperty(fl_display, RootWindow(fl_display, fl_screen), check,
                         0, 1, False, XA_WINDOW, &type, &format, &count, &left,
                         &data) == Success &&
      data != nullptr && count == 1;
  if (data != nullptr) XFree(data);
  return found;
}

// The layout's DPI and the window's place: the desktop's scale where the
// window fits the first screen's work area, centred on it. A window
// manager's frame cannot be measured before the window is shown; a usual
// one (a caption and thin borders at the desktop's scale) is allowed for.
WindowPlacement PlaceOnScreen() {
  const int desktop_dpi =
      DesktopDpi(Variable("GDK_SCALE"), Variable("QT_SCALE_FACTOR"),
                 DisplayResource("Xft.dpi"));
  int x = 0, y = 0, w = 0, h = 0;
  Fl::screen_work_area(x, y, w, h, 0);
  const bool framed = WindowManagerRuns();
  const int caption = framed ? Scaled(37, desktop_dpi) : 0;
  const int border = framed ? Scaled(1, desktop_dpi) : 0;
  return PlaceWindow(desktop_dpi, {x, y, w, h}, [&](int dpi) {
    return WindowSize{Scaled(kClientWidth, dpi) + 2 * border,
                      Scaled(kClientHeight, dpi) + caption + border};
  });
}

// The main window, which gives the keyboard focus back to the control that
// last had it when the window gets the focus again (after a message box):
// the toolkit would give it to the first control.
class MainWindow : public Fl_Double_Window {
 public:
  MainWindow(int w, int h, const char* caption)
      : Fl_Double_Window(w, h, caption) {}

  // Called around every event: remembers where the focus is.
  void NoteFocus() {
    Fl_Widget* focus = Fl::focus();
    if (focus != nullptr && focus != this && contains(focus)) {
      last_focus_ = focus;
    }
  }

  int handle(int event) override {
    if (event == FL_FOCUS && last_focus_ != nullptr && contains(last_focus_) &&
        last_focus_->visible() && last_focus_->take_focus()) {
      return 1;
    }
    return Fl_Double_Window::handle(event);
  }

 private:
  Fl_Widget* last_focus_ = nullptr;  // a child, deleted with the window
};

// The background picture, put on the X server once and drawn from there.
// The toolkit asks for its pixels a row at a time and they are looked up in
// the picture's palette as it goes, so that no decoded copy of the whole
// picture is ever held; strips keep the toolkit's own conversion buffer
// small too.
class PictureBox : public Fl_Box {
 public:
  PictureBox(int x, int y, int w, int h) : Fl_Box(x, y, w, h) {
    box(FL_NO_BOX);
  }
  ~PictureBox() override {
    if (pixmap_ != 0) fl_delete_offscreen(pixmap_);
  }
  void draw() override {
    if (!uploaded_) {
      uploaded_ = true;  // a picture that cannot be decoded is not retried
      Upload();
    }
    if (pixmap_ == 0) return;
    fl_copy_offscreen(x(), y(), std::min(w(), width_), std::min(h(), height_),
                      pixmap_, 0, 0);
  }

 private:
  static constexpr int kStripRows = 32;
  struct Strip {
    const Bmp8View* picture;
    int top;
  };
  static void ReadStripRow(void* data, int x, int y, int count, uchar* rgb) {
    const auto* strip = static_cast<const Strip*>(data);
    strip->picture->ReadPixels(x, strip->top + y, count, rgb);
  }
  void Upload() {
    const std::optional<Bmp8View> picture = Bmp8View::Parse(BackgroundBmp());
    if (!picture) return;
    if (w() != picture->width() || h() != picture->height()) {
      UploadScaled(*picture);
      return;
    }
    width_ = picture->width();
    height_ = picture->height();
    pixmap_ = fl_create_offscreen(width_, height_);
    fl_begin_offscreen(pixmap_);
    for (int row = 0; row < height_; row += kStripRows) {
      Strip strip{&*picture, row};
      fl_draw_image(ReadStripRow, &strip, 0, row, width_,
                    std::min(kStripRows, height_ - row), 3);
    }
    fl_end_offscreen();
  }
  // At another scale than the layout's, the whole picture is decoded once
  // and scaled smoothly (bilinear) to the box's size.
  void UploadScaled(const Bmp8View& picture) {
    const int source_w = picture.width();
    const int source_h = picture.height();
    std::vector<uchar> rgb(static_cast<std::size_t>(source_w) * source_h * 3);
    for (int row = 0; row < source_h; ++row) {
      picture.ReadPixels(
          0, row, source_w,
          rgb.data() + static_cast<std::size_t>(row) * source_w * 3);
    }
    Fl_RGB_Image source(rgb.data(), source_w, source_h, 3);
    const Fl_RGB_Scaling scaling = Fl_Image::RGB_scaling();
    Fl_Image::RGB_scaling(FL_RGB_SCALING_BILINEAR);
    std::unique_ptr<Fl_Image> scaled(source.copy(w(), h()));
    Fl_Image::RGB_scaling(scaling);
    if (!scaled) return;
    width_ = w();
    height_ = h();
    pixmap_ = fl_create_offscreen(width_, height_);
    fl_begin_offscreen(pixmap_);
    scaled->draw(0, 0);
    fl_end_offscreen();
  }
  bool uploaded_ = false;
  Fl_Offscreen pixmap_ = 0;
  int width_ = 0;
  int height_ = 0;
};

// The window whose captures hold keyboard input back (one per program).
LauncherWindow* dispatching_window = nullptr;

}  // namespace

LauncherWindow::LauncherWindow(LauncherOptions options,
                               std::string opener_program)
    : services_(std::move(opener_program)) {
  fl_open_display();
  BuildControls(options.application_title);
  launcher_ = std::make_unique<Launcher>(*this, services_.Services(),
                                         std::move(options));
  dispatching_window = this;
  Fl::event_dispatch(DispatchEvent);
}

LauncherWindow::~LauncherWindow() {
  if (dispatching_window == this) {
    dispatching_window = nullptr;
    Fl::event_dispatch(nullptr);
  }
  launcher_.reset();  // cancels the pending captures' timers
  delete window_;
}

Fl_Box* LauncherWindow::AddLabel(const Box& box, std::string_view text,
                                 bool heading) {
  auto* label = new Fl_Box(box.x, box.y, 0, box.h);
  label->box(FL_NO_BOX);
  label->labeltype(PlainLabel());
  label->labelfont(FL_HELVETICA_BOLD);
  label->labelsize(Scaled(kLabelFontPixels, dpi_));
  label->labelcolor(ToolkitColour(heading ? kHeadingColour : kBindingColour));
  // Centred in a box exactly as wide as the text, the text starts at the
  // label's left edge; left alignment would pad it by a few pixels.
  label->align(FL_ALIGN_INSIDE);
  SetLabelText(label, text);
  return label;
}

Fl_Widget* LauncherWindow::AddControl(const ControlPlace& place) {
  const Box box = Scaled(place.box, dpi_);
  const Fl_Fontsize font_size = Scaled(kWindowFontPixels, dpi_);
  const std::string text(place.text);
  switch (place.kind) {
    case ControlKind::kPushButton: {
      auto* button = new PushButton(box.x, box.y, box.w, box.h, nullptr);
      button->copy_label(text.c_str());
      FitCaption(button, dpi_);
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
      if (dpi_ != kLayoutDpi) {
        // The toolkit makes the list's button 20 pixels wide at any size.
        Fl_Menu_Button* button = list->menubutton();
        Fl_Input* field = list->input();
        const int button_w = Scaled(20, dpi_);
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
  return AddLabel(box, text, true);
}

void LauncherWindow::AddSlotControl(SlotControl control, int slot) {
  const Box box = Scaled(PlaceOf(control, slot), dpi_);
  const std::string text(DesignTextOf(control, slot));
  const BindingSlot& data = kBindingSlots[slot];
  SlotControls& row = slots_[slot];
  switch (control) {
    case SlotControl::kKeyboardButton:
    case SlotControl::kControllerButton: {
      const bool keyboard = control == SlotControl::kKeyboardButton;
      auto* button = new PushButton(box.x, box.y, box.w, box.h, nullptr);
      button->copy_label(text.c_str());
      FitCaption(button, dpi_);
      button->callback(ForwardCaptureClick,
                       HandleOf({keyboard ? BindingColumn::kKeyboard
                                          : BindingColumn::kController,
                                 slot}));
      if (!data.hint.empty()) button->tooltip(data.hint.data());
      (keyboard ? row.keyboard_button : row.controller_button) = button;
      return;
    }
    case SlotControl::kKeycode:
      row.keycode = new Fl_Box(box.x, box.y, box.w, box.h);
      row.keycode->labeltype(PlainLabel());
      row.keycode->labelsize(Scaled(kWindowFontPixels, dpi_));
      SetLabelText(row.keycode, text);
      row.keycode->hide();
      return;
    case SlotControl::kKeyName:
      row.key_name = AddLabel(box, text, false);
      return;
    case SlotControl::kButtonPrefix:
      row.button_prefix = AddLabel(box, text, false);
      return;
    case SlotControl::kButtonNumber:
      row.button_number = AddLabel(box, text, false);
      row.button_number->labeltype(NarrowPlainLabel());
      return;
  }
}

void LauncherWindow::BuildControls(const std::string& application_title) {
  const WindowPlacement place = PlaceOnScreen();
  dpi_ = place.dpi;
  SetMessageBoxDpi(dpi_);
  const int width = Scaled(kClientWidth, dpi_);
  const int height = Scaled(kClientHeight, dpi_);
  // The hints' font, which the toolkit keeps for the whole program.
  static const Fl_Fontsize hint_size = Fl_Tooltip::size();
  Fl_Tooltip::size(static_cast<Fl_Fontsize>(Scaled(hint_size, dpi_)));
  // The caption is a literal: its text lasts as long as the window.
  window_ = new MainWindow(width, height, kWindowCaption.data());
  window_->labelsize(Scaled(kWindowFontPixels, dpi_));
  window_->size_range(width, height, width, height);
  window_->xclass(application_title.c_str());  // copied by the window

  new PictureBox(0, 0, width, height);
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
        controls_[static_cast<int>(control)] = AddControl(PlaceOf(control));
      },
      [this](SlotControl control, int slot) { AddSlotControl(control, slot); });
  save_button()->callback(Forward<&Launcher::OnSave>, this);
  reset_keyboard_button()->callback(Forward<&Launcher::OnResetKeyboard>, this);
  reset_controller_button()->callback(Forward<&Launcher::OnResetController>,
                                      this);
  about_button()->callback(Forward<&Launcher::OnAbout>, this);
  open_button()->callback(Forward<&Launcher::OnOpen>, this);
  window_->end();
  window_->callback(CloseProgram);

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
  if (handle->capture.column != BindingColumn::kKeyboard) return;
  // The keys held for the capture stay held back until they are released.
  XQueryKeymap(fl_display, self->keys_held_at_tick_.data());
  self->held_since_tick_ = std::any_of(self->keys_held_at_tick_.begin(),
                                       self->keys_held_at_tick_.end(),
                                       [](char bits) { return bits != 0; });
}

LauncherWindow::CaptureHandle* LauncherWindow::HandleOf(
    CaptureSlot capture) const {
  const int column = capture.column == BindingColumn::kKeyboard ? 0 : 1;
  return const_cast<CaptureHandle*>(&capture_handles_[column][capture.slot]);
}

Fl_Button* LauncherWindow::CaptureButton(CaptureSlot capture) const {
  const SlotControls& row = slots_[capture.slot];
  return capture.column == BindingColumn::kKeyboard ? row.keyboard_button
                                                    : row.controller_button;
}

Fl_Box* LauncherWindow::BindingLabel(CaptureSlot binding) const {
  const SlotControls& row = slots_[binding.slot];
  return binding.column == BindingColumn::kKeyboard ? row.key_name
                                                    : row.button_number;
}

std::string LauncherWindow::VideoMode() const {
  return video_mode_list()->value();
}

void LauncherWindow::SetVideoMode(std::string_view text) {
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
  CaptureButton(capture)->copy_label(std::string(caption).c_str());
}

void LauncherWindow::ShowBindingShared(CaptureSlot binding,
                                       std::span<const int> shared_with) {
  Fl_Box* label = BindingLabel(binding);
  const bool shared = !shared_with.empty();
  const Fl_Color colour =
      ToolkitColour(shared ? kSharedBindingColour : kBindingColour);
  const bool narrow = binding.column == BindingColumn::kController;
  const Fl_Labeltype type =
      shared ? (narrow ? UnderlinedNarrowPlainLabel() : UnderlinedPlainLabel())
             : (narrow ? NarrowPlainLabel() : PlainLabel());
  // The hint names the other actions; copied by the label.
  const std::string hint = SharedHint(shared_with);
  label->copy_tooltip(hint.empty() ? nullptr : hint.c_str());
  if (label->labelcolor() == colour && label->labeltype() == type) return;
  label->labelcolor(colour);
  label->labeltype(type);
  DamageUnder(label);
}

void LauncherWindow::ShowModalMessage(std::string_view caption,
                                      std::string_view text, MessageIcon icon) {
  qlm::ShowModalMessage(caption, text, icon);
}

void LauncherWindow::ShowModelessMessage(std::string_view caption,
                                         std::string_view text) {
  qlm::ShowModelessMessage(caption, text);
}

void LauncherWindow::ShowMessageUntilClosed(std::string_view caption,
                                            std::string_view text) {
  WaitUntilClosed(qlm::ShowModelessMessage(caption, text));
}

void LauncherWindow::Beep() { fl_beep(FL_BEEP_DEFAULT); }

void LauncherWindow::ArmTimer(CaptureSlot capture, double seconds) {
  Fl::remove_timeout(ForwardCaptureTimer, HandleOf(capture));
  Fl::add_timeout(seconds, ForwardCaptureTimer, HandleOf(capture));
}

bool LauncherWindow::TimerArmed(CaptureSlot capture) const {
  return Fl::has_timeout(ForwardCaptureTimer, HandleOf(capture));
}

void LauncherWindow::CancelTimer(CaptureSlot capture) {
  Fl::remove_timeout(ForwardCaptureTimer, HandleOf(capture));
}

void LauncherWindow::Show() {
  window_->show();
  save_button()->take_focus();
}

bool LauncherWindow::HoldsBack(int event) {
  if (event != FL_KEYBOARD && event != FL_KEYUP && event != FL_SHORTCUT) {
    return false;
  }
  if (launcher_->KeyboardCapturePending()) return true;
  if (!held_since_tick_) return false;
  std::array<char, 32> held;
  XQueryKeymap(fl_display, held.data());
  for (std::size_t i = 0; i < held.size(); ++i) {
    if ((held[i] & keys_held_at_tick_[i]) != 0) return true;
  }
  held_since_tick_ = false;
  // The release of a key held for the capture ends the holding back; a new
  // key pressed after it counts as usual.
  return event == FL_KEYUP;
}

int LauncherWindow::DispatchEvent(int event, Fl_Window* window) {
  if (dispatching_window == nullptr) return Fl::handle_(event, window);
  auto* main_window = static_cast<MainWindow*>(dispatching_window->window_);
  // Before the event as well: the focus a handler gave a control is lost
  // when the window loses the keyboard.
  main_window->NoteFocus();
  // The window's own key events count for a capture where the display
  // reports no raw ones.
  if ((event == FL_KEYDOWN || event == FL_KEYUP) && fl_xevent != nullptr &&
      (fl_xevent->type == KeyPress || fl_xevent->type == KeyRelease)) {
    dispatching_window->services_.keyboard.KeyEvent(
        fl_xevent->xkey.keycode, fl_xevent->type == KeyPress);
  }
  if (dispatching_window->HoldsBack(event)) return 1;
  if (event == FL_KEYBOARD) {
    if (DropDownList* list = DropDownList::WithFocus()) {
      if (list->HandleKey()) return 1;
    }
  }
  const int handled = Fl::handle_(event, window);
  if (dispatching_window != nullptr) main_window->NoteFocus();
  return handled;
}

}  // namespace qlm
