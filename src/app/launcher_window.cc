#include "app/launcher_window.h"

#include <FL/Fl.H>
#include <FL/Fl_Box.H>
#include <FL/Fl_Button.H>
#include <FL/Fl_Check_Button.H>
#include <FL/Fl_Double_Window.H>
#include <FL/Fl_Input.H>
#include <FL/Fl_Input_Choice.H>
#include <FL/Fl_Menu_Button.H>
#include <FL/Fl_PNG_Image.H>
#include <FL/fl_ask.H>
#include <FL/fl_draw.H>
#include <FL/x.H>

#include <algorithm>
#include <exception>
#include <optional>
#include <string>

#include "launcher/app_title.h"
#include "launcher/binding_clashes.h"
#include "app/drop_down_list.h"
#include "app/file_open_report.h"
#include "app/message_box.h"
#include "app/plain_label.h"
#include "app/push_button.h"
#include "capture/button_capture.h"
#include "capture/key_capture.h"
#include "keys/key_names.h"
#include "platform/game_controller.h"
#include "platform/wave_player.h"
#include "platform/x11_keyboard_state.h"
#include "resources/bmp_image.h"
#include "resources/embedded_resources.h"
#include "settings/file_error.h"
#include "settings/languages.h"
#include "settings/reset_defaults.h"
#include "settings/settings_reader.h"
#include "settings/settings_saver.h"
#include "settings/video_modes.h"

