/* The install test's eyes inside Wine: waits for a top-level window of a
 * given title, prints the full path of the program that owns it, then asks
 * the window to close and waits until it has gone.
 *
 *   window-probe.exe TITLE SECONDS
 *
 * Exit status: 0 found and closed; 1 no such window within SECONDS; 2 usage;
 * 3 found, but still there SECONDS after WM_CLOSE. Built by
 * tools/test-windows-package.sh with x86_64-w64-mingw32-gcc. */
#include <windows.h>

#include <stdio.h>
#include <stdlib.h>

/* Console output goes through the C runtime in UTF-8, so that a path
 * outside ASCII reaches the shell as it is. */
static void print_utf8(const wchar_t *text) {
  char buffer[4 * MAX_PATH];
  if (WideCharToMultiByte(CP_UTF8, 0, text, -1, buffer, sizeof buffer, NULL,
                          NULL) > 0) {
    fputs(buffer, stdout);
  }
}

static DWORD now_ms(void) { return GetTickCount(); }

int wmain(int argc, wchar_t **argv) {
  if (argc != 3) {
    fputs("usage: window-probe.exe TITLE SECONDS\n", stderr);
    return 2;
  }
  const wchar_t *title = argv[1];
  const DWORD limit_ms = (DWORD)wcstoul(argv[2], NULL, 10) * 1000u;

  HWND window = NULL;
  const DWORD start = now_ms();
  /* The program may take a moment to start under Wine; a tenth of a second
   * between looks costs nothing next to that. */
  while ((window = FindWindowW(NULL, title)) == NULL) {
    if (now_ms() - start >= limit_ms) {
      fputs("window-probe: no window of that title appeared\n", stderr);
      return 1;
    }
    Sleep(100);
  }

  /* Which program owns the window: the caller checks it is the one it
   * started, not some other window that happens to share the title. */
  DWORD pid = 0;
  GetWindowThreadProcessId(window, &pid);
  HANDLE process = OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, pid);
  if (process != NULL) {
    wchar_t path[MAX_PATH];
    DWORD size = MAX_PATH;
    if (QueryFullProcessImageNameW(process, 0, path, &size)) {
      print_utf8(path);
    }
    CloseHandle(process);
  }
  fputc('\n', stdout);
  fflush(stdout);

  /* Closed as a user would close it, so that the program ends its own way. */
  PostMessageW(window, WM_CLOSE, 0, 0);
  const DWORD closing = now_ms();
  while (IsWindow(window)) {
    if (now_ms() - closing >= limit_ms) {
      fputs("window-probe: the window did not close after WM_CLOSE\n", stderr);
      return 3;
    }
    Sleep(100);
  }
  return 0;
}
