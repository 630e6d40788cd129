// inputtest: every key path of the prompted input routines, tried in a loop.
#pragma once
#include <cstdint>
#include <string>

#include "platform/host.h"

namespace inputtest {

inline const mw::programinfo info{"inputtest"};

// The values the routines edit, kept from one round to the next.
struct inputteststate {
    int16_t i = 17;
    double y = 3.7;
    std::string s = "asd";
};

int run();

}  // namespace inputtest
