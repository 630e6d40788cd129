// The window host: the SDL2 window, its keyboard and its speaker. The only
// library of the suite that includes SDL; tests and build tools do without it.
#pragma once
#include "host.h"

namespace mw {

// Runs the program in a window until it ends or the window is closed; returns
// its exit code (2 when no window could be opened).
int runwindow(const programinfo& info, const hostsettings& settings, const programfn& program);

// How many newly published frames the window host has presented so far, so
// that a benchmark can tell how often a long drawing was shown.
unsigned long windowpresents();

}  // namespace mw
