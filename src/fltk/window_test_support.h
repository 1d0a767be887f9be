// Support for tests of the real launcher window: a launcher on its own
// settings folders, event pumping, and closing the message boxes it opens.
#ifndef QLM_FLTK_WINDOW_TEST_SUPPORT_H_
#define QLM_FLTK_WINDOW_TEST_SUPPORT_H_

// GoogleTest first: the toolkit's headers bring X11 macros such as None.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "fltk/desktop_services.h"
#include "fltk/drop_down_list.h"
#include "fltk/launcher_window.h"

class Fl_Widget;
class Fl_Window;

namespace qlm {

// The label of `widget`, or the empty text.
std::string Text(const Fl_Widget* widget);

// Processes events until `done` holds or `seconds` have passed; false then.
bool PumpUntil(const std::function<bool()>& done, double seconds = 5);

// Processes events for `seconds`.
void PumpFor(double seconds);

// A message box the launcher showed: its caption, text and whether it
// carries the error sign, seen at the moment it was closed.
struct SeenBox {
  std::string caption;
  std::string text;
  bool error_icon = false;
  bool main_window_shown = false;
};

// Closes the next message box that appears (any window other than `main`),
// pressing its OK button, and records what it showed.
class BoxCloser {
 public:
  explicit BoxCloser(Fl_Window* main);
  ~BoxCloser();
  const std::optional<SeenBox>& seen() const { return seen_; }

 private:
  static void Poll(void* data);

  Fl_Window* main_;
  std::optional<SeenBox> seen_;
};

// A launcher whose settings folders lie in a fresh temporary folder.
class LauncherFixture : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  std::filesystem::path StorageFile() const;
  std::filesystem::path LocalFile() const;

  // Starts the launcher with a settings file present and waits until its
  // window shows.
  void StartLauncher(CaptureDelays delays = {0.3, 0.3},
                     std::string opener = "xdg-open");

  // Starts the launcher without a settings file; returns the warning it
  // showed, which it closed.
  SeenBox StartLauncherWithoutFile();

  // Clicks `button` and closes the message box it opens.
  SeenBox ClickAndCloseBox(Fl_Widget* button);

  // Builds the desktop's services and the window on them, as the program
  // does, in place of any launcher made before.
  void MakeLauncher(LauncherOptions options, std::string opener = "xdg-open");

  std::filesystem::path root_, program_data_, local_app_data_;
  std::unique_ptr<DesktopServices> services_;  // outlive the window
  std::unique_ptr<LauncherWindow> launcher_;
};

}  // namespace qlm

#endif  // QLM_FLTK_WINDOW_TEST_SUPPORT_H_
