// Watches the X display for other programs' top-level windows: when one is
// mapped and when the server has drawn into it, to the microsecond of the
// watcher's clock, and clicks into them with XTest.
//
// Painting is seen through the DAMAGE extension on the root window, which
// reports every drawing into any window below it. The watcher subscribes
// before the measured program starts, so that no map or drawing can come
// before the subscription; a window's first damage after its MapNotify is
// the moment its content was put on screen. (The toolkit's double-buffered
// windows have no background of their own, so the server draws nothing
// into them at map time.) Under Wine, each Windows top-level window is an X
// window of its own, a direct child of the root when no window manager runs,
// and without a background either; Wine puts its content on screen in many
// small pieces over some milliseconds, the first of which counts.
#ifndef QLM_BENCH_WINDOW_WATCHER_H_
#define QLM_BENCH_WINDOW_WATCHER_H_

#include <X11/Xlib.h>
#include <X11/extensions/Xdamage.h>

#include <chrono>
#include <functional>
#include <optional>
#include <string>

namespace qlm::bench {

using Clock = std::chrono::steady_clock;

struct Rect {
  int x = 0, y = 0, width = 0, height = 0;  // on the root window
  bool Intersects(const Rect& other) const;
};

struct ShownWindow {
  Window window = 0;
  Rect rect;
  Clock::time_point mapped;
  Clock::time_point painted;
};

class WindowWatcher {
 public:
  // Opens the display named by $DISPLAY; throws std::runtime_error when it
  // cannot, or when the server lacks DAMAGE or XTEST.
  WindowWatcher();
  ~WindowWatcher();
  WindowWatcher(const WindowWatcher&) = delete;
  WindowWatcher& operator=(const WindowWatcher&) = delete;

  // Reads and forgets every event so far, so that what comes next belongs
  // to the next program.
  void Forget();

  // Waits for the first window titled `title` to be mapped and then drawn
  // into; nullopt when that does not happen before `deadline`.
  std::optional<ShownWindow> WaitUntilShown(const std::string& title,
                                            Clock::time_point deadline);

  // Waits for drawing into `area` that happens at or after `not_before`;
  // the moment it was seen, or nullopt at `deadline`.
  std::optional<Clock::time_point> WaitForDrawing(const Rect& area,
                                                  Clock::time_point not_before,
                                                  Clock::time_point deadline);

  // Waits for `window` to be destroyed; false at `deadline`.
  bool WaitUntilDestroyed(Window window, Clock::time_point deadline);

  // Keeps reading events until `deadline`, answering nothing.
  void Idle(Clock::time_point deadline);

  // Clicks the first mouse button at `x`, `y` on the root window.
  void Click(int x, int y);

  // The process that `window` says it belongs to (_NET_WM_PID), or 0 when
  // it does not say.
  long ProcessOf(Window window);

  // The root size (the screen the windows are centred on).
  int screen_width() const;
  int screen_height() const;

 private:
  // Hands each event, with the moment it was read, to `handle` until it
  // returns true (then true) or `deadline` passes (then false).
  bool Pump(
      Clock::time_point deadline,
      const std::function<bool(const XEvent&, Clock::time_point)>& handle);
  std::string TitleOf(Window window);
  Rect RectOf(Window window);

  Display* display_ = nullptr;
  Window root_ = 0;
  Damage damage_ = 0;
  int damage_event_base_ = 0;
};

}  // namespace qlm::bench

#endif  // QLM_BENCH_WINDOW_WATCHER_H_
