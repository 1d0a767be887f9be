// What the player is told after "Open INI in notepad", on an X server: a
// plain box naming the file when nothing opened it, nothing when it opened.
#include "app/file_open_report.h"

// GoogleTest before the toolkit's and X11's headers, whose macros (None,
// Bool) would break it.
// clang-format off
#include <gtest/gtest.h>
// clang-format on

#include <FL/Fl.H>
#include <FL/Fl_Window.H>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "app/window_test_support.h"

namespace qlm {
namespace {

namespace fs = std::filesystem;
using FileOpenReportTest = LauncherFixture;

constexpr char kCaption[] = "Quillmoor launcher";
// Long enough for any opener of these tests to end on a loaded machine; a
// guard against hanging, not a measurement.
constexpr double kPatienceSeconds = 30;

TEST(NothingOpenedTextTest, NamesTheFileAndTheWayOut) {
  EXPECT_EQ(NothingOpenedText("/home/a b/.wine/QLM.ini"),
            "No program could open the settings file:\n"
            "/home/a b/.wine/QLM.ini\n\n"
            "Open it with a text editor of your choice.");
}

TEST_F(FileOpenReportTest, OneBoxWhenNothingOpenedTheFileNoneWhenItOpened) {
  auto make_opener = [&](const std::string& name, const std::string& body) {
    const fs::path script = root_ / name;
    std::ofstream(script) << "#!/bin/sh\n" << body;
    fs::permissions(script, fs::perms::owner_all);
    return script.string();
  };
  struct Case {
    const char* what;
    std::string opener;
    bool box;
  };
  const Case cases[] = {
      {"opener not installed", (root_ / "no-such-opener").string(), true},
      {"opener not in PATH", "qlm-no-such-opener-anywhere", true},
      {"no program for the file's type", make_opener("fails", "exit 1\n"),
       true},
      {"opened", make_opener("opens", "exit 0\n"), false},
  };
  const std::string path = (root_ / "it's a \"folder\"" / "QLM.ini").string();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    BoxCloser closer(nullptr);
    bool settled = false;
    bool on_gui_thread = false;
    const std::thread::id gui_thread = std::this_thread::get_id();
    OpenAndReport(c.opener, path, kCaption, [&] {
      settled = true;
      on_gui_thread = std::this_thread::get_id() == gui_thread;
      // Whatever box the outcome brought is open by now.
      EXPECT_EQ(Fl::first_window() != nullptr, c.box);
    });
    ASSERT_TRUE(PumpUntil([&] { return settled; }, kPatienceSeconds));
    EXPECT_TRUE(on_gui_thread);
    if (!c.box) continue;
    ASSERT_TRUE(PumpUntil([&] { return closer.seen().has_value(); }));
    EXPECT_EQ(closer.seen()->caption, kCaption);
    EXPECT_EQ(closer.seen()->text, NothingOpenedText(path));
    EXPECT_FALSE(closer.seen()->error_icon);
  }
}

// xdg-open may wait for the editor it started: the window goes on meanwhile,
// and a failure is told when the opener ends.
TEST_F(FileOpenReportTest, AFailureIsToldWhenTheOpenerEndsNotBefore) {
  const fs::path gate = root_ / "gate";
  ASSERT_EQ(::mkfifo(gate.c_str(), 0600), 0);
  const fs::path opener = root_ / "waits";
  std::ofstream(opener) << "#!/bin/sh\nread line < '" << gate.string()
                        << "'\nexit 4\n";
  fs::permissions(opener, fs::perms::owner_all);

  bool settled = false;
  OpenAndReport(opener.string(), "/x/QLM.ini", kCaption,
                [&] { settled = true; });
  // Events go on being processed while the opener waits at its gate.
  Fl::wait(0);
  EXPECT_FALSE(settled);
  EXPECT_EQ(Fl::first_window(), nullptr);

  BoxCloser closer(nullptr);
  std::ofstream(gate) << "go\n";
  ASSERT_TRUE(PumpUntil([&] { return settled && closer.seen().has_value(); },
                        kPatienceSeconds));
  EXPECT_EQ(closer.seen()->text, NothingOpenedText("/x/QLM.ini"));
}

}  // namespace
}  // namespace qlm
