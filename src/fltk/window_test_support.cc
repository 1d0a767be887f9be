#include "fltk/window_test_support.h"

#include <FL/Fl.H>
#include <FL/Fl_Button.H>
#include <FL/Fl_Double_Window.H>
#include <FL/Fl_Return_Button.H>
#include <FL/x.H>
#include <unistd.h>

#include <chrono>
#include <cstdlib>

namespace qlm {

namespace fs = std::filesystem;

std::string Text(const Fl_Widget* widget) {
  return widget->label() ? widget->label() : "";
}

bool PumpUntil(const std::function<bool()>& done, double seconds) {
  const auto end = std::chrono::steady_clock::now() +
                   std::chrono::milliseconds(static_cast<int>(seconds * 1000));
  while (!done()) {
    if (std::chrono::steady_clock::now() > end) return false;
    Fl::wait(0.01);
  }
  return true;
}

void PumpFor(double seconds) {
  PumpUntil([] { return false; }, seconds);
}

BoxCloser::BoxCloser(Fl_Window* main) : main_(main) {
  Fl::add_timeout(0.02, Poll, this);
}

BoxCloser::~BoxCloser() { Fl::remove_timeout(Poll, this); }

void BoxCloser::Poll(void* data) {
  auto* self = static_cast<BoxCloser*>(data);
  for (Fl_Window* w = Fl::first_window(); w; w = Fl::next_window(w)) {
    if (w == self->main_ || !w->shown()) continue;
    SeenBox box;
    box.caption = Text(w);
    box.main_window_shown = self->main_ && self->main_->shown();
    Fl_Button* ok = nullptr;
    for (int i = 0; i < w->children(); ++i) {
      Fl_Widget* child = w->child(i);
      if (auto* button = dynamic_cast<Fl_Return_Button*>(child)) {
        ok = button;
      } else if (child->box() == FL_OVAL_BOX) {
        box.error_icon = true;
      } else {
        box.text = Text(child);
      }
    }
    if (ok == nullptr) continue;
    self->seen_ = box;
    ok->do_callback();
    return;
  }
  Fl::repeat_timeout(0.02, Poll, data);
}

void LauncherFixture::SetUp() {
  // A virtual X server now and then turns a new connection away when many
  // test processes connect in quick succession; the toolkit would give up at
  // once, so the connection is made here, patiently, and handed to it.
  if (fl_display == nullptr) {
    Display* display = nullptr;
    for (int attempt = 0; attempt < 50 && display == nullptr; ++attempt) {
      display = XOpenDisplay(nullptr);
      if (display == nullptr) usleep(20000);
    }
    ASSERT_NE(display, nullptr) << "no X display";
    fl_open_display(display);
  }
  root_ = fs::temp_directory_path() /
          ("qlm-window-" + std::to_string(::getpid()) + "-" +
           ::testing::UnitTest::GetInstance()->current_test_info()->name());
  fs::remove_all(root_);
  program_data_ = root_ / "ProgramData";
  local_app_data_ = root_ / "Local";
  fs::create_directories(program_data_);
  fs::create_directories(local_app_data_);
  ::setenv("ProgramData", program_data_.c_str(), 1);
  ::setenv("LocalAppData", local_app_data_.c_str(), 1);
}

void LauncherFixture::TearDown() {
  launcher_.reset();
  services_.reset();
  Fl::wait(0);
  fs::remove_all(root_);
}

fs::path LauncherFixture::StorageFile() const {
  return program_data_ / "Steam" / "RLD!" / "604829" / "storage" / "QLM.ini";
}

fs::path LauncherFixture::LocalFile() const {
  return local_app_data_ / "QLM" / "QLM.ini";
}

void LauncherFixture::MakeLauncher(LauncherOptions options,
                                   std::string opener) {
  launcher_.reset();
  services_ = std::make_unique<DesktopServices>(std::move(opener));
  launcher_ = std::make_unique<LauncherWindow>(*services_, std::move(options));
}

void LauncherFixture::StartLauncher(CaptureDelays delays, std::string opener) {
  LauncherOptions options;
  options.application_title = "quillmoor-launcher";
  options.capture_delays = delays;
  MakeLauncher(std::move(options), std::move(opener));
  launcher_->Start();
  ASSERT_TRUE(PumpUntil([&] { return launcher_->window()->visible(); }));
}

SeenBox LauncherFixture::StartLauncherWithoutFile() {
  LauncherOptions options;
  options.application_title = "quillmoor-launcher";
  MakeLauncher(std::move(options));
  BoxCloser closer(launcher_->window());
  launcher_->Start();
  EXPECT_TRUE(closer.seen().has_value());
  return closer.seen().value_or(SeenBox{});
}

SeenBox LauncherFixture::ClickAndCloseBox(Fl_Widget* button) {
  BoxCloser closer(launcher_->window());
  button->do_callback();
  PumpUntil([&] { return closer.seen().has_value(); });
  return closer.seen().value_or(SeenBox{});
}

}  // namespace qlm
