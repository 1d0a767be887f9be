#include "fltk/desktop_services.h"

#include <FL/Fl.H>
#include <FL/x.H>

#include <memory>
#include <utility>

#include "platform/posix/file_opener.h"
#include "platform/sdl/game_controller.h"
#include "platform/sdl/wave_player.h"
#include "platform/x11/x11_key_capture.h"
#include "resources/embedded_resources.h"

namespace qlm {
namespace {

// One outcome of an opener, on its way to the toolkit's thread.
struct Outcome {
  bool opened;
  FileOpening::Done done;
};

void DeliverOutcome(void* data) {
  const std::unique_ptr<Outcome> outcome(static_cast<Outcome*>(data));
  outcome->done(outcome->opened);
}

}  // namespace

X11Keyboard::X11Keyboard() = default;

X11Keyboard::~X11Keyboard() {
  if (capture_ != nullptr && capture_->fd() >= 0) Fl::remove_fd(capture_->fd());
}

X11KeyCapture& X11Keyboard::Capture() {
  if (capture_ == nullptr) {
    fl_open_display();
    capture_ = std::make_unique<X11KeyCapture>(DisplayString(fl_display));
    if (capture_->fd() >= 0) {
      Fl::add_fd(capture_->fd(), FL_READ, ReadEvents, capture_.get());
    }
  }
  return *capture_;
}

void X11Keyboard::ReadEvents(int /*fd*/, void* data) {
  static_cast<X11KeyCapture*>(data)->ReadEvents();
}

void X11Keyboard::Arm(int slot) { Capture().Arm(slot); }

HeldKeys X11Keyboard::Take(int slot) { return Capture().Take(slot); }

void X11Keyboard::Disarm(int slot) {
  if (capture_ != nullptr) capture_->Disarm(slot);
}

void X11Keyboard::KeyEvent(unsigned keycode, bool down) {
  if (capture_ != nullptr) capture_->KeyEvent(keycode, down);
}

SdlController::SdlController()
    : controller_(std::make_unique<GameController>()) {}

SdlController::~SdlController() = default;

std::uint32_t SdlController::HeldButtons() {
  return controller_->HeldButtons();
}

void EmbeddedStartupSound::Play() {
  static WavePlayer player;
  // A sound that cannot play is no reason to show the user anything.
  player.Play(StartupSound());
}

DesktopFileOpening::DesktopFileOpening(std::string opener)
    : opener_(std::move(opener)) {}

void DesktopFileOpening::Open(const std::string& path, Done done) {
  // The toolkit passes work from other threads to the GUI thread only once
  // its thread support is on, which this first call in the GUI thread does.
  static const bool threads_on = [] {
    Fl::lock();
    return true;
  }();
  (void)threads_on;
  FileOpener(opener_).Open(path, [done = std::move(done)](OpenOutcome outcome) {
    auto* delivery = new Outcome{outcome == OpenOutcome::kOpened, done};
    // Called on the opener's thread, or on the GUI thread before Open
    // returns; either way the answer comes from the GUI thread's loop.
    if (Fl::awake(DeliverOutcome, delivery) != 0) delete delivery;
  });
}

}  // namespace qlm
