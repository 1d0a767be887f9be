// The Quillmoor launcher: edits the game's settings file in one window.
#include <FL/Fl.H>

#include <csignal>

#include "app/app_title.h"
#include "app/launcher_window.h"

int main(int argc, char** argv) {
  // A save that meets the file size limit must fail with an error box and
  // leave the old file, not end the program.
  std::signal(SIGXFSZ, SIG_IGN);
  qlm::LauncherOptions options;
  options.application_title =
      qlm::ApplicationTitle(argc > 0 ? argv[0] : "quillmoor-launcher");
  qlm::LauncherWindow launcher(std::move(options));
  launcher.Start();
  return Fl::run();
}
