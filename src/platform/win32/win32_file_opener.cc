#include "platform/win32/win32_file_opener.h"

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace qlm {
namespace {

constexpr std::wstring_view kNotepad = L"\\notepad.exe";

// `text` in UTF-16; no value when it is not UTF-8, as a path made up by
// replacing bytes would name another file.
std::optional<std::wstring> Wide(std::string_view text) {
  if (text.empty()) return std::wstring();
  const int size =
      MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, text.data(),
                          static_cast<int>(text.size()), nullptr, 0);
  if (size <= 0) return std::nullopt;
  std::wstring wide(static_cast<std::size_t>(size), L'\0');
  MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, text.data(),
                      static_cast<int>(text.size()), wide.data(), size);
  return wide;
}

// The folder that `get_folder` (GetSystemDirectoryW or GetWindowsDirectoryW)
// names, or an empty text.
std::wstring Folder(UINT(WINAPI* get_folder)(LPWSTR, UINT)) {
  std::wstring folder(MAX_PATH, L'\0');
  UINT length = get_folder(folder.data(), static_cast<UINT>(folder.size()));
  if (length >= folder.size()) {
    folder.resize(length);
    length = get_folder(folder.data(), static_cast<UINT>(folder.size()));
  }
  folder.resize(length < folder.size() ? length : 0);
  return folder;
}

std::wstring SystemNotepad() {
  std::wstring in_system = Folder(GetSystemDirectoryW) + std::wstring(kNotepad);
  if (GetFileAttributesW(in_system.c_str()) != INVALID_FILE_ATTRIBUTES) {
    return in_system;
  }
  return Folder(GetWindowsDirectoryW) + std::wstring(kNotepad);
}

bool Start(const std::wstring& program, const std::wstring& path) {
  std::wstring command_line =
      QuoteCommandLineArgument(program) + L" " + QuoteCommandLineArgument(path);
  STARTUPINFOW startup{};
  startup.cb = sizeof(startup);
  PROCESS_INFORMATION process{};
  // The program named in full as the application: no search, and the
  // command line only gives the arguments.
  if (!CreateProcessW(program.c_str(), command_line.data(), nullptr, nullptr,
                      FALSE, 0, nullptr, nullptr, &startup, &process)) {
    return false;
  }
  CloseHandle(process.hThread);
  CloseHandle(process.hProcess);
  return true;
}

}  // namespace

std::wstring QuoteCommandLineArgument(std::wstring_view argument) {
  std::wstring quoted = L"\"";
  std::size_t backslashes = 0;
  for (const wchar_t character : argument) {
    if (character == L'\\') {
      ++backslashes;
      continue;
    }
    // Backslashes are literal except before a quote, where each pair
    // stands for one and an odd one out escapes the quote.
    const std::size_t count =
        character == L'"' ? 2 * backslashes + 1 : backslashes;
    quoted.append(count, L'\\');
    quoted += character;
    backslashes = 0;
  }
  // The closing quote must not be escaped by the argument's own backslashes.
  quoted.append(2 * backslashes, L'\\');
  quoted += L'"';
  return quoted;
}

NotepadFileOpening::NotepadFileOpening(std::wstring program)
    : program_(std::move(program)) {}

void NotepadFileOpening::Open(const std::string& path, Done done) {
  const std::optional<std::wstring> wide_path = Wide(path);
  if (!wide_path) {
    done(false);
    return;
  }
  done(Start(program_.empty() ? SystemNotepad() : program_, *wide_path));
}

}  // namespace qlm
