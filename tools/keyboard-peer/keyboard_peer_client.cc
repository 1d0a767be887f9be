#include "keyboard-peer/keyboard_peer_client.h"

#include <X11/Xlib.h>

#include <chrono>
#include <cstdio>
#include <exception>
#include <string>
#include <string_view>
#include <thread>
#include <utility>

namespace qlm::peer {
namespace {

// Paths in the build folder, given by CMake.
constexpr const char* kRunner = QLM_PEER_RUNNER;
constexpr const char* kProgram = QLM_PEER_EXE;
constexpr const char* kWindowTitle = "qlm keyboard peer";

// Long enough for a Wine that makes its prefix or starts its services first;
// short enough that a hung program fails the test well before CTest's own
// limit.
constexpr int kStartTimeoutMs = 120'000;
// A key message follows its key press at once; a key Wine sends none for is
// told apart by this wait.
constexpr int kKeyTimeoutMs = 5'000;

constexpr const char* kLabel = "keyboard peer";

// Runs the runner script's `command` ("start", "stop") on `display_name`.
void RunRunner(const char* command, const std::string& display_name) {
  RunWineScript(kLabel, kRunner, command,
                EnvironmentWith("DISPLAY", display_name));
}

Window FindWindow(Display* display, Window window, std::string_view title) {
  char* name = nullptr;
  if (XFetchName(display, window, &name) && name != nullptr) {
    const bool found = title == name;
    XFree(name);
    if (found) return window;
  }
  Window root, parent;
  Window* children = nullptr;
  unsigned int count = 0;
  if (!XQueryTree(display, window, &root, &parent, &children, &count)) {
    return 0;
  }
  Window found = 0;
  for (unsigned int i = 0; i < count && found == 0; ++i) {
    found = FindWindow(display, children[i], title);
  }
  if (children != nullptr) XFree(children);
  return found;
}

// Gives the program's window the keyboard focus, once it shows. There is no
// window manager on the test's server to do it.
bool FocusPeerWindow(const std::string& display_name) {
  Display* display = XOpenDisplay(display_name.c_str());
  if (display == nullptr) return false;
  bool focused = false;
  const auto end = std::chrono::steady_clock::now() +
                   std::chrono::milliseconds(kStartTimeoutMs);
  while (!focused && std::chrono::steady_clock::now() < end) {
    XWindowAttributes attributes;
    const Window window =
        FindWindow(display, DefaultRootWindow(display), kWindowTitle);
    if (window != 0 && XGetWindowAttributes(display, window, &attributes) &&
        attributes.map_state == IsViewable) {
      XSetInputFocus(display, window, RevertToParent, CurrentTime);
      XSync(display, False);
      focused = true;
    } else {
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
  }
  XCloseDisplay(display);
  return focused;
}

}  // namespace

WineKeyboardSession::WineKeyboardSession(std::string display_name)
    : display_name_(std::move(display_name)) {
  RunRunner("start", display_name_);
}

WineKeyboardSession::~WineKeyboardSession() {
  try {
    RunRunner("stop", display_name_);
  } catch (const std::exception& error) {
    std::fprintf(stderr, "%s\n", error.what());
  }
}

KeyboardPeer::KeyboardPeer(const WineKeyboardSession& session)
    : process_(kLabel, kRunner, kProgram,
               EnvironmentWith("DISPLAY", session.display_name())) {
  if (process_.ReadLine(kStartTimeoutMs) != "ready") {
    process_.Fail("the program did not start");
  }
  if (!FocusPeerWindow(session.display_name())) {
    process_.Fail("the program's window did not show");
  }
}

// process_ closes the program's input, which ends it.
KeyboardPeer::~KeyboardPeer() = default;

std::optional<KeyMessage> KeyboardPeer::NextKey() {
  const std::optional<std::string> line = process_.ReadLine(kKeyTimeoutMs);
  if (!line) return std::nullopt;
  KeyMessage message;
  unsigned extended = 0;
  unsigned character = 0;
  unsigned lower = 0;
  if (std::sscanf(line->c_str(), "key %x %x %u %x %x", &message.vk,
                  &message.scan, &extended, &character, &lower) != 5) {
    process_.Fail("unexpected answer: " + *line);
  }
  message.extended = extended != 0;
  message.character = character;
  message.lower = lower;
  return message;
}

}  // namespace qlm::peer
