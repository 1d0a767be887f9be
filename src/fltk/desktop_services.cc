#include "fltk/desktop_services.h"

#include <FL/Fl.H>

#include <memory>
#include <utility>

#include "fltk/toolkit_display.h"
#include "resources/embedded_resources.h"

namespace qlm {
namespace {

void RunWork(void* data) {
  const std::unique_ptr<std::function<void()>> work(
      static_cast<std::function<void()>*>(data));
  (*work)();
}

void ReadKeyEvents(int /*fd*/, void* data) {
  static_cast<X11KeyCapture*>(data)->ReadEvents();
}

}  // namespace

void TurnOnToolkitThreads() {
  // The toolkit passes work from other threads to its thread only once its
  // thread support is on, which its first lock, on its thread, turns on.
  static const bool threads_on = [] {
    Fl::lock();
    return true;
  }();
  (void)threads_on;
}

void RunOnToolkitThread(std::function<void()> work) {
  auto* delivery = new std::function<void()>(std::move(work));
  if (Fl::awake(RunWork, delivery) != 0) delete delivery;
}

ToolkitKeyCapture::~ToolkitKeyCapture() {
  if (keys_ && keys_->fd() >= 0) Fl::remove_fd(keys_->fd());
}

X11KeyCapture& ToolkitKeyCapture::Keys() {
  if (!keys_) {
    keys_.emplace(ToolkitDisplayName());
    if (keys_->fd() >= 0) {
      Fl::add_fd(keys_->fd(), FL_READ, ReadKeyEvents, &*keys_);
    }
  }
  return *keys_;
}

void ToolkitKeyCapture::Disarm(int slot) {
  // Without a connection no capture was ever armed.
  if (keys_) keys_->Disarm(slot);
}

void ToolkitKeyCapture::KeyEvent(unsigned keycode, bool down) {
  // Without a connection no capture is armed that the event could count for.
  if (keys_) keys_->KeyEvent(keycode, down);
}

DesktopServices::DesktopServices(std::string opener)
    : sound_(StartupSound()), opener_(std::move(opener), RunOnToolkitThread) {
  TurnOnToolkitThreads();
}

DesktopServices::~DesktopServices() = default;

}  // namespace qlm
