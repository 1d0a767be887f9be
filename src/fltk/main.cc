// The Quillmoor launcher: edits the game's settings file in one window.
#include <FL/Fl.H>

#include <csignal>
#include <cstdio>

#include "fltk/desktop_services.h"
#include "fltk/launcher_window.h"
#include "launcher/app_title.h"
#include "launcher/command_line.h"

int main(int argc, char** argv) {
  // A save that meets the file size limit must fail with an error (a box
  // in the window, a message from a settings command) and leave the old
  // file, not end the program.
  std::signal(SIGXFSZ, SIG_IGN);
  // The command line is read here alone: the toolkit's own options (such as
  // -display) are no options of this program, and a player's file name must
  // never be taken for one of them. The settings commands run and end here,
  // before the toolkit or a display is touched.
  qlm::StartDecision start = qlm::DecideStart(argc, argv);
  if (start.exit_status) {
    // Written whole: the file text of --dry-run may hold NUL bytes (a UTF-16
    // file).
    std::fwrite(start.err.data(), 1, start.err.size(), stderr);
    std::fwrite(start.out.data(), 1, start.out.size(), stdout);
    // Output that could not be written (a full disk, a closed pipe) is a
    // failure, not a success.
    const bool written = std::fflush(stdout) == 0 && !std::ferror(stdout);
    return written || *start.exit_status != 0 ? *start.exit_status : 1;
  }
  qlm::LauncherOptions options;
  options.application_title =
      qlm::ApplicationTitle(argc > 0 ? argv[0] : "quillmoor-launcher");
  options.settings_file = std::move(start.settings_file);
  options.command_line_help = true;
  // The services outlive the window, which uses them.
  qlm::DesktopServices services;
  qlm::LauncherWindow launcher(services, std::move(options));
  launcher.Start();
  return Fl::run();
}
