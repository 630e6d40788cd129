// The escape loop over lanes of doubles, for the files that compile it for
// one instruction set each (lanes2.cpp, lanes4.cpp). Everything here has
// internal linkage and calls no inline function from elsewhere: the linker
// keeps one copy of an inline function for the whole program, and a copy
// compiled for AVX2 must never be the one the baseline code calls.
//
// The lanes are G vectors of W doubles, worked in step so that the
// processor overlaps their chains of arithmetic. Between two events (a lane
// escapes, comes back to its mark, reaches its count limit, or marks are
// due to move) the loop does nothing but the arithmetic; at an event the
// lanes' books are kept in vectors as well (marks moved, count limits
// found), and only a lane whose pixel has ended is looked at on its own,
// to take the row's next one.
#pragma once
#include <cstdint>
#include <cstring>

#include "escape.h"

#if defined(__SSE2__)
#include <immintrin.h>
#elif defined(__aarch64__)
#include <arm_neon.h>
#elif defined(__wasm_simd128__)
#include <wasm_simd128.h>
#endif

namespace mandel {
namespace {

template <int W>
struct lanetypes;
template <>
struct lanetypes<2> {
    typedef double real __attribute__((vector_size(16)));
};
template <>
struct lanetypes<4> {
    typedef double real __attribute__((vector_size(32)));
};

template <int W>
using realv = typename lanetypes<W>::real;
// What comparing two of them gives: all ones in a lane where it holds.
template <int W>
using maskv = decltype(realv<W>{} < realv<W>{});

// Truths about the lanes are kept as vectors of doubles, all bits set in a
// lane where they hold, and worked with the unit's own instructions where
// it has them: the compiler's general vector code turns masks of 64-bit
// lanes into scalar code on SSE2.
template <int W>
inline realv<W> astruth(maskv<W> m) {
    return reinterpret_cast<realv<W>>(m);
}
template <int W>
inline maskv<W> asbits(realv<W> v) {
    return reinterpret_cast<maskv<W>>(v);
}
#if defined(__AVX__)
inline __m256d native(realv<4> v) { return reinterpret_cast<__m256d>(v); }
inline realv<4> lanesof(__m256d v) { return reinterpret_cast<realv<4>>(v); }
#endif
#if defined(__SSE2__)
inline __m128d native(realv<2> v) { return reinterpret_cast<__m128d>(v); }
inline realv<2> lanesof(__m128d v) { return reinterpret_cast<realv<2>>(v); }
#endif

// a <= b; false where either is not a number.
template <int W>
inline realv<W> atmost(realv<W> a, realv<W> b) {
#if defined(__AVX__)
    if constexpr (W == 4) return lanesof(_mm256_cmp_pd(native(a), native(b), _CMP_LE_OQ));
#endif
#if defined(__SSE2__)
    if constexpr (W == 2) return lanesof(_mm_cmple_pd(native(a), native(b)));
#endif
    return astruth<W>(a <= b);
}

// a == b in value (0 and -0 are equal, a number that is none equals nothing).
template <int W>
inline realv<W> equal(realv<W> a, realv<W> b) {
#if defined(__AVX__)
    if constexpr (W == 4) return lanesof(_mm256_cmp_pd(native(a), native(b), _CMP_EQ_OQ));
#endif
#if defined(__SSE2__)
    if constexpr (W == 2) return lanesof(_mm_cmpeq_pd(native(a), native(b)));
#endif
    return astruth<W>(a == b);
}

// a and b bit for bit.
template <int W>
inline realv<W> identical(realv<W> a, realv<W> b) {
#if defined(__AVX2__)
    if constexpr (W == 4)
        return lanesof(_mm256_castsi256_pd(_mm256_cmpeq_epi64(_mm256_castpd_si256(native(a)), _mm256_castpd_si256(native(b)))));
#endif
#if defined(__SSE2__)
    if constexpr (W == 2) {
        // Both halves of each lane equal.
        const __m128i halves = _mm_cmpeq_epi32(_mm_castpd_si128(native(a)), _mm_castpd_si128(native(b)));
        return lanesof(_mm_castsi128_pd(_mm_and_si128(halves, _mm_shuffle_epi32(halves, _MM_SHUFFLE(2, 3, 0, 1)))));
    }
#endif
    return astruth<W>(asbits<W>(a) == asbits<W>(b));
}

template <int W>
inline realv<W> both(realv<W> a, realv<W> b) {
#if defined(__AVX__)
    if constexpr (W == 4) return lanesof(_mm256_and_pd(native(a), native(b)));
#endif
#if defined(__SSE2__)
    if constexpr (W == 2) return lanesof(_mm_and_pd(native(a), native(b)));
#endif
    return astruth<W>(asbits<W>(a) & asbits<W>(b));
}

template <int W>
inline realv<W> either(realv<W> a, realv<W> b) {
#if defined(__AVX__)
    if constexpr (W == 4) return lanesof(_mm256_or_pd(native(a), native(b)));
#endif
#if defined(__SSE2__)
    if constexpr (W == 2) return lanesof(_mm_or_pd(native(a), native(b)));
#endif
    return astruth<W>(asbits<W>(a) | asbits<W>(b));
}

// The bits of a where t holds, else those of b.
template <int W>
inline realv<W> pick(realv<W> t, realv<W> a, realv<W> b) {
#if defined(__AVX__)
    if constexpr (W == 4) return lanesof(_mm256_blendv_pd(native(b), native(a), native(t)));
#endif
#if defined(__SSE2__)
    if constexpr (W == 2) return lanesof(_mm_or_pd(_mm_and_pd(native(t), native(a)), _mm_andnot_pd(native(t), native(b))));
#endif
    return astruth<W>((asbits<W>(t) & asbits<W>(a)) | (asbits<W>(b) & ~asbits<W>(t)));
}

// The smaller of two numbers (neither of them none).
template <int W>
inline realv<W> least(realv<W> a, realv<W> b) {
#if defined(__AVX__)
    if constexpr (W == 4) return lanesof(_mm256_min_pd(native(a), native(b)));
#endif
#if defined(__SSE2__)
    if constexpr (W == 2) return lanesof(_mm_min_pd(native(a), native(b)));
#endif
    return pick<W>(astruth<W>(a < b), a, b);
}

// Lane l's bit set where t holds in it.
template <int W>
inline unsigned bitsof(realv<W> t) {
#if defined(__AVX__)
    if constexpr (W == 4) return static_cast<unsigned>(_mm256_movemask_pd(native(t)));
#endif
#if defined(__SSE2__)
    if constexpr (W == 2) return static_cast<unsigned>(_mm_movemask_pd(native(t)));
#elif defined(__aarch64__)
    if constexpr (W == 2) {
        // The lanes' low halves side by side in one general register.
        const uint64_t halves = vget_lane_u64(vreinterpret_u64_u32(vmovn_u64(reinterpret_cast<uint64x2_t>(t))), 0);
        return static_cast<unsigned>((halves & 1) | ((halves >> 31) & 2));
    }
#elif defined(__wasm_simd128__)
    if constexpr (W == 2) return wasm_i64x2_bitmask(reinterpret_cast<v128_t>(t));
#endif
    unsigned bits = 0;
    for (int l = 0; l < W; ++l) bits |= (asbits<W>(t)[l] != 0 ? 1u : 0u) << l;
    return bits;
}

template <int W>
inline realv<W> loadlanes(const double* p) {
    realv<W> v;
    std::memcpy(&v, p, sizeof v);
    return v;
}

template <int W>
inline void storelanes(double* p, realv<W> v) {
    std::memcpy(p, &v, sizeof v);
}

// The lanes of one row in memory between events. Time is the steps made
// since the row began, the same for all lanes; times are kept as doubles
// (whole numbers far below 2^53), so that the lanes' books are kept in the
// vectors as well.
template <int L>
struct lanebook {
    alignas(32) double zx[L], zy[L];  // the sequences' values
    alignas(32) double cx[L], cy[L];  // their constants
    alignas(32) double mx[L], my[L];  // their marks; not a number while a lane is not watched
    alignas(32) double end[L];        // the time its pixel reaches the depth; infinite while idle
    alignas(32) double due[L];        // the time its watching begins or its mark moves on; infinite for never
    alignas(32) double span[L];       // half the steps from its next mark to the one after
    double start[L];                  // the time the pixel began, with the count 1
    int column[L];                    // the pixel; -1: the lane is idle
};

// Steps all lanes from time now up to the first lane's count limit, and at
// least fewest steps (or to that limit) towards the first mark's time, as
// long as no lane is found outside the bound (tested before each step, as
// the scalar loop does) or back at its mark, bit for bit (after each step).
// Then moves the marks whose time has come. Gives the steps made; outside
// has the bits of the lanes found outside before the last of them, back
// those back at their mark after it, ended those at their count limit then.
template <recursion T, int W, int G>
inline int steplanes(lanebook<W * G>& b, double bound2, double now, double fewest, unsigned& outside, unsigned& back,
                     unsigned& ended) {
    using real = realv<W>;
    real x[G], y[G], cx[G], cy[G], mx[G], my[G];
    real ends = loadlanes<W>(b.end), dues = loadlanes<W>(b.due);
    for (int g = 0; g < G; ++g) {
        x[g] = loadlanes<W>(b.zx + g * W);
        y[g] = loadlanes<W>(b.zy + g * W);
        cx[g] = loadlanes<W>(b.cx + g * W);
        cy[g] = loadlanes<W>(b.cy + g * W);
        mx[g] = loadlanes<W>(b.mx + g * W);
        my[g] = loadlanes<W>(b.my + g * W);
        if (g > 0) {
            ends = least<W>(ends, loadlanes<W>(b.end + g * W));
            dues = least<W>(dues, loadlanes<W>(b.due + g * W));
        }
    }
    double soonest = ends[0], marks = dues[0];
    for (int l = 1; l < W; ++l) {
        soonest = ends[l] < soonest ? ends[l] : soonest;
        marks = dues[l] < marks ? dues[l] : marks;
    }
    double far = marks - now < fewest ? fewest : marks - now;
    far = soonest - now < far ? soonest - now : far;
    const int n = static_cast<int>(far);

    const real b2 = bound2 - real{};
    constexpr unsigned all = (1u << (W * G)) - 1;
    outside = back = ended = 0;
    int steps = 0;
    // Each step is taken by all lanes, also by one found outside before it:
    // its count is known then, and its value is no longer needed. So the
    // loop has one test for both ends, and keeps no truths across it but
    // the lanes' bits. The steps between two events have a loop of their
    // own with that test alone, kept apart from the rare cases' code.
    for (;;) {
        unsigned in, at;
        do {
#if defined(__wasm_simd128__)
            // The browser's compiler keeps whatever the loop reads in
            // registers as long as it can and spills the sequences' values
            // for them, which lengthens their chains; read from the book at
            // each step (the empty statement stands for a change of it), the
            // constants and marks are loads it leaves where they are used.
            __asm__ volatile("" : : "r"(&b) : "memory");
            for (int g = 0; g < G; ++g) {
                cx[g] = loadlanes<W>(b.cx + g * W);
                cy[g] = loadlanes<W>(b.cy + g * W);
                mx[g] = loadlanes<W>(b.mx + g * W);
            }
#endif
            in = at = 0;
            for (int g = 0; g < G; ++g) {
                const real x2 = x[g] * x[g], y2 = y[g] * y[g];
                in |= bitsof<W>(atmost<W>(x2 + y2, b2)) << (g * W);
                // The scalar step's expressions, term for term.
                if constexpr (T == recursion::quadratic) {
                    y[g] = 2.0 * x[g] * y[g] + cy[g];
                    x[g] = x2 - y2 + cx[g];
                } else {
                    y[g] = y[g] * (3.0 * x2 - y2) + cy[g];
                    x[g] = x[g] * (x2 - 3.0 * y2) + cx[g];
                }
                // Back at the mark's real part is nearly always back at the
                // mark: the imaginary part is looked at only then.
                at |= bitsof<W>(equal<W>(x[g], mx[g])) << (g * W);
            }
            ++steps;
        } while (in == all && at == 0 && steps != n);
        if (in != all || at != 0) {
            outside = in ^ all;
            // Equal in value is not yet the same bits (0 and -0).
            if (at != 0)
                for (int g = 0; g < G; ++g)
                    back |= bitsof<W>(both<W>(both<W>(equal<W>(x[g], mx[g]), identical<W>(x[g], mx[g])),
                                              both<W>(equal<W>(y[g], my[g]), identical<W>(y[g], my[g]))))
                            << (g * W);
            if (outside != 0 || back != 0) break;
        }
        if (steps == n) break;
    }
    // The watching begins, or the marks move on: to the current value, twice as far each time.
    const real t = (now + steps) - real{};
    for (int g = 0; g < G; ++g) {
        const real due = loadlanes<W>(b.due + g * W), span = loadlanes<W>(b.span + g * W);
        const real move = atmost<W>(due, t);
        const real further = pick<W>(move, span + span, span);
        storelanes<W>(b.mx + g * W, pick<W>(move, x[g], mx[g]));
        storelanes<W>(b.my + g * W, pick<W>(move, y[g], my[g]));
        storelanes<W>(b.span + g * W, further);
        storelanes<W>(b.due + g * W, pick<W>(move, t + further, due));
        ended |= bitsof<W>(atmost<W>(loadlanes<W>(b.end + g * W), t)) << (g * W);
        storelanes<W>(b.zx + g * W, x[g]);
        storelanes<W>(b.zy + g * W, y[g]);
    }
    return steps;
}

// The counts of row i as the scalar loop gives them (escapepair and
// escapealone in escape.h). Each lane watches its own sequence for a cycle
// with Brent's marks, from plainsteps on, as the scalar loop does; but a
// mark moves at the first event on or after its time, at the latest
// markevery steps after it. A mark is still a value the lane's own sequence
// had, so the watching stays exact, and the loop is spared an event for
// each mark: inside the set these events cost more than the steps. With
// markevery as long as the plain steps, the lanes that took their pixels at
// one event mostly begin watching together at the event forced that long
// after it, and inside the set mostly end together soon after: one event
// serves them all (a shorter or longer time costs a third more).
constexpr double markevery = plainsteps;
template <recursion T, int W, int G>
void lanerow(const picturespec& p, const mapping& m, int i, bool watch, int* counts) {
    constexpr int L = W * G;
    static_assert(L < 32, "a lane's bit in an unsigned");
    constexpr double never = __builtin_inf();
    const double bound2 = p.it.bound * p.it.bound;
    const int depth = p.it.depth;
    const int limit = watch && plainsteps < depth ? plainsteps : depth;
    const bool julia = p.kind == picturekind::julia;
    const double y = p.area.ymax - i * m.dy;
    const int width = m.maxx;
    const double none = __builtin_nan("");

    lanebook<L> b;
    double now = 0;
    int next = 0;
    // Gives lane l the row's next pixel that needs steps; false when the row has none left.
    auto take = [&](int l) {
        while (next < width) {
            const int j = next++;
            const double x = p.area.xmin + j * m.dx;
            if (depth <= 1) {
                counts[j] = 1;
                continue;
            }
            b.column[l] = j;
            b.start[l] = now;
            b.end[l] = now + (depth - 1);
            b.due[l] = limit < depth ? now + (limit - 1) : never;
            b.span[l] = 0.5;
            b.zx[l] = x;
            b.zy[l] = y;
            b.cx[l] = julia ? p.c.x : x;
            b.cy[l] = julia ? p.c.y : y;
            b.mx[l] = b.my[l] = none;
            return true;
        }
        // An idle lane rests at 0 + 0i, which stays inside every bound a live lane can be inside.
        b.column[l] = -1;
        b.end[l] = b.due[l] = never;
        b.span[l] = 0.5;
        b.zx[l] = b.zy[l] = b.cx[l] = b.cy[l] = 0;
        b.mx[l] = b.my[l] = none;
        return false;
    };
    int live = 0;
    for (int l = 0; l < L; ++l) live += take(l);

    while (live > 0) {
        unsigned outside, back, ended;
        now += steplanes<T, W, G>(b, bound2, now, markevery, outside, back, ended);
        // Only the lanes whose pixel has ended are looked at, mostly a single one.
        for (unsigned todo = outside | back | ended; todo != 0; todo &= todo - 1) {
            const int l = __builtin_ctz(todo);
            // Back at a value it had: it runs through the same values for ever.
            counts[b.column[l]] = (outside >> l) & 1 ? static_cast<int>(now - b.start[l]) : depth;
            if (!take(l)) --live;
        }
    }
}

}  // namespace
}  // namespace mandel
