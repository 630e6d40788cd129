// The window host: the SDL2 window, its keyboard and its speaker. The only
// library of the suite that includes SDL; tests and build tools do without it.
#pragma once
#include "platform/host.h"

namespace mw {

// Runs the program in a window until it ends or the window is closed; returns
// its exit code (2 when no window could be opened). The settings used are the
// printer, the print directory, the key record and the seed (a recorded
// session takes the scripted runs' seed unless one is given).
int runwindow(const programinfo& info, const hostsettings& settings, const programfn& program);

// How many newly handed-over frames the window of the run in progress has
// presented, so that a benchmark can tell how often a long drawing was shown.
unsigned long windowpresents();

// The frame the window of the run in progress shows or is about to show;
// false when no window runs. For the window's tests.
bool windowframe(frame& out);
// What the window's title says; empty when no window runs. For the window's tests.
std::string windowtitle();

}  // namespace mw
