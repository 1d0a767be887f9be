#include "app/desktop_services.h"

#include <FL/Fl.H>
#include <FL/x.H>

#include <memory>
#include <utility>

#include "platform/file_opener.h"
#include "platform/game_controller.h"
#include "platform/wave_player.h"
#include "platform/x11_keyboard_state.h"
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

HeldKeys X11Keyboard::Held() { return QueryHeldKeys(fl_display); }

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
