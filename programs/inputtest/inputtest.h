// inputtest: every key path of the prompted input routines, tried in a loop.
#pragma once
#include "platform/host.h"

namespace inputtest {

inline const mw::programinfo info{"inputtest"};
int run();

}  // namespace inputtest
