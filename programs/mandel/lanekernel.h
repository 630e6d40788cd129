// The escape loop over lanes of doubles, for the files that compile it for
// one instruction set each (lanes2.cpp, lanes4.cpp). Everything here has
// internal linkage and calls no inline function from elsewhere: the linker
// keeps one copy of an inline function for the whole program, and a copy
// compiled for AVX2 must never be the one the baseline code calls.
//
// The lanes are G vectors of W doubles, worked in step so that the
// processor overlaps their chains of arithmetic. Between two events (a lane
// escapes, comes back to its mark, reaches its count limit, or marks are
// due to move) the loop does nothing but the arithmetic; at an event each
// lane's own book is kept in scalar code, and a lane whose pixel has ended
// takes the row's next one.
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

template <int W>
inline bool anyof(maskv<W> m) {
#if defined(__AVX__)
    if constexpr (W == 4) return _mm256_movemask_pd(reinterpret_cast<__m256d>(m)) != 0;
#endif
#if defined(__SSE2__)
    if constexpr (W == 2) return _mm_movemask_pd(reinterpret_cast<__m128d>(m)) != 0;
#elif defined(__aarch64__)
    if constexpr (W == 2) return vmaxvq_u32(reinterpret_cast<uint32x4_t>(m)) != 0;
#elif defined(__wasm_simd128__)
    if constexpr (W == 2) return wasm_v128_any_true(reinterpret_cast<v128_t>(m));
#endif
    bool any = false;
    for (int l = 0; l < W; ++l) any = any || m[l] != 0;
    return any;
}

// Lane l's bit set where the mask holds in it.
template <int W>
inline unsigned bitsof(maskv<W> m) {
#if defined(__AVX__)
    if constexpr (W == 4) return static_cast<unsigned>(_mm256_movemask_pd(reinterpret_cast<__m256d>(m)));
#endif
#if defined(__SSE2__)
    if constexpr (W == 2) return static_cast<unsigned>(_mm_movemask_pd(reinterpret_cast<__m128d>(m)));
#elif defined(__wasm_simd128__)
    if constexpr (W == 2) return wasm_i64x2_bitmask(reinterpret_cast<v128_t>(m));
#endif
    unsigned bits = 0;
    for (int l = 0; l < W; ++l) bits |= (m[l] != 0 ? 1u : 0u) << l;
    return bits;
}

inline bool samebit(double a, double b) {
    uint64_t x, y;
    std::memcpy(&x, &a, sizeof x);
    std::memcpy(&y, &b, sizeof y);
    return x == y;
}

// The lanes of one row in memory between events. Time is the steps made
// since the row began, the same for all lanes.
template <int L>
struct lanebook {
    alignas(32) double zx[L], zy[L];  // the sequences' values
    alignas(32) double cx[L], cy[L];  // their constants
    alignas(32) double mx[L], my[L];  // their marks; not a number while a lane is not watched
    int column[L];                    // the pixel; -1: the lane is idle
    int64_t start[L];                 // the time the pixel began, with the count 1
    int64_t end[L];                   // the time it reaches the depth
    int64_t due[L];                   // the time its watching begins or its mark moves on
    int64_t span[L];                  // the steps from its last mark to the next
    bool watching[L];
};

// Steps all lanes up to n times, as long as no lane is found outside the
// bound (tested before each step, as the scalar loop does) or back at its
// mark (after each step). Gives the steps made; outside and back have the
// bits of the lanes found so on the step the loop ended with.
template <recursion T, int W, int G>
inline int steplanes(lanebook<W * G>& b, double bound2, int n, unsigned& outside, unsigned& back) {
    using real = realv<W>;
    real x[G], y[G], cx[G], cy[G], mx[G], my[G];
    const real b2 = bound2 - real{};
    for (int g = 0; g < G; ++g) {
        std::memcpy(&x[g], b.zx + g * W, sizeof(real));
        std::memcpy(&y[g], b.zy + g * W, sizeof(real));
        std::memcpy(&cx[g], b.cx + g * W, sizeof(real));
        std::memcpy(&cy[g], b.cy + g * W, sizeof(real));
        std::memcpy(&mx[g], b.mx + g * W, sizeof(real));
        std::memcpy(&my[g], b.my + g * W, sizeof(real));
    }
    outside = back = 0;
    int steps = 0;
    for (;;) {
        real x2[G], y2[G];
        maskv<W> out[G], any{};
        for (int g = 0; g < G; ++g) {
            x2[g] = x[g] * x[g];
            y2[g] = y[g] * y[g];
            out[g] = ~(x2[g] + y2[g] <= b2);
            any |= out[g];
        }
        if (anyof<W>(any)) {
            for (int g = 0; g < G; ++g) outside |= bitsof<W>(out[g]) << (g * W);
            break;
        }
        // The scalar step's expressions, term for term (x * x is the x2 above).
        for (int g = 0; g < G; ++g) {
            if constexpr (T == recursion::quadratic) {
                y[g] = 2.0 * x[g] * y[g] + cy[g];
                x[g] = x2[g] - y2[g] + cx[g];
            } else {
                y[g] = y[g] * (3.0 * x2[g] - y2[g]) + cy[g];
                x[g] = x[g] * (x2[g] - 3.0 * y2[g]) + cx[g];
            }
        }
        ++steps;
        maskv<W> at[G];
        any = maskv<W>{};
        for (int g = 0; g < G; ++g) {
            at[g] = (x[g] == mx[g]) & (y[g] == my[g]);
            any |= at[g];
        }
        if (anyof<W>(any)) {
            for (int g = 0; g < G; ++g) back |= bitsof<W>(at[g]) << (g * W);
            break;
        }
        if (steps == n) break;
    }
    for (int g = 0; g < G; ++g) {
        std::memcpy(b.zx + g * W, &x[g], sizeof(real));
        std::memcpy(b.zy + g * W, &y[g], sizeof(real));
    }
    return steps;
}

