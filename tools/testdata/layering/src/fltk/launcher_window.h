// A front end may include the behaviour layer below it.
#include "launcher/launcher.h"
