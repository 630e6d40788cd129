// The readable fractal files: any text is read or refused with a reason, and
// what is read survives its ".LIN" record unchanged.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "lincodec.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    lsystem::linrecord lin;
    std::string error;
    if (!lsystem::parsefractaltext(std::string_view(reinterpret_cast<const char*>(data), size), lin, error)) {
        if (error.empty()) std::abort();
        return 0;
    }
    lsystem::linbytes bytes = lsystem::encoderecord(lin);
    lsystem::linrecord back;
    if (!lsystem::decoderecord(bytes.data(), bytes.size(), back) || !(back == lin)) std::abort();
    return 0;
}
