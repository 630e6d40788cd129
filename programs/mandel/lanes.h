// The escape loop on the processor's vector unit: several pixels of a row at
// once, each lane taking the row's next pixel as soon as its own has ended,
// with the same operations in the same order as the scalar loop, so that
// every count is the scalar one. Which unit a run uses is chosen when it
// starts, from what the processor has and the run's MW_SIMD setting.
//
// Sections: the units; the rows on them.
#pragma once
#include <cstdint>
#include <optional>
#include <string>

namespace mandel {

struct picturespec;
struct mapping;

// --- the units ---

// scalar: the plain loop, one pixel pair after another; two and four lanes
// of doubles: SSE2 and AVX2 on x86-64, NEON (two) on arm64, SIMD128 (two)
// in WebAssembly.
enum class vectorunit : uint8_t { scalar, twolanes, fourlanes };

// Whether this build and this processor can run the unit.
bool available(vectorunit u);
// The widest unit available.
vectorunit widestunit();
// The unit's name as MW_SIMD gives it ("avx2", "sse2", "neon", "simd128",
// "scalar").
const char* unitname(vectorunit u);
// The unit MW_SIMD asks for, when this machine has it; with no setting (or
// "auto") the widest. A name that is not known here or a unit the processor
// lacks is said in complaint, and the widest is taken.
vectorunit unitof(const std::optional<std::string>& setting, std::string& complaint);

// --- the rows on them ---

// Whether the unit computes pictures of this recursion (the exponential
// ones stay on the scalar loop: their library functions have no vector
// form that gives the same bits).
bool onlanes(vectorunit u, const picturespec& p);

// The escape counts of row i, columns 0 to maxx - 1, into counts, on the
// unit; with watch, deep sequences are watched for cycles as the scalar loop
// watches them. Only where onlanes holds.
void lanecounts(vectorunit u, const picturespec& p, const mapping& m, int i, bool watch, int* counts);

// Each compiled for its own instruction set (lanes2.cpp, lanes4.cpp); the
// names are null where the build has no such unit.
extern const char* const twolanesname;
extern const char* const fourlanesname;
void twolanecounts(const picturespec& p, const mapping& m, int i, bool watch, int* counts);
void fourlanecounts(const picturespec& p, const mapping& m, int i, bool watch, int* counts);

}  // namespace mandel
