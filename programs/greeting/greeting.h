// greeting: writes one word and waits for Enter, the smallest program of the
// suite, to show that a program starts and ends cleanly in text mode.
#pragma once
#include "platform/host.h"

namespace greeting {

inline const mw::programinfo info{"greeting"};
int run();

}  // namespace greeting
