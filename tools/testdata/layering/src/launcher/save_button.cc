// The behaviour layer reaching up into a front end: what the layering check
// must refuse.
#include "fltk/launcher_window.h"
#include "launcher/launcher.h"
