// The settings file: whatever it holds, it is read without a crash; a file
// that is taken is written back to the same settings, and a file passed over
// is said in one line.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "platform/files/settingsfile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view bytes(reinterpret_cast<const char*>(data), size);
    mw::settingsread r = mw::parsesettings(bytes);
    if (!r.settings) {
        if (r.problem.empty() || r.problem.find('\n') != std::string::npos) std::abort();
        return 0;
    }
    mw::settingsread again = mw::parsesettings(mw::formatsettings(*r.settings));
    if (!again.settings || !(*again.settings == *r.settings)) std::abort();
    return 0;
}
