/* Presses and releases one key in a window through the XTest extension, as a
 * player's keyboard would. tools/run-launcher.sh closes the launcher's
 * warning box with it on a virtual X server. It is a separate program
 * because Debian's X utilities send no key events, and it is built on the
 * fly by that script, from libraries the build needs anyway.
 *
 *   press-key <window id> [<keysym name>]      (default: Return)
 */
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <stdio.h>
#include <stdlib.h>

int main(int argc, char** argv) {
  if (argc < 2 || argc > 3) {
    fprintf(stderr, "usage: press-key <window id> [<keysym name>]\n");
    return 2;
  }
  char* end = NULL;
  const Window window = strtoul(argv[1], &end, 0);
  if (*argv[1] == '\0' || *end != '\0' || window == 0) {
    fprintf(stderr, "press-key: '%s' is no window id\n", argv[1]);
    return 2;
  }
  const char* name = argc == 3 ? argv[2] : "Return";
  Display* display = XOpenDisplay(NULL);
  if (display == NULL) {
    fprintf(stderr, "press-key: cannot open the display\n");
    return 1;
  }
  int event_base, error_base, major, minor;
  if (!XTestQueryExtension(display, &event_base, &error_base, &major, &minor)) {
    fprintf(stderr, "press-key: the X server lacks the XTest extension\n");
    return 1;
  }
  const KeySym keysym = XStringToKeysym(name);
  const KeyCode code =
      keysym == NoSymbol ? 0 : XKeysymToKeycode(display, keysym);
  if (code == 0) {
    fprintf(stderr, "press-key: no key on this keyboard gives '%s'\n", name);
    return 1;
  }
  /* A key goes to the window with the focus, and without a window manager
   * nothing gives it to a newly mapped one. */
  XSetInputFocus(display, window, RevertToPointerRoot, CurrentTime);
  XTestFakeKeyEvent(display, code, True, CurrentTime);
  XTestFakeKeyEvent(display, code, False, CurrentTime);
  XSync(display, False);
  XCloseDisplay(display);
  return 0;
}
