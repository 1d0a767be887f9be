/* The install test's eyes and hand inside Wine: waits for a shown top-level
 * window of a given class and title, then either prints the full path of the
 * program that owns it (find), or asks the window to close and waits until
 * it has gone and its program has ended (close). A program still ending
 * holds its files and its working folder, which an uninstaller started next
 * could not remove.
 *
 *   window-probe.exe find|close CLASS TITLE SECONDS
 *
 * The class tells the program's main window from its message boxes, which
 * may carry the same title. Exit status: 0 done; 1 no such window within
 * SECONDS; 2 usage; 3 the window or its program still there SECONDS after
 * WM_CLOSE. Built by tools/test-windows-package.sh with
 * x86_64-w64-mingw32-gcc. */
#include <stdio.h>
#include <stdlib.h>
#include <wchar.h>
#include <windows.h>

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

/* Which program owns the window: the caller checks it is the one it
 * started, not some other window that happens to share the title. */
static void print_owner(HANDLE process) {
  wchar_t path[MAX_PATH];
  DWORD size = MAX_PATH;
  if (process != NULL && QueryFullProcessImageNameW(process, 0, path, &size)) {
    print_utf8(path);
  }
  fputc('\n', stdout);
  fflush(stdout);
}

/* Closed as a user would close it, so that the program ends its own way. */
static int close_and_wait(HWND window, HANDLE process, DWORD limit_ms) {
  PostMessageW(window, WM_CLOSE, 0, 0);
  const DWORD closing = now_ms();
  while (IsWindow(window)) {
    if (now_ms() - closing >= limit_ms) {
      fputs("window-probe: the window did not close after WM_CLOSE\n", stderr);
      return 3;
    }
    Sleep(100);
  }
  if (process == NULL) return 0;
  const DWORD spent = now_ms() - closing;
  if (WaitForSingleObject(process, spent < limit_ms ? limit_ms - spent : 0) !=
      WAIT_OBJECT_0) {
    fputs("window-probe: the window closed but its program did not end\n",
          stderr);
    return 3;
  }
  return 0;
}

int wmain(int argc, wchar_t **argv) {
  const int find = argc == 5 && wcscmp(argv[1], L"find") == 0;
  if (argc != 5 || (!find && wcscmp(argv[1], L"close") != 0)) {
    fputs("usage: window-probe.exe find|close CLASS TITLE SECONDS\n", stderr);
    return 2;
  }
  const wchar_t *window_class = argv[2];
  const wchar_t *title = argv[3];
  const DWORD limit_ms = (DWORD)wcstoul(argv[4], NULL, 10) * 1000u;

  HWND window = NULL;
  const DWORD start = now_ms();
  /* The program may take a moment to start under Wine; a tenth of a second
   * between looks costs nothing next to that. */
  while ((window = FindWindowW(window_class, title)) == NULL ||
         !IsWindowVisible(window)) {
    if (now_ms() - start >= limit_ms) {
      fputs("window-probe: no such window appeared\n", stderr);
      return 1;
    }
    Sleep(100);
  }

  DWORD pid = 0;
  GetWindowThreadProcessId(window, &pid);
  HANDLE process =
      OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION | SYNCHRONIZE, FALSE, pid);
  const int status = find ? (print_owner(process), 0)
                          : close_and_wait(window, process, limit_ms);
  if (process != NULL) CloseHandle(process);
  return status;
}
