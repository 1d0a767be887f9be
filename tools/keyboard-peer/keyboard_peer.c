/* Tells which key a Windows program receives for each key pressed on the X
 * keyboard, as Wine delivers it, so that tests can hold the launcher's
 * reading of X keys against what the game gets when it runs under Wine or
 * Proton. Built with mingw-w64 and run under Wine with $DISPLAY set.
 *
 * It shows a window titled "qlm keyboard peer", writes "ready", then one line
 * for each key-down message the window receives:
 *   key VK SCAN EXTENDED CHAR LOWER
 * all in hexadecimal: the virtual-key code and scan code of the message,
 * whether the key is an extended one (0 or 1), what MapVirtualKeyW gives for
 * the virtual-key code with MAPVK_VK_TO_CHAR (the flag of dead keys taken
 * off, as SDL2 takes it off), and that character in lower case (CharLowerW).
 * It ends when its standard input ends. */
#include <stdio.h>
#include <windows.h>

static const wchar_t kTitle[] = L"qlm keyboard peer";
static HWND window;

static LRESULT CALLBACK WindowProc(HWND hwnd, UINT message, WPARAM wparam,
                                   LPARAM lparam) {
  if (message == WM_KEYDOWN || message == WM_SYSKEYDOWN) {
    const UINT vk = (UINT)wparam;
    const UINT scan = (UINT)((lparam >> 16) & 0xFF);
    const UINT extended = (UINT)((lparam >> 24) & 1);
    const UINT character = MapVirtualKeyW(vk, MAPVK_VK_TO_CHAR) & 0x7FFF;
    const UINT lower =
        (UINT)(ULONG_PTR)CharLowerW((LPWSTR)(ULONG_PTR)character);
    printf("key %x %x %u %x %x\n", vk, scan, extended, character,
           lower & 0xFFFF);
    fflush(stdout);
    return 0;
  }
  if (message == WM_DESTROY) {
    PostQuitMessage(0);
    return 0;
  }
  return DefWindowProcW(hwnd, message, wparam, lparam);
}

/* Closes the window once standard input ends. */
static DWORD WINAPI WatchInput(void* unused) {
  char buffer[256];
  (void)unused;
  while (fgets(buffer, sizeof buffer, stdin) != NULL) {
  }
  PostMessageW(window, WM_CLOSE, 0, 0);
  return 0;
}

int main(void) {
  WNDCLASSW window_class = {0};
  window_class.lpfnWndProc = WindowProc;
  window_class.hInstance = GetModuleHandleW(NULL);
  window_class.lpszClassName = L"QlmKeyboardPeer";
  if (!RegisterClassW(&window_class)) return 1;
  window =
      CreateWindowW(window_class.lpszClassName, kTitle, WS_OVERLAPPEDWINDOW, 0,
                    0, 200, 100, NULL, NULL, window_class.hInstance, NULL);
  if (window == NULL) return 1;
  ShowWindow(window, SW_SHOW);
  SetForegroundWindow(window);
  if (CreateThread(NULL, 0, WatchInput, NULL, 0, NULL) == NULL) return 1;
  printf("ready\n");
  fflush(stdout);

  MSG message;
  while (GetMessageW(&message, NULL, 0, 0) > 0) {
    TranslateMessage(&message);
    DispatchMessageW(&message);
  }
  return 0;
}
