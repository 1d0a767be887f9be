// The desktop's properties read from a real X server of the test's own, set
// there as a desktop sets them.
#include "platform/x11/x11_desktop_properties.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/testing/private_x_server.h"

// Xlib last: its macros (None, Bool) clash with names in GoogleTest.
#include <X11/Xatom.h>
#include <X11/Xlib.h>

namespace qlm {
namespace {

class X11DesktopPropertiesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    server_ = std::make_unique<PrivateXServer>("640x480x24");
    display_ = server_->Connect();
    ASSERT_NE(display_, nullptr);
  }
  void TearDown() override {
    if (display_ != nullptr) XCloseDisplay(display_);
    server_.reset();
  }

  // What xrdb does: the resources as the root window's RESOURCE_MANAGER.
  void SetResources(const std::string& text) {
    XChangeProperty(display_, DefaultRootWindow(display_), XA_RESOURCE_MANAGER,
                    XA_STRING, 8, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(text.data()),
                    static_cast<int>(text.size()));
    XSync(display_, False);
  }

  std::unique_ptr<PrivateXServer> server_;
  Display* display_ = nullptr;
};

TEST_F(X11DesktopPropertiesTest, ReadsTheResourceTheDesktopSetNow) {
  XDeleteProperty(display_, DefaultRootWindow(display_), XA_RESOURCE_MANAGER);
  XSync(display_, False);
  EXPECT_EQ(DisplayResource(display_, "Xft.dpi"), std::nullopt);

  SetResources("Xft.antialias:\t1\nXft.dpi:\t144\n");
  EXPECT_EQ(DisplayResource(display_, "Xft.dpi"), "144");
  EXPECT_EQ(DisplayResource(display_, "Xft.hinting"), std::nullopt);
  // Changed while the connection is open: the new value counts.
  SetResources("Xft.dpi:\t192\n");
  EXPECT_EQ(DisplayResource(display_, "Xft.dpi"), "192");
}

TEST_F(X11DesktopPropertiesTest, TellsWhetherAWindowManagerAnnouncedItself) {
  EXPECT_FALSE(WindowManagerRuns(display_));
  // A window manager names a window of its own on the root window.
  const Window check = XCreateSimpleWindow(
      display_, DefaultRootWindow(display_), 0, 0, 1, 1, 0, 0, 0);
  const Atom atom = XInternAtom(display_, "_NET_SUPPORTING_WM_CHECK", False);
  XChangeProperty(display_, DefaultRootWindow(display_), atom, XA_WINDOW, 32,
                  PropModeReplace,
                  reinterpret_cast<const unsigned char*>(&check), 1);
  XSync(display_, False);
  EXPECT_TRUE(WindowManagerRuns(display_));
}

}  // namespace
}  // namespace qlm
