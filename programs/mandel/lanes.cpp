// Which vector unit computes the escape loop, and the call into it.
#include "lanes.h"

#include "escape.h"

namespace mandel {

namespace {
bool processorhas(vectorunit u) {
    // The other units need no question at run time: whatever the build was compiled for already
    // includes them.
    if (u != vectorunit::fourlanes) return true;
#if defined(__x86_64__) || defined(__i386__)
    return __builtin_cpu_supports("avx2");
#else
    return false;
#endif
}
}  // namespace

bool available(vectorunit u) {
    switch (u) {
        case vectorunit::twolanes: return twolanesname != nullptr;
        // Both must hold: without the name fourlanecounts has an empty body and would leave counts
        // unwritten, and without the processor's AVX2 its instructions would fault.
        case vectorunit::fourlanes: return fourlanesname != nullptr && processorhas(u);
        default: return true;
    }
}

vectorunit widestunit() {
    for (vectorunit u : {vectorunit::fourlanes, vectorunit::twolanes})
        if (available(u)) return u;
    return vectorunit::scalar;
}

const char* unitname(vectorunit u) {
    switch (u) {
        // The fallback names keep a unit that is not in the build recognisable to unitof, which
        // then reports it as lacking, not as unknown.
        case vectorunit::twolanes: return twolanesname ? twolanesname : "sse2";
        case vectorunit::fourlanes: return fourlanesname ? fourlanesname : "avx2";
        default: return "scalar";
    }
}

// On success complaint is left as it was, so the caller passes it in empty.
vectorunit unitof(const std::optional<std::string>& setting, std::string& complaint) {
    const vectorunit widest = widestunit();
    if (!setting || *setting == "auto") return widest;
    // Unavailable units are compared too: "avx2" on an x86-64 processor without it matches in the
    // third round, sets complaint and gives twolanes, while "sse2" on arm64, where that unit is
    // called "neon", matches nothing and gets the list below.
    for (vectorunit u : {vectorunit::scalar, vectorunit::twolanes, vectorunit::fourlanes}) {
        if (*setting != unitname(u)) continue;
        if (available(u)) return u;
        complaint = "MW_SIMD=" + *setting + ": dieser Prozessor hat kein " + *setting + "; die Bilder werden mit " +
                    unitname(widest) + " gerechnet.";
        return widest;
    }
    std::string names = "scalar";
    for (vectorunit u : {vectorunit::twolanes, vectorunit::fourlanes})
        if (available(u)) names += std::string(", ") + unitname(u);
    complaint = "MW_SIMD=" + *setting + " ist keins von auto, " + names + "; die Bilder werden mit " +
                unitname(widest) + " gerechnet.";
    return widest;
}

bool onlanes(vectorunit u, const picturespec& p) {
    return u != vectorunit::scalar && available(u) &&
           (p.type == recursion::quadratic || p.type == recursion::cubic);
}

void lanecounts(vectorunit u, const picturespec& p, const mapping& m, int i, bool watch, int* counts) {
    // Every unit but fourlanes lands on two lanes, even scalar, hence the need for onlanes first.
    if (u == vectorunit::fourlanes)
        fourlanecounts(p, m, i, watch, counts);
    else
        twolanecounts(p, m, i, watch, counts);
}

}  // namespace mandel
