// For the tests of the dialog routines: runs a piece of a program in-process
// on a fresh headless host and keeps what the user saw and heard.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "headless/headless.h"

namespace mw {

struct outcome {
    int code;
    std::string transcript;
    std::vector<tone> tones;
};

inline outcome run(const std::string& keys, const std::function<void()>& body) {
    headlesshost h(keys);
    int code = runprogram(h, [&] {
        body();
        return 0;
    });
    return {code, h.transcript, h.tones};
}

}  // namespace mw
