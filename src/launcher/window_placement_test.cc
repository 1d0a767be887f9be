#include "launcher/window_placement.h"

#include <gtest/gtest.h>

#include <ostream>

namespace qlm {

void PrintTo(const WindowPlacement& placement, std::ostream* out) {
  *out << placement.dpi << " DPI at (" << placement.x << ", " << placement.y
       << ")";
}

namespace {

// The Windows frame of the launcher's window: about 8 pixels a side and a
// caption of 23 at 96 DPI, scaled with the DPI.
WindowSize Framed(int dpi) {
  auto scaled = [dpi](int pixels) { return (pixels * dpi + 48) / 96; };
  return {scaled(768) + 2 * scaled(8), scaled(480) + scaled(31) + scaled(8)};
}

TEST(PlaceWindowTest, TakesTheLargestScaleNotAboveTheSystemsThatFits) {
  struct Case {
    const char* what;
    int system_dpi;
    ScreenArea work_area;
    WindowPlacement placement;
  };
  const Case cases[] = {
      // At 96 DPI the window is centred as it always was.
      {"96 DPI, 1024x768", 96, {0, 0, 1024, 768}, {96, 120, 124}},
      {"96 DPI, work area under a top panel",
       96,
       {0, 27, 1024, 741},
       {96, 120, 138}},
      // The system's own scale where the window fits.
      {"144 DPI, 1920x1040", 144, {0, 0, 1920, 1040}, {144, 372, 130}},
      {"192 DPI, 3840x2120", 192, {0, 0, 3840, 2120}, {192, 1136, 541}},
      // 192 DPI on 1280x1024: 1546 pixels wide, too wide; 168 DPI too; 144
      // fits.
      {"192 DPI, 1280x984", 192, {0, 0, 1280, 984}, {144, 52, 102}},
      // 144 DPI on 1366x768 less the task bar: too tall; 120 fits.
      {"144 DPI, 1366x728", 144, {0, 0, 1366, 728}, {120, 193, 39}},
      // A scale between the steps falls to the step below it.
      {"150 DPI, 1280x800", 150, {0, 0, 1280, 800}, {144, 52, 10}},
      // Centred on a second monitor's work area, not the first one's.
      {"96 DPI, right-hand monitor",
       96,
       {1920, 0, 1280, 1024},
       {96, 2168, 252}},
      // A screen smaller than the window at 96 DPI: 96 still, at the work
      // area's corner.
      {"192 DPI, 640x480", 192, {0, 0, 640, 450}, {96, 0, 0}},
      {"96 DPI, 640x480 under a panel", 96, {0, 24, 640, 456}, {96, 0, 24}},
      // No system reports fewer than 96 to shrink the window to.
      {"72 DPI", 72, {0, 0, 1024, 768}, {96, 120, 124}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(PlaceWindow(c.system_dpi, c.work_area, Framed), c.placement);
  }
}

TEST(PlaceWindowTest, TriesEachStepOnce) {
  int asked = 0;
  const WindowPlacement placement =
      PlaceWindow(240, {0, 0, 100, 100}, [&](int) {
        ++asked;
        return WindowSize{1000, 1000};
      });
  EXPECT_EQ(placement.dpi, 96);
  // 240, 216, 192, 168, 144, 120, 96.
  EXPECT_EQ(asked, 7);
}

TEST(DesktopDpiTest, ReadsTheScaleTheDesktopSets) {
  struct Case {
    const char* what;
    std::optional<std::string_view> gdk, qt, xft;
    int dpi;
  };
  const Case cases[] = {
      {"nothing set", {}, {}, {}, 96},
      {"Xft.dpi", {}, {}, "144", 144},
      {"Xft.dpi with decimals", {}, {}, "120.5", 121},
      {"GDK_SCALE over Xft.dpi", "2", {}, "96", 192},
      {"QT_SCALE_FACTOR", {}, "1.5", {}, 144},
      {"GDK_SCALE before QT_SCALE_FACTOR", "1", "2", {}, 96},
      {"an invalid GDK_SCALE leaves the next", "two", "1.25", "192", 120},
      {"an empty variable", "", {}, "192", 192},
      {"a scale out of range", "10", {}, "144", 144},
      {"a zero scale", "0", "0", {}, 96},
      {"an Xft.dpi out of range", {}, {}, "1000", 96},
      {"an Xft.dpi with trailing text", {}, {}, "144dpi", 96},
      {"blanks around", " 2 ", {}, {}, 192},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(DesktopDpi(c.gdk, c.qt, c.xft), c.dpi);
  }
}

TEST(XResourceValueTest, FindsTheResourceAsXrdbWritesIt) {
  constexpr std::string_view kResources =
      "Xcursor.size:\t24\nXft.antialias:\t1\nXft.dpi:\t144\n"
      "Xft.dpiExtra:\t1\n";
  EXPECT_EQ(XResourceValue(kResources, "Xft.dpi"), "144");
  EXPECT_EQ(XResourceValue(kResources, "Xcursor.size"), "24");
  EXPECT_EQ(XResourceValue(kResources, "Xft.hinting"), std::nullopt);
  // A longer name that starts with it is another resource.
  EXPECT_EQ(XResourceValue("Xft.dpiExtra:\t1\n", "Xft.dpi"), std::nullopt);
  EXPECT_EQ(XResourceValue("  Xft.dpi :  192  \n", "Xft.dpi"), "192");
  EXPECT_EQ(XResourceValue("Xft.dpi:", "Xft.dpi"), "");
  EXPECT_EQ(XResourceValue("", "Xft.dpi"), std::nullopt);
}

}  // namespace
}  // namespace qlm
