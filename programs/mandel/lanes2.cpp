// The escape loop on two lanes of doubles: SSE2 on x86-64 (every such
// processor has it), NEON on arm64, SIMD128 in WebAssembly where the build
// asks for it. Compiled without contraction into fused multiply-adds, like
// the rest of the program, so that each count is the scalar loop's.
#include "lanekernel.h"
#include "lanes.h"

namespace mandel {

#if defined(__SSE2__)
extern const char* const twolanesname = "sse2";
#elif defined(__aarch64__)
extern const char* const twolanesname = "neon";
#elif defined(__wasm_simd128__)
extern const char* const twolanesname = "simd128";
#else
extern const char* const twolanesname = nullptr;
#endif

void twolanecounts(const picturespec& p, const mapping& m, int i, bool watch, int* counts) {
    if (p.type == recursion::cubic)
        lanerow<recursion::cubic, 2, 4>(p, m, i, watch, counts);
    else
        lanerow<recursion::quadratic, 2, 4>(p, m, i, watch, counts);
}

}  // namespace mandel
