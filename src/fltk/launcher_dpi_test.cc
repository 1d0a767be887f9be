// The window at the desktop's scale, on an X server of the test's own: the
// scale comes from the Xft.dpi resource, which the test sets on the root
// window as xrdb does, and doing that on the session's display would
// rescale every other program (and the other window tests) on it.
#include "fltk/launcher_window.h"

// GoogleTest before the toolkit's and X11's headers, whose macros (None,
// Bool) would break it.
// clang-format off
#include <gtest/gtest.h>
// clang-format on

#include <FL/Fl.H>
#include <FL/Fl_Box.H>
#include <FL/Fl_Button.H>
#include <FL/Fl_Check_Button.H>
#include <FL/Fl_Double_Window.H>
#include <FL/fl_draw.H>
#include <FL/x.H>
#include <X11/Xatom.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <utility>

#include "fltk/window_test_support.h"
#include "launcher/window_layout.h"
#include "platform/testing/private_x_server.h"
#include "settings/portable_test_support.h"

namespace qlm {
namespace {

using settings_test::WriteWholeFile;

// The screen: large enough for the window at 192 DPI, not at 288.
constexpr int kScreenWidth = 1920;
constexpr int kScreenHeight = 1200;

class PrivateDisplay : public testing::Environment {
 public:
  void SetUp() override {
    server_ = std::make_unique<PrivateXServer>("1920x1200x24");
    ::setenv("DISPLAY", server_->display_name().c_str(), 1);
    // Only the X resource speaks for the desktop here.
    ::unsetenv("GDK_SCALE");
    ::unsetenv("QT_SCALE_FACTOR");
  }
  void TearDown() override { server_.reset(); }