namespace qlm {
namespace {

constexpr int kClientWidth = 768;
constexpr int kClientHeight = 480;
constexpr Fl_Fontsize kWindowFontSize = 11;
constexpr Fl_Fontsize kLabelFontSize = 16;
constexpr int kLabelHeight = 20;
constexpr int kKeycodeHeight = 17;
constexpr const char* kWindowCaption = "Quillmoor launcher";
constexpr const char* kDesignValueText = "...";
constexpr const char* kKeyboardPending = "Press any button";
constexpr const char* kControllerPending = "Hold any button";

constexpr const char* kMissingFileWarning =
    "Attention! File \"QLM.ini\" not found!\n\n"
    "Adjust the options and click \"Save options\".";
constexpr const char* kAboutText =
    "QLVR launcher ver.1.0\n\n"
    "Hold down the \"Alt/Shirf/Ctrl\" key to\n"
    "select Left or Rigth keyboard button!\n"
    "If you have just installed two versions\n"
    "of the game, you need to remove one\n"
    "of them!\n\n"
    "Web site: https://quillmoor.example.org\n"
    "Copyright (C) 2026 The Quillmoor launcher authors";
constexpr const char* kNoSettingsFileYet =
    "There is no settings file yet.\n\n"
    "Click \"Save options\" to create it, then open it here.";
constexpr const char* kSaved = "Save options successfully!";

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
void FitCaption(Fl_Button* button) {
  constexpr int kPadding = 6;
  constexpr Fl_Fontsize kSmallest = 8;
  Fl_Fontsize size = kWindowFontSize;
  for (; size > kSmallest; --size) {
    fl_font(button->labelfont(), size);
    if (fl_width(button->label()) <= button->w() - kPadding) break;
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

// The desktop spanning all monitors, so that the window is centred on it.
void CentreOnDesktop(Fl_Window* window) {
  int left = 0, top = 0, right = 0, bottom = 0;
  for (int i = 0; i < Fl::screen_count(); ++i) {
    int x, y, w, h;
    Fl::screen_xywh(x, y, w, h, i);
    if (i == 0) {
      left = x, top = y, right = x + w, bottom = y + h;
    } else {
      left = std::min(left, x), top = std::min(top, y);
      right = std::max(right, x + w), bottom = std::max(bottom, y + h);
    }
  }
  window->position(std::max(0, left + (right - left - window->w()) / 2),
                   std::max(0, top + (bottom - top - window->h()) / 2));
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
  bool uploaded_ = false;
  Fl_Offscreen pixmap_ = 0;
  int width_ = 0;
  int height_ = 0;
};

// The window whose captures hold keyboard input back (one per program).
LauncherWindow* dispatching_window = nullptr;

constexpr Fl_Color kBindingColour = 0x00FF0000;  // lime, as FL_Color RGB
// Amber: as readable on the dark picture as the lime, and unlike it.
constexpr Fl_Color kClashColour = 0xFFAA0000;

}  // namespace

LauncherWindow::LauncherWindow(LauncherOptions options)
    : options_(std::move(options)),
      controller_(std::make_unique<GameController>()) {
  fl_open_display();
  BuildControls();
  dispatching_window = this;
  Fl::event_dispatch(DispatchEvent);
}

LauncherWindow::~LauncherWindow() {
  if (dispatching_window == this) {
    dispatching_window = nullptr;
    Fl::event_dispatch(nullptr);
  }
  for (int slot = 0; slot < kSlotCount; ++slot) {
    Fl::remove_timeout(TickSlot<&LauncherWindow::OnKeyboardTick>,
                       &slot_handles_[slot]);
    Fl::remove_timeout(TickSlot<&LauncherWindow::OnControllerTick>,
                       &slot_handles_[slot]);
  }
  delete window_;
}

Fl_Box* LauncherWindow::AddLabel(int x, int y, std::string_view text,
                                 bool heading) {
  auto* label = new Fl_Box(x, y, 0, kLabelHeight);
  label->box(FL_NO_BOX);
  label->labeltype(PlainLabel());
  label->labelfont(FL_HELVETICA_BOLD);
  label->labelsize(kLabelFontSize);
  label->labelcolor(heading ? FL_WHITE : kBindingColour);
  // Centred in a box exactly as wide as the text, the text starts at the
  // label's left edge; left alignment would pad it by a few pixels.
  label->align(FL_ALIGN_INSIDE);
  SetLabelText(label, text);
  return label;
}

void LauncherWindow::BuildControls() {
  window_ = new MainWindow(kClientWidth, kClientHeight, kWindowCaption);
  window_->labelsize(kWindowFontSize);
  window_->size_range(kClientWidth, kClientHeight, kClientWidth, kClientHeight);
  window_->xclass(options_.application_title.c_str());

  new PictureBox(0, 0, kClientWidth, kClientHeight);

  AddLabel(8, 5, "__ Video _______________________________________________",
           true);
  AddLabel(576, 5, " _______ Language __", true);
  AddLabel(8, 61, "__ Keyboard ______________________", true);
  AddLabel(432, 61, "______________________ Controller __", true);

  auto make_button = [this](int x, int y, int w, const char* caption,
                            Fl_Callback* handler, void* data) {
    auto* button = new PushButton(x, y, w, 25, caption);
    FitCaption(button);
    button->callback(handler, data);
    return button;
  };
  auto make_list = [](int x, const char* text) {
    auto* list = new DropDownList(x, 32, 185, 21);
    list->textsize(kWindowFontSize);
    list->input()->textsize(kWindowFontSize);
    list->labelsize(kWindowFontSize);
    list->menubutton()->textsize(kWindowFontSize);
    // One tab stop per list, as users know drop-down lists.
    list->menubutton()->clear_visible_focus();
    list->value(text);
    return list;
  };
  auto make_check = [](int x, const char* caption) {
    auto* box = new Fl_Check_Button(x, 32, 169, 21, caption);
    box->labelsize(kWindowFontSize);
    box->box(FL_FLAT_BOX);  // opaque, so the picture does not show through
    return box;
  };

  // Children are created in keyboard focus order; the picture, created
  // first, lies beneath everything.
  save_button_ = make_button(296, 440, 177, "Save options",
                             Handle<&LauncherWindow::OnSave>, this);
  video_mode_list_ = make_list(8, "800x600 @ 60Hz");
  fullscreen_box_ = make_check(208, "Fullscreen");
  pause_box_ = make_check(392, "Pause game in background");
  language_list_ = make_list(576, "English");
  for (int slot = 0; slot < kSlotCount; ++slot) {
    slot_handles_[slot] = {this, slot};
    const int y = 88 + 32 * slot;
    SlotControls& row = slots_[slot];
    const BindingSlot& data = kBindingSlots[slot];
    row.keyboard_button = make_button(
        8, y, 137, data.caption.data(),
        HandleSlot<&LauncherWindow::OnKeyboardClick>, &slot_handles_[slot]);
    row.key_name = AddLabel(176, y + 5, kDesignValueText, false);
    row.keycode = new Fl_Box(272, y, 0, kKeycodeHeight);
    row.keycode->labeltype(PlainLabel());
    row.keycode->labelsize(kWindowFontSize);
    SetLabelText(row.keycode, data.design_keycode);
    row.keycode->hide();
    row.button_prefix = AddLabel(504, y + 5, "Button", false);
    row.button_number = AddLabel(568, y + 5, kDesignValueText, false);
    row.button_number->labeltype(NarrowPlainLabel());
    if (!data.hint.empty()) row.keyboard_button->tooltip(data.hint.data());
  }
  for (int slot = 0; slot < kSlotCount; ++slot) {
    const BindingSlot& data = kBindingSlots[slot];
    SlotControls& row = slots_[slot];
    row.controller_button = make_button(
        624, 88 + 32 * slot, 137, data.caption.data(),
        HandleSlot<&LauncherWindow::OnControllerClick>, &slot_handles_[slot]);
    if (!data.hint.empty()) row.controller_button->tooltip(data.hint.data());
  }
  reset_keyboard_button_ =
      make_button(8, 440, 137, "Reset keyboard to default",
                  Handle<&LauncherWindow::OnResetKeyboard>, this);
  reset_controller_button_ =
      make_button(624, 440, 137, "Reset controller to default",
                  Handle<&LauncherWindow::OnResetController>, this);
  about_button_ = make_button(480, 440, 137, "Help / About",
                              Handle<&LauncherWindow::OnAbout>, this);
  open_button_ = make_button(152, 440, 137, "Open INI in notepad",
                             Handle<&LauncherWindow::OnOpen>, this);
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
  CentreOnDesktop(window_);
}

void LauncherWindow::Guard(const std::function<void()>& handler) {
  try {
    handler();
  } catch (const std::exception& error) {
    ShowModalMessage(options_.application_title, WithFullStop(error.what()),
                     MessageIcon::kError);
  }
}

template <void (LauncherWindow::*Handler)()>
void LauncherWindow::Handle(Fl_Widget*, void* data) {
  auto* self = static_cast<LauncherWindow*>(data);
  self->Guard([self] { (self->*Handler)(); });
}

template <void (LauncherWindow::*Handler)(int)>
void LauncherWindow::HandleSlot(Fl_Widget*, void* data) {
  auto* handle = static_cast<SlotHandle*>(data);
  handle->window->Guard([handle] { (handle->window->*Handler)(handle->slot); });
}

template <void (LauncherWindow::*Handler)(int)>
void LauncherWindow::TickSlot(void* data) {
  HandleSlot<Handler>(nullptr, data);
}

WindowValues LauncherWindow::ReadControls() const {
  WindowValues values;
  values.settings.video_mode = video_mode_list_->value();
  values.settings.fullscreen = fullscreen_box_->value() != 0;
  values.settings.pause_in_bg = pause_box_->value() != 0;
  values.settings.language = language_list_->value();
  for (int slot = 0; slot < kSlotCount; ++slot) {
    values.settings.keycodes[slot] = TextOf(slots_[slot].keycode);
    values.settings.buttons[slot] = TextOf(slots_[slot].button_number);
    values.key_names[slot] = TextOf(slots_[slot].key_name);
  }
  return values;
}

void LauncherWindow::WriteControls(const WindowValues& values) {
  video_mode_list_->value(values.settings.video_mode.c_str());
  fullscreen_box_->value(values.settings.fullscreen);
  pause_box_->value(values.settings.pause_in_bg);
  language_list_->value(values.settings.language.c_str());
  for (int slot = 0; slot < kSlotCount; ++slot) {
    SetLabelText(slots_[slot].keycode, values.settings.keycodes[slot]);
    SetLabelText(slots_[slot].button_number, values.settings.buttons[slot]);
    SetLabelText(slots_[slot].key_name, values.key_names[slot]);
  }
  ShowClashes();
}

void LauncherWindow::Start() {
  location_ = ChooseSettingsLocation(options_.settings_file);
  if (location_.missing) {
    fl_beep(FL_BEEP_DEFAULT);
    WaitUntilClosed(ShowModelessMessage(kWindowCaption, kMissingFileWarning));
    OnResetKeyboard();
    OnResetController();
  }
  PlayStartupSound();
  for (const VideoMode& mode : kVideoModes) {
    video_mode_list_->AddEntry(mode.text);
  }
  for (const Language& language : kLanguages) {
    language_list_->AddEntry(language.name);
  }
  if (!location_.missing) Guard([this] { LoadSettings(); });
  window_->show();
  save_button_->take_focus();
}

void LauncherWindow::PlayStartupSound() {
  static WavePlayer player;
  // A sound that cannot play is no reason to show the user anything.
  player.Play(StartupSound());
}

void LauncherWindow::LoadSettings() {
  settings_unread_ = true;
  const StoredSettings stored = ReadSettingsFile(location_.path);
  WindowValues values = ReadControls();
  ApplyStoredSettings(stored, values);
  WriteControls(values);
  settings_unread_ = false;
}

void LauncherWindow::OnSave() {
  if (settings_unread_) {
    throw FileError("Cannot save: " + location_.path +
                    " could not be read when the launcher started, so the "
                    "window does not show what it holds and saving would "
                    "replace it. Start the launcher again once the file can "
                    "be read");
  }
  SaveSettings(ReadControls().settings, location_);
  fl_beep(FL_BEEP_DEFAULT);
  ShowModalMessage(options_.application_title, kSaved, MessageIcon::kNone);
}

void LauncherWindow::OnResetKeyboard() {
  for (int slot = 0; slot < kSlotCount; ++slot) {
    const KeyboardBinding binding = DefaultKeyboardBinding(slot);
    SetLabelText(slots_[slot].key_name, binding.name);
    SetLabelText(slots_[slot].keycode, binding.keycode);
  }
  ShowClashes();
}

void LauncherWindow::OnResetController() {
  for (int slot = 0; slot < kSlotCount; ++slot) {
    SetLabelText(slots_[slot].button_number, DefaultControllerButton(slot));
  }
  ShowClashes();
}

void LauncherWindow::OnAbout() {
  ShowModelessMessage(kWindowCaption, kAboutText);
}

void LauncherWindow::OnOpen() {
  if (location_.path.empty()) {
    ShowModalMessage(kWindowCaption, kNoSettingsFileYet, MessageIcon::kNone);
    return;
  }
  OpenAndReport(options_.opener_program, location_.path, kWindowCaption);
}

void LauncherWindow::ArmCapture(Fl_Button* button, const char* pending_caption,
                                double seconds, Fl_Timeout_Handler tick,
                                int slot) {
  // A second click while the capture is pending does not postpone it.
  if (Fl::has_timeout(tick, &slot_handles_[slot])) return;
  button->label(pending_caption);
  Fl::add_timeout(seconds, tick, &slot_handles_[slot]);
}

void LauncherWindow::OnKeyboardClick(int slot) {
  ArmCapture(slots_[slot].keyboard_button, kKeyboardPending,
             options_.capture_delays.keyboard_seconds,
             TickSlot<&LauncherWindow::OnKeyboardTick>, slot);
}

void LauncherWindow::OnKeyboardTick(int slot) {
  SlotControls& row = slots_[slot];
  // With no key held the slot keeps its binding exactly as it was.
  if (const auto capture = DecideKeyCapture(QueryHeldKeys(fl_display))) {
    SetLabelText(row.key_name, capture->name);
    SetLabelText(row.keycode, capture->keycode);
  }
  row.keyboard_button->label(kBindingSlots[slot].caption.data());
  ShowClashes();
  // The keys held for the capture stay held back until they are released.
  XQueryKeymap(fl_display, keys_held_at_tick_.data());
  held_since_tick_ =
      std::any_of(keys_held_at_tick_.begin(), keys_held_at_tick_.end(),
                  [](char bits) { return bits != 0; });
}

void LauncherWindow::OnControllerClick(int slot) {
  ArmCapture(slots_[slot].controller_button, kControllerPending,
             options_.capture_delays.controller_seconds,
             TickSlot<&LauncherWindow::OnControllerTick>, slot);
}

void LauncherWindow::OnControllerTick(int slot) {
  SlotControls& row = slots_[slot];
  SetLabelText(row.button_number,
               DecideButtonCapture(controller_->HeldButtons(),
                                   TextOf(row.button_number)));
  row.controller_button->label(kBindingSlots[slot].caption.data());
  ShowClashes();
}

void LauncherWindow::ShowClashes() {
  const WindowValues values = ReadControls();
  const auto keyboard = ClashingSlots(values.settings.keycodes);
  const auto controller = ClashingSlots(values.settings.buttons);
  for (int slot = 0; slot < kSlotCount; ++slot) {
    const std::pair<Fl_Box*, bool> labels[] = {
        {slots_[slot].key_name, keyboard[slot]},
        {slots_[slot].button_number, controller[slot]}};
    for (const auto& [label, clashing] : labels) {
      const Fl_Color colour = clashing ? kClashColour : kBindingColour;
      if (label->labelcolor() == colour) continue;
      label->labelcolor(colour);
      DamageUnder(label);
    }
  }
}

bool LauncherWindow::KeyboardCapturePending() {
  for (SlotHandle& handle : slot_handles_) {
    if (Fl::has_timeout(TickSlot<&LauncherWindow::OnKeyboardTick>, &handle)) {
      return true;
    }
  }
  return false;
}

bool LauncherWindow::HoldsBack(int event) {
  if (event != FL_KEYBOARD && event != FL_KEYUP && event != FL_SHORTCUT) {
    return false;
  }
  if (KeyboardCapturePending()) return true;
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
