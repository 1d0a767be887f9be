// The Quillmoor launcher on Windows: edits the game's settings file in one
// window. The one option, --settings-file FILE (or --settings-file=FILE),
// names the file to edit; anything else on the command line is ignored, as
// a program started from the desktop gets no options.
#include <windows.h>

#include <exception>
#include <string>
#include <utility>

#include "launcher/app_title.h"
#include "launcher/launcher.h"
#include "platform/win32_controller.h"
#include "platform/win32_file_opener.h"
#include "platform/win32_keyboard_state.h"
#include "platform/win32_sound.h"
#include "platform/win32_wide_text.h"
#include "resources/embedded_resources.h"
#include "settings/settings_location.h"
#include "win32/command_line.h"
#include "win32/win32_launcher_window.h"

namespace {

std::string ProgramPath() {
  std::wstring path(MAX_PATH, L'\0');
  for (;;) {
    const DWORD length = GetModuleFileNameW(nullptr, path.data(),
                                            static_cast<DWORD>(path.size()));
    if (length == 0) return "quillmoor-launcher.exe";
    if (length < path.size()) {
      path.resize(length);
      return qlm::Narrow(path);
    }
    path.resize(path.size() * 2);
  }
}

}  // namespace

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) {
  qlm::LauncherOptions options;
  options.application_title = qlm::ApplicationTitle(ProgramPath());
  const std::string settings_file = qlm::Narrow(
      qlm::SettingsFileOption(qlm::SplitCommandLine(GetCommandLineW())));
  if (!settings_file.empty()) {
    try {
      options.settings_file = qlm::CheckSettingsFile(settings_file);
    } catch (const std::exception& error) {
      MessageBoxW(nullptr, qlm::Widen(qlm::WithFullStop(error.what())).c_str(),
                  qlm::Widen(options.application_title).c_str(),
                  MB_OK | MB_ICONERROR);
      return 1;
    }
  }

  qlm::Win32KeyboardState keyboard;
  qlm::XInputController controller;
  qlm::Win32StartupSound sound(qlm::StartupSound());
  qlm::NotepadFileOpening opener;
  qlm::Win32LauncherWindow window({keyboard, controller, sound, opener},
                                  std::move(options));
  if (window.window() == nullptr) return 1;
  window.Start();
  return window.Run();
}