 private:
  std::unique_ptr<PrivateXServer> server_;
};
const testing::Environment* const kPrivateDisplay =
    testing::AddGlobalTestEnvironment(new PrivateDisplay);

// Sets the display's resources to `text`, as `xrdb -load` would.
void SetResources(const std::string& text) {
  XChangeProperty(fl_display, RootWindow(fl_display, fl_screen),
                  XA_RESOURCE_MANAGER, XA_STRING, 8, PropModeReplace,
                  reinterpret_cast<const unsigned char*>(text.data()),
                  static_cast<int>(text.size()));
  XSync(fl_display, False);
}

int Scaled(int pixels, int dpi) { return (pixels * dpi + 48) / 96; }

struct DpiCase {
  const char* name;
  const char* resources;
  int layout_dpi;
};

class LauncherDpiTest : public LauncherFixture,
                        public testing::WithParamInterface<DpiCase> {
 protected:
  void TearDown() override {
    LauncherFixture::TearDown();
    SetResources("");
  }
};

TEST_P(LauncherDpiTest, ScalesTheWholeWindowToFitTheScreen) {
  WriteWholeFile(StorageFile(),
                 "[Keyboard]\r\nLeft = 97\r\nSelect = 97\r\n[Joystick]\r\n");
  SetResources(GetParam().resources);
  StartLauncher();
  const LauncherWindow& w = *launcher_;
  const int dpi = GetParam().layout_dpi;
  EXPECT_EQ(w.layout_dpi(), dpi);
  const Fl_Window* window = w.window();
  EXPECT_EQ(window->w(), Scaled(kClientWidth, dpi));
  EXPECT_EQ(window->h(), Scaled(kClientHeight, dpi));
  // Centred on the screen, which is all work area without a panel.
  EXPECT_EQ(window->x(), (kScreenWidth - window->w()) / 2);
  EXPECT_EQ(window->y(), (kScreenHeight - window->h()) / 2);

  // The layout: every far edge scaled, so that the rows keep their gaps.
  struct Expected {
    const char* what;
    const Fl_Widget* widget;
    Box box;
  };
  const Expected placed[] = {
      {"save", w.save_button(), {296, 440, 177, 25}},
      {"video list", w.video_mode_list(), {8, 32, 185, 21}},
      {"pause", w.pause_box(), {392, 32, 169, 21}},
      {"Left's keyboard button", w.slot(0).keyboard_button, {8, 88, 137, 25}},
      {"Pause's controller button",
       w.slot(10).controller_button,
       {624, 408, 137, 25}},
  };
  for (const Expected& e : placed) {
    SCOPED_TRACE(e.what);
    EXPECT_EQ(e.widget->x(), Scaled(e.box.x, dpi));
    EXPECT_EQ(e.widget->y(), Scaled(e.box.y, dpi));
    EXPECT_EQ(e.widget->x() + e.widget->w(), Scaled(e.box.x + e.box.w, dpi));
    EXPECT_EQ(e.widget->y() + e.widget->h(), Scaled(e.box.y + e.box.h, dpi));
  }
  // The fonts.
  EXPECT_EQ(w.slot(0).key_name->labelsize(), Scaled(kLabelFontPixels, dpi));
  EXPECT_EQ(w.video_mode_list()->textsize(), Scaled(kWindowFontPixels, dpi));
  EXPECT_LE(w.save_button()->labelsize(), Scaled(kWindowFontPixels, dpi));
  EXPECT_GE(w.save_button()->labelsize(), Scaled(kWindowFontPixels, dpi) - 1);
  // The picture fills the client area: the corners are no longer the
  // window's grey.
  PumpUntil([&] { return window->damage() == 0; }, 1);
  Fl_Window* shown = const_cast<Fl_Window*>(window);
  shown->make_current();
  for (const auto& [x, y] : {std::pair{1, 1},
                             {window->w() - 2, window->h() - 2},
                             {window->w() - 2, 1}}) {
    SCOPED_TRACE(testing::Message() << "pixel " << x << "," << y);
    uchar rgb[3] = {};
    fl_read_image(rgb, x, y, 1, 1);
    const int grey = 0xC0;  // the toolkit's background
    EXPECT_FALSE(rgb[0] == grey && rgb[1] == grey && rgb[2] == grey);
    // Dark, like the picture's night sky and hills.
    EXPECT_LT(rgb[0] + rgb[1] + rgb[2], 3 * 0x80);
  }
}

TEST_P(LauncherDpiTest, BoxesTakeTheWindowsScale) {
  WriteWholeFile(StorageFile(), "[Video]\r\n");
  SetResources(GetParam().resources);
  StartLauncher();
  const int dpi = GetParam().layout_dpi;
  launcher_->about_button()->do_callback();
  Fl_Window* box = nullptr;
  ASSERT_TRUE(PumpUntil([&] {
    for (Fl_Window* w = Fl::first_window(); w; w = Fl::next_window(w)) {
      if (w != launcher_->window() && w->shown()) box = w;
    }
    return box != nullptr;
  }));
  const Fl_Widget* ok = nullptr;
  for (int i = 0; i < box->children(); ++i) {
    const Fl_Widget* child = box->child(i);
    if (child->label() != nullptr && std::string(child->label()) == "OK") {
      ok = child;
    }
  }
  ASSERT_NE(ok, nullptr);
  EXPECT_EQ(ok->h(), Scaled(25, dpi));
  EXPECT_EQ(ok->labelsize(), Scaled(12, dpi));
  box->hide();
  Fl::delete_widget(box);
  PumpFor(0.05);
}

INSTANTIATE_TEST_SUITE_P(
    Dpis, LauncherDpiTest,
    testing::Values(DpiCase{"NoResource", "", 96},
                    DpiCase{"At96", "Xft.dpi:\t96\n", 96},
                    DpiCase{"At144", "Xcursor.size:\t24\nXft.dpi:\t144\n", 144},
                    DpiCase{"At192", "Xft.dpi:\t192\n", 192},
                    // 2304 pixels wide at 288, 2112 at 264: too wide; 240
                    // fits the 1920 by 1200 exactly.
                    DpiCase{"At288TooLargeFor1920x1200", "Xft.dpi:\t288\n",
                            240}),
    [](const testing::TestParamInfo<DpiCase>& info) {
      return std::string(info.param.name);
    });

}  // namespace
}  // namespace qlm
