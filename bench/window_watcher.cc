/*
 * Times what other programs' windows do by reading X events: the constructor subscribes to the
 * root's child windows and to drawing on the root, and Pump is the one place that takes events off
 * the connection. Each wait passes Pump a test and ends when it answers true or the deadline
 * passes. An event read by one wait is gone for the next, so calls have to follow the order of
 * what they watch for, with Forget between two programs.
 */
#include "bench/window_watcher.h"

#include <X11/Xatom.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <poll.h>

#include <stdexcept>

namespace qlm::bench {
namespace {

// A window may be gone by the time its title or size is asked for; that is
// no reason to end the benchmark, as Xlib's default handler would.
int IgnoreError(Display*, XErrorEvent*) { return 0; }

}  // namespace

// The edges are half-open: a rectangle from 0 to 10 and one starting at 10 touch but do not
// intersect.
bool Rect::Intersects(const Rect& other) const {
  return x < other.x + other.width && other.x < x + width &&
         y < other.y + other.height && other.y < y + height;
}

WindowWatcher::WindowWatcher() {
  display_ = XOpenDisplay(nullptr);
  if (display_ == nullptr) throw std::runtime_error("cannot open the display");
  XSetErrorHandler(IgnoreError);
  root_ = DefaultRootWindow(display_);
  int error_base, major, minor;
  // The server assigns extension event numbers at run time, so the base is kept to recognise
  // damage events later.
  if (!XDamageQueryExtension(display_, &damage_event_base_, &error_base) ||
      !XDamageQueryVersion(display_, &major, &minor)) {
    throw std::runtime_error("the X server has no DAMAGE extension");
  }
  int event_base;
  if (!XTestQueryExtension(display_, &event_base, &error_base, &major,
                           &minor)) {
    throw std::runtime_error("the X server has no XTEST extension");
  }
  // Creation, mapping, moves and destruction of top-level windows.
  XSelectInput(display_, root_, SubstructureNotifyMask);
  // Raw rectangles: one event per drawing, none merged or held back.
  damage_ = XDamageCreate(display_, root_, XDamageReportRawRectangles);
  // The round trip makes sure the server has handled both subscriptions before the constructor
  // returns and a program can be started.
  XSync(display_, False);
}

WindowWatcher::~WindowWatcher() {
  if (damage_ != 0) XDamageDestroy(display_, damage_);
  XCloseDisplay(display_);
}

int WindowWatcher::screen_width() const {
  return DisplayWidth(display_, DefaultScreen(display_));
}

int WindowWatcher::screen_height() const {
  return DisplayHeight(display_, DefaultScreen(display_));
}

// The deadline is checked only once the queue is empty, so events already received are handed over
// even when it has passed. The time given is that of reading, not of the server.
bool WindowWatcher::Pump(
    Clock::time_point deadline,
    const std::function<bool(const XEvent&, Clock::time_point)>& handle) {
  for (;;) {
    while (XPending(display_) > 0) {
      XEvent event;
      XNextEvent(display_, &event);
      if (handle(event, Clock::now())) return true;
    }
    const auto now = Clock::now();
    if (now >= deadline) return false;
    // Rounded up: with 0.4 ms left, a wait of 0 would spin until the deadline.
    const auto wait =
        std::chrono::ceil<std::chrono::milliseconds>(deadline - now).count();
    pollfd connection{ConnectionNumber(display_), POLLIN, 0};
    poll(&connection, 1, static_cast<int>(wait));
  }
}

void WindowWatcher::Forget() {
  // Brings in the events the server has already sent, which Pump then drains without waiting, its
  // deadline being now.
  XSync(display_, False);
  Pump(Clock::now(), [](const XEvent&, Clock::time_point) { return false; });
}

void WindowWatcher::Idle(Clock::time_point deadline) {
  Pump(deadline, [](const XEvent&, Clock::time_point) { return false; });
}

std::string WindowWatcher::TitleOf(Window window) {
  char* name = nullptr;
  std::string title;
  if (XFetchName(display_, window, &name) && name != nullptr) {
    title = name;
    XFree(name);
  }
  return title;
}

long WindowWatcher::ProcessOf(Window window) {
  const Atom property = XInternAtom(display_, "_NET_WM_PID", False);
  Atom type = None;
  int format = 0;
  unsigned long count = 0, remaining = 0;
  unsigned char* data = nullptr;
  long pid = 0;
  if (XGetWindowProperty(display_, window, property, 0, 1, False, XA_CARDINAL,
                         &type, &format, &count, &remaining,
                         &data) == Success &&
      data != nullptr) {
    // The property is set by the window's own program, so its type, format and count are checked
    // before it is read.
    if (type == XA_CARDINAL && format == 32 && count == 1) {
      pid = *reinterpret_cast<const long*>(data);  // format 32: a long each
    }
    XFree(data);
  }
  return pid;
}

Rect WindowWatcher::RectOf(Window window) {
  XWindowAttributes attributes;
  if (!XGetWindowAttributes(display_, window, &attributes)) return {};
  int x = 0, y = 0;
  Window child;
  // The attributes give a position relative to the parent, so the window's own corner is
  // translated to the root instead.
  XTranslateCoordinates(display_, window, root_, 0, 0, &x, &y, &child);
  return {x, y, attributes.width, attributes.height};
}

// One Pump covers two stages: until `shown` is set only a matching MapNotify counts, afterwards
// only damage that touches the rectangle taken at mapping. A window mapped but not drawn into by
// the deadline gives nullopt.
std::optional<ShownWindow> WindowWatcher::WaitUntilShown(
    const std::string& title, Clock::time_point deadline) {
  std::optional<ShownWindow> shown;
  const bool painted =
      Pump(deadline, [&](const XEvent& event, Clock::time_point when) {
        if (!shown) {
          if (event.type == MapNotify && event.xmap.event == root_ &&
              TitleOf(event.xmap.window) == title) {
            shown = ShownWindow{.window = event.xmap.window,
                                .rect = RectOf(event.xmap.window),
                                .mapped = when,
                                .painted = {}};
          }
          return false;
        }
        if (event.type != damage_event_base_ + XDamageNotify) return false;
        const auto& damage = reinterpret_cast<const XDamageNotifyEvent&>(event);
        const Rect area{damage.area.x, damage.area.y, damage.area.width,
                        damage.area.height};
        if (!area.Intersects(shown->rect)) return false;
        shown->painted = when;
        return true;
      });
  if (!painted) return std::nullopt;
  return shown;
}

std::optional<Clock::time_point> WindowWatcher::WaitForDrawing(
    const Rect& area, Clock::time_point not_before,
    Clock::time_point deadline) {
  std::optional<Clock::time_point> seen;
  Pump(deadline, [&](const XEvent& event, Clock::time_point when) {
    if (event.type != damage_event_base_ + XDamageNotify || when < not_before) {
      return false;
    }
    const auto& damage = reinterpret_cast<const XDamageNotifyEvent&>(event);
    const Rect drawn{damage.area.x, damage.area.y, damage.area.width,
                     damage.area.height};
    if (!drawn.Intersects(area)) return false;
    seen = when;
    return true;
  });
  return seen;
}

bool WindowWatcher::WaitUntilDestroyed(Window window,
                                       Clock::time_point deadline) {
  const bool destroyed = Pump(deadline, [window](const XEvent& event,
                                                 Clock::time_point) {
    return event.type == DestroyNotify && event.xdestroywindow.window == window;
  });
  // Whatever the destruction drew on the root comes before the next run.
  Forget();
  return destroyed;
}

// XTest's last argument is a delay, and CurrentTime is 0, so the three events go out without a
// pause. Nothing here waits for a reply, so the flush is what sends them.
void WindowWatcher::Click(int x, int y) {
  XTestFakeMotionEvent(display_, DefaultScreen(display_), x, y, CurrentTime);
  XTestFakeButtonEvent(display_, Button1, True, CurrentTime);
  XTestFakeButtonEvent(display_, Button1, False, CurrentTime);
  XFlush(display_);
}

}  // namespace qlm::bench
