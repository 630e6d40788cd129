// The key-script parser: any bytes give keys, never a crash; a script that is
// only plain printable ASCII (no braces) gives one key per byte, in order.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "headless/headless.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view script(reinterpret_cast<const char*>(data), size);
    std::vector<mw::scriptkey> keys = mw::parsekeys(script);
    bool plain = true;
    for (char c : script) plain = plain && c >= 32 && c < 127 && c != '{';
    if (plain) {
        if (keys.size() != size) std::abort();
        for (size_t i = 0; i < size; ++i)
            if (keys[i].code != data[i] || keys[i].idle != 0) std::abort();
    }
    for (const mw::scriptkey& k : keys)
        if (k.idle < 0) std::abort();
    return 0;
}
