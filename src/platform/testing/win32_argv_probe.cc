// A stand-in for Notepad in the file opener's tests: writes how many
// arguments its command line splits into and its first argument, in UTF-8,
// to the file named by QLM_ARGV_PROBE_OUTPUT. It writes beside the file and
// then renames, so that a reader never sees half of it.
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>
// After windows.h, whose types it uses.
#include <shellapi.h>

#include <string>

namespace {

std::string Utf8(const wchar_t* text) {
  const int size =
      WideCharToMultiByte(CP_UTF8, 0, text, -1, nullptr, 0, nullptr, nullptr);
  if (size <= 1) return {};
  std::string narrow(static_cast<std::size_t>(size), '\0');
  WideCharToMultiByte(CP_UTF8, 0, text, -1, narrow.data(), size, nullptr,
                      nullptr);
  narrow.pop_back();  // the terminating zero
  return narrow;
}

}  // namespace

int main() {
  wchar_t output[MAX_PATH];
  const DWORD length =
      GetEnvironmentVariableW(L"QLM_ARGV_PROBE_OUTPUT", output, MAX_PATH);
  if (length == 0 || length >= MAX_PATH) return 2;
  int count = 0;
  wchar_t** arguments = CommandLineToArgvW(GetCommandLineW(), &count);
  if (arguments == nullptr) return 3;
  const std::string report =
      std::to_string(count) + "\n" + (count > 1 ? Utf8(arguments[1]) : "");
  LocalFree(arguments);

  const std::wstring partial = std::wstring(output) + L".part";
  const HANDLE file =
      CreateFileW(partial.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                  FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return 4;
  DWORD written = 0;
  const BOOL wrote =
      WriteFile(file, report.data(), static_cast<DWORD>(report.size()),
                &written, nullptr);
  CloseHandle(file);
  if (!wrote || written != report.size()) return 5;
  return MoveFileExW(partial.c_str(), output, MOVEFILE_REPLACE_EXISTING) ? 0
                                                                         : 6;
}
