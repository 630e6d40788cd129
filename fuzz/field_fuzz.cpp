// wireworld's field files: any 1794 bytes load, are written back as they were,
// and run generations without a fault.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "wireworld.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < wireworld::fieldfilesize) return 0;
    wireworld::fieldbytes bytes;
    std::memcpy(bytes.data(), data, bytes.size());
    wireworld::wireworldstate s = wireworld::freshstate();
    wireworld::decodefield(s, bytes);
    if (wireworld::encodefield(s) != bytes) std::abort();
    int steps = data[size - 1] % 8;
    for (int i = 0; i < steps; ++i) wireworld::generation(s);
    for (int row = 1; row <= wireworld::fieldrows; ++row)
        for (int column = 1; column <= wireworld::fieldcolumns; ++column) (void)wireworld::shown(s, row, column);
    return 0;
}