// The counts of row i as the scalar loop gives them (escapepair and
// escapealone in escape.h). Each lane watches its own sequence for a cycle
// with Brent's marks, from plainsteps on, as the scalar loop does; but a
// mark moves at the first event on or after its time, at the latest
// markevery steps after it. A mark is still a value the lane's own sequence
// had, so the watching stays exact, and the loop is spared an event for
// each mark: inside the set these events cost more than the steps.
constexpr int markevery = 64;
template <recursion T, int W, int G>
void lanerow(const picturespec& p, const mapping& m, int i, bool watch, int* counts) {
    constexpr int L = W * G;
    constexpr int64_t never = INT64_MAX;
    const double bound2 = p.it.bound * p.it.bound;
    const int depth = p.it.depth;
    const int limit = watch && plainsteps < depth ? plainsteps : depth;
    const bool julia = p.kind == picturekind::julia;
    const double y = p.area.ymax - i * m.dy;
    const int width = m.maxx;
    const double none = __builtin_nan("");

    lanebook<L> b;
    int64_t now = 0;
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
            b.zx[l] = x;
            b.zy[l] = y;
            b.cx[l] = julia ? p.c.x : x;
            b.cy[l] = julia ? p.c.y : y;
            b.mx[l] = b.my[l] = none;
            b.watching[l] = false;
            b.span[l] = 1;
            return true;
        }
        // An idle lane rests at 0 + 0i, which stays inside every bound a live lane can be inside.
        b.column[l] = -1;
        b.end[l] = b.due[l] = never;
        b.zx[l] = b.zy[l] = b.cx[l] = b.cy[l] = 0;
        b.mx[l] = b.my[l] = none;
        b.watching[l] = false;
        return false;
    };
    int live = 0;
    for (int l = 0; l < L; ++l) live += take(l);

    while (live > 0) {
        // Steps until the first lane reaches its count limit, and in any case a mark's time.
        int64_t soonest = never, marks = never;
        for (int l = 0; l < L; ++l) {
            soonest = b.end[l] < soonest ? b.end[l] : soonest;
            marks = b.due[l] < marks ? b.due[l] : marks;
        }
        int64_t n = soonest - now;
        if (marks != never && n > markevery) n = markevery > marks - now ? markevery : marks - now;
        if (n > soonest - now) n = soonest - now;
        unsigned outside, back;
        now += steplanes<T, W, G>(b, bound2, static_cast<int>(n), outside, back);
        // Only the lanes whose pixel may end are looked at, mostly a single one.
        unsigned todo = outside | back;
        for (int l = 0; l < L; ++l) todo |= (b.end[l] == now ? 1u : 0u) << l;
        for (; todo != 0; todo &= todo - 1) {
            const int l = __builtin_ctz(todo);
            const unsigned bit = 1u << l;
            int result = -1;
            if (outside & bit) {
                result = static_cast<int>(1 + (now - b.start[l]));
            } else if ((back & bit) && samebit(b.zx[l], b.mx[l]) && samebit(b.zy[l], b.my[l])) {
                // Back at a value it had: it runs through the same values for ever.
                result = depth;
            } else if (b.end[l] == now) {
                result = depth;
            }
            if (result >= 0) {
                counts[b.column[l]] = result;
                if (!take(l)) --live;
            }
        }
        // The watching begins, or the marks move on: to the current value, twice as far each time.
        for (int l = 0; l < L; ++l) {
            if (b.due[l] > now) continue;
            b.span[l] = b.watching[l] ? 2 * b.span[l] : 1;
            b.watching[l] = true;
            b.mx[l] = b.zx[l];
            b.my[l] = b.zy[l];
            b.due[l] = now + b.span[l];
        }
    }
}

}  // namespace
}  // namespace mandel
