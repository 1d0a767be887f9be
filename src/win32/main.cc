// The Quillmoor launcher on Windows: edits the game's settings file in one
// window, or, given a settings command or an option that answers (show,
// set, bind, reset, --help...), without one. Its command line is that of
// the Linux program, split from the raw command line as the system splits
// it. The program is a windowed one, so the answers of the commands go to
// the handles it was given (a pipe or a file) or else to the console of the
// program that started it; started from no console at all, it shows them in
// a box.
#include <windows.h>

#include <algorithm>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "launcher/app_title.h"
#include "launcher/command_line.h"
#include "launcher/launcher.h"
#include "platform/win32/win32_controller.h"
#include "platform/win32/win32_file_opener.h"
#include "platform/win32/win32_keyboard_state.h"
#include "platform/win32/win32_sound.h"
#include "platform/win32/win32_wide_text.h"
#include "resources/embedded_resources.h"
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

bool Usable(HANDLE handle) {
  return handle != nullptr && handle != INVALID_HANDLE_VALUE;
}

// The handle standard output or standard error (`which`) writes to: the
// one the program was given, else the console of the program that started
// it, attached once; nothing when there is neither.
HANDLE OutputHandle(DWORD which) {
  const HANDLE given = GetStdHandle(which);
  if (Usable(given)) return given;
  static const HANDLE console = [] {
    if (!AttachConsole(ATTACH_PARENT_PROCESS)) return INVALID_HANDLE_VALUE;
    return CreateFileW(L"CONOUT$", GENERIC_READ | GENERIC_WRITE,
                       FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                       OPEN_EXISTING, 0, nullptr);
  }();
  return console;
}

// Writes `text` (UTF-8) whole: as characters to a console, as bytes to
// anything else, so that a pipe or a file gets exactly the text (the file
// text of --dry-run included).
bool WriteAll(HANDLE handle, std::string_view text) {
  DWORD mode = 0;
  if (GetConsoleMode(handle, &mode)) {
    const std::wstring wide = qlm::Widen(text);
    std::size_t at = 0;
    while (at < wide.size()) {
      DWORD written = 0;
      const DWORD size =
          static_cast<DWORD>(std::min<std::size_t>(wide.size() - at, 8192));
      if (!WriteConsoleW(handle, wide.data() + at, size, &written, nullptr) ||
          written == 0) {
        return false;
      }
      at += written;
    }
    return true;
  }
  std::size_t at = 0;
  while (at < text.size()) {
    DWORD written = 0;
    const DWORD size =
        static_cast<DWORD>(std::min<std::size_t>(text.size() - at, 1 << 20));
    if (!WriteFile(handle, text.data() + at, size, &written, nullptr) ||
        written == 0) {
      return false;
    }
    at += written;
  }
  return true;
}

// Ends a run that needs no window: its texts where the player can read
// them, and its exit status (1 when the output could not be written, as
// on Linux).
int Answer(const qlm::StartDecision& start, const std::string& title) {
  const int status = *start.exit_status;
  const HANDLE err =
      start.err.empty() ? nullptr : OutputHandle(STD_ERROR_HANDLE);
  const HANDLE out =
      start.out.empty() ? nullptr : OutputHandle(STD_OUTPUT_HANDLE);
  if ((!start.err.empty() && !Usable(err)) ||
      (!start.out.empty() && !Usable(out))) {
    // Started from the desktop or a shortcut: nowhere to write. An error
    // reads as the window's error boxes do, without the program's name.
    std::string text = start.out;
    if (!start.err.empty()) {
      std::string_view error = start.err;
      const std::string prefix = std::string(qlm::kProgramName) + ": ";
      if (error.starts_with(prefix)) error.remove_prefix(prefix.size());
      while (error.ends_with('\n')) error.remove_suffix(1);
      text = qlm::WithFullStop(error);
    }
    MessageBoxW(nullptr, qlm::Widen(text).c_str(), qlm::Widen(title).c_str(),
                MB_OK | (status == 0 ? MB_ICONINFORMATION : MB_ICONERROR));
    return status;
  }
  if (!start.err.empty()) WriteAll(err, start.err);
  const bool written = start.out.empty() || WriteAll(out, start.out);
  return written || status != 0 ? status : 1;
}

}  // namespace

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) {
  qlm::LauncherOptions options;
  options.application_title = qlm::ApplicationTitle(ProgramPath());
  const std::vector<std::wstring> wide =
      qlm::SplitCommandLine(GetCommandLineW());
  std::vector<std::string> arguments;
  for (std::size_t i = 1; i < wide.size(); ++i) {
    arguments.push_back(qlm::Narrow(wide[i]));
  }
  const std::vector<std::string_view> views(arguments.begin(), arguments.end());
  qlm::StartDecision start = qlm::DecideStart(views);
  if (start.exit_status) return Answer(start, options.application_title);
  options.settings_file = std::move(start.settings_file);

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
