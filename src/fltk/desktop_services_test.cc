// The desktop's file opener as the desktop's services hook it to the
// toolkit, on an X server: whether the file was opened comes back once, on
// the toolkit's thread, when the opener ends.
#include "fltk/desktop_services.h"

// GoogleTest before the toolkit's and X11's headers, whose macros (None,
// Bool) would break it.
// clang-format off
#include <gtest/gtest.h>
// clang-format on

#include <FL/Fl.H>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <thread>

#include "fltk/window_test_support.h"

namespace qlm {
namespace {

namespace fs = std::filesystem;
using DesktopFileOpeningTest = LauncherFixture;

// The file opening of the desktop's services, with `opener` as the opener.
DesktopFileOpening Opening(const std::string& opener) {
  TurnOnToolkitThreads();
  return DesktopFileOpening(opener, RunOnToolkitThread);
}

// Long enough for any opener of these tests to end on a loaded machine; a
// guard against hanging, not a measurement.
constexpr double kPatienceSeconds = 30;

// Whether the opener could not start or opened the file, the answer comes
// through the toolkit's loop; which outcome each opener gives is the
// opening's own (platform/posix/desktop_file_opening_test.cc).
TEST_F(DesktopFileOpeningTest,
       TellsOnceOnTheToolkitsThreadWhetherTheFileOpened) {
  const fs::path opens = root_ / "opens";
  std::ofstream(opens) << "#!/bin/sh\nexit 0\n";
  fs::permissions(opens, fs::perms::owner_all);
  struct Case {
    const char* what;
    std::string opener;
    bool opened;
  };
  const Case cases[] = {
      {"opener not installed", (root_ / "no-such-opener").string(), false},
      {"opened", opens.string(), true},
  };
  const std::string path = (root_ / "QLM.ini").string();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    int answers = 0;
    bool opened = !c.opened;
    bool on_gui_thread = false;
    const std::thread::id gui_thread = std::this_thread::get_id();
    Opening(c.opener).Open(path, [&](bool answer) {
      ++answers;
      opened = answer;
      on_gui_thread = std::this_thread::get_id() == gui_thread;
    });
    ASSERT_TRUE(PumpUntil([&] { return answers > 0; }, kPatienceSeconds));
    PumpFor(0.2);  // time for a second answer, which must not come
    EXPECT_EQ(answers, 1);
    EXPECT_EQ(opened, c.opened);
    EXPECT_TRUE(on_gui_thread);
  }
}

// xdg-open may wait for the editor it started: the window goes on meanwhile,
// and a failure is told when the opener ends.
TEST_F(DesktopFileOpeningTest, AFailureIsToldWhenTheOpenerEndsNotBefore) {
  const fs::path gate = root_ / "gate";
  ASSERT_EQ(::mkfifo(gate.c_str(), 0600), 0);
  const fs::path opener = root_ / "waits";
  std::ofstream(opener) << "#!/bin/sh\nread line < '" << gate.string()
                        << "'\nexit 4\n";
  fs::permissions(opener, fs::perms::owner_all);

  std::optional<bool> opened;
  Opening(opener.string()).Open("/x/QLM.ini", [&](bool answer) {
    opened = answer;
  });
  // Events go on being processed while the opener waits at its gate.
  Fl::wait(0);
  EXPECT_FALSE(opened.has_value());

  std::ofstream(gate) << "go\n";
  ASSERT_TRUE(PumpUntil([&] { return opened.has_value(); }, kPatienceSeconds));
  EXPECT_FALSE(*opened);
}

}  // namespace
}  // namespace qlm
