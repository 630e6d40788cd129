// The ".LIN" record: any 5185 bytes decode, and what they decode to is encoded
// and decoded again to the very same parameter set, byte for byte the second time.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "lincodec.h"
#include "lsystem.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    lsystem::linrecord lin;
    if (!lsystem::decoderecord(data, size, lin)) {
        if (size >= lsystem::linrecordsize) std::abort();
        return 0;
    }
    lsystem::linbytes once = lsystem::encoderecord(lin);
    lsystem::linrecord again;
    if (!lsystem::decoderecord(once.data(), once.size(), again) || !(again == lin)) std::abort();
    if (lsystem::encoderecord(again) != once) std::abort();
    // The loader's check of the blocks ends on any set.
    (void)lsystem::blockscontainthemselves(lin.block);
    return 0;
}
