// The escape loop on four lanes of doubles with AVX2, on x86-64 only. The
// build compiles this one file for AVX2 (without FMA and without
// contraction); the program calls it only where the processor has AVX2.
#include "lanekernel.h"
#include "lanes.h"

namespace mandel {

#if defined(__AVX2__)
extern const char* const fourlanesname = "avx2";

void fourlanecounts(const picturespec& p, const mapping& m, int i, bool watch, int* counts) {
    if (p.type == recursion::cubic)
        lanerow<recursion::cubic, 4, 4>(p, m, i, watch, counts);
    else
        lanerow<recursion::quadratic, 4, 4>(p, m, i, watch, counts);
}
#else
extern const char* const fourlanesname = nullptr;

void fourlanecounts(const picturespec&, const mapping&, int, bool, int*) {}
#endif

}  // namespace mandel
