// Escape-time pictures: the four recursions z(n+1) := f(z(n)) + c, the
// mapping between pixels and the complex plane, the escape loop, its colours
// and the scan over the screen. Plain functions over small records; the scan
// hands each pixel to a sink, so it runs without a screen as well as with
// PutPixel. Kept inline so that the inner loop is compiled once per formula.
//
// Sections: records and the recursions; the escape loop; cycles, and
// sequences in pairs; colours and the mapping; the scan.
#pragma once
#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <functional>
#include <vector>

#include "lanes.h"

namespace mandel {

// --- records and the recursions ---

// The four recursions z(n+1) := f(z(n)) + c.
enum class recursion : uint8_t {
    quadratic,  // z^2 + c
    cubic,      // z^3 + c
    expcubic,   // e^z * z^3 + c
    januar,     // w * cosh(z) + c, w = -0.832 - 0.65i
};

// Which set a picture shows: every pixel its own c with z0 = 0, or every
// pixel a start value for the fixed Julia point c.
enum class picturekind : uint8_t { mandelbrot, julia };

struct cpoint {
    double x = 0, y = 0;  // real and imaginary part
};

struct region {
    double xmin = 0, xmax = 0, ymin = 0, ymax = 0;
};

// The parameters each picture kind keeps for itself.
struct iteration {
    int16_t depth = 20;
    double bound = 4;  // escape radius
    int16_t startcolour = 2;
};

// Derived from a region and the screen size before each use.
struct mapping {
    double dx = 0, dy = 0;  // plane units per pixel
    int origincolumn = 0, originrow = 0;
    int maxx = 639, maxy = 479;
};

// What one picture needs: the formula, the kind, the colouring and the region.
struct picturespec {
    recursion type = recursion::quadratic;
    picturekind kind = picturekind::mandelbrot;
    bool blackwhite = false;
    region area;
    cpoint c;  // the Julia point, used for Julia pictures
    iteration it;
};

// The recursions. The januar recursion is w*cosh(z) + c with
// w = -0.832 - 0.65i in its imaginary part; its real part takes -0.65 with
// cosh x * cos y and 0.832 with sinh x * sin y, and that defines its pictures.
template <recursion T>
inline cpoint stepof(cpoint z, cpoint c) {
    const double x = z.x, y = z.y;
    if constexpr (T == recursion::quadratic) {
        return {x * x - y * y + c.x, 2 * x * y + c.y};
    } else if constexpr (T == recursion::cubic) {
        return {x * (x * x - 3 * (y * y)) + c.x, y * (3 * (x * x) - y * y) + c.y};
    } else if constexpr (T == recursion::expcubic) {
        // e^z * z^3 with z^3 = A + iB and e^z = e^x (cos y + i sin y).
        const double a = x * (x * x - 3 * (y * y)), b = y * (3 * (x * x) - y * y), e = std::exp(x);
        const double cy = std::cos(y), sy = std::sin(y);
        return {e * (a * cy - b * sy) + c.x, e * (b * cy + a * sy) + c.y};
    } else {
        const double p = std::cos(y) * 13 / 40, q = std::sin(y) * 52 / 125, e = std::exp(x);
        return {(q - p) * e - (p + q) / e + c.x, (q - p) / e - (p + q) * e + c.y};
    }
}

// z := f(z) + c for the recursion type.
inline cpoint complexstep(recursion type, cpoint c, cpoint z) {
    switch (type) {
        case recursion::cubic: return stepof<recursion::cubic>(z, c);
        case recursion::expcubic: return stepof<recursion::expcubic>(z, c);
        case recursion::januar: return stepof<recursion::januar>(z, c);
        default: return stepof<recursion::quadratic>(z, c);
    }
}

// --- the escape loop ---

// The count k at which the sequence from z leaves the bound, or depth when
// it stays inside for depth - 1 steps; the loop goes on from count k with z.
// Values that overflow or stop being finite (an infinite or undefined
// modulus) count as escaped at that count, so no parameters can make a
// picture stall or turn a runaway point black.
template <recursion T>
inline int escapefrom(cpoint z, cpoint c, double bound2, int depth, int k = 1) {
    while (k < depth) {
        if (!(z.x * z.x + z.y * z.y <= bound2)) break;
        z = stepof<T>(z, c);
        ++k;
    }
    return k;
}

template <recursion T>
inline int escapeof(cpoint z, cpoint c, double bound2, int depth) {
    return escapefrom<T>(z, c, bound2, depth);
}

// --- cycles, and sequences in pairs ---

// Counts below this are worked without watching for cycles, so that points
// that escape soon, and every picture of a small depth, pay nothing for it.
constexpr int plainsteps = 64;

inline bool samebits(cpoint a, cpoint b) {
    return std::bit_cast<uint64_t>(a.x) == std::bit_cast<uint64_t>(b.x) &&
           std::bit_cast<uint64_t>(a.y) == std::bit_cast<uint64_t>(b.y);
}

// The count as escapefrom gives it, watching for the sequence to come back
// to a value it had before, bit for bit: from there it runs through the same
// values for ever, each of them already found inside the bound, so it can
// never escape and the count is depth at once. Brent's method: the mark
// moves to the current value after 1, 2, 4, ... steps, so that a cycle is
// found within about twice its start and length.
template <recursion T>
inline int escapewatching(cpoint z, cpoint c, double bound2, int depth, int k) {
    cpoint mark = z;
    int64_t span = 1, since = 0;
    while (k < depth) {
        if (!(z.x * z.x + z.y * z.y <= bound2)) break;
        z = stepof<T>(z, c);
        ++k;
        if (samebits(z, mark)) return depth;
        if (++since == span) {
            mark = z;
            span *= 2;
            since = 0;
        }
    }
    return k;
}

// One sequence from count k: plain steps up to limit, then watched for
// cycles when watch is set and the depth goes further.
template <recursion T>
inline int escapealone(cpoint z, cpoint c, double bound2, int depth, int limit, bool watch, int k) {
    while (k < limit) {
        if (!(z.x * z.x + z.y * z.y <= bound2)) return k;
        z = stepof<T>(z, c);
        ++k;
    }
    return watch ? escapewatching<T>(z, c, bound2, depth, k) : k;
}

// The counts of two sequences, worked in step while both stay inside, so
// that the processor can overlap the two chains of arithmetic; whichever is
// left then goes on alone. With watch, the sequences are watched for cycles
// from plainsteps on. Each count is the one escapeof gives.
template <recursion T>
inline void escapepair(cpoint z0, cpoint c0, cpoint z1, cpoint c1, double bound2, int depth, int& k0, int& k1,
                       bool watch = false) {
    const int limit = watch ? std::min(depth, plainsteps) : depth;
    int k = 1;
    bool in0 = true, in1 = true;
    while (k < limit) {
        in0 = z0.x * z0.x + z0.y * z0.y <= bound2;
        in1 = z1.x * z1.x + z1.y * z1.y <= bound2;
        if (!(in0 && in1)) break;
        z0 = stepof<T>(z0, c0);
        z1 = stepof<T>(z1, c1);
        ++k;
    }
    bool cycled0 = false, cycled1 = false;
    if (watch && in0 && in1 && k < depth) {
        // Both still inside: on in step, each with its own mark.
        cpoint mark0 = z0, mark1 = z1;
        int64_t span = 1, since = 0;
        while (k < depth) {
            in0 = z0.x * z0.x + z0.y * z0.y <= bound2;
            in1 = z1.x * z1.x + z1.y * z1.y <= bound2;
            if (!(in0 && in1)) break;
            z0 = stepof<T>(z0, c0);
            z1 = stepof<T>(z1, c1);
            ++k;
            cycled0 = samebits(z0, mark0);
            cycled1 = samebits(z1, mark1);
            if (cycled0 || cycled1) break;
            if (++since == span) {
                mark0 = z0;
                mark1 = z1;
                span *= 2;
                since = 0;
            }
        }
    }
    k0 = cycled0 ? depth : in0 ? escapealone<T>(z0, c0, bound2, depth, limit, watch, k) : k;
    k1 = cycled1 ? depth : in1 ? escapealone<T>(z1, c1, bound2, depth, limit, watch, k) : k;
}

inline int escapecount(recursion type, cpoint z, cpoint c, double bound, int depth) {
    const double b2 = bound * bound;
    switch (type) {
        case recursion::cubic: return escapeof<recursion::cubic>(z, c, b2, depth);
        case recursion::expcubic: return escapeof<recursion::expcubic>(z, c, b2, depth);
        case recursion::januar: return escapeof<recursion::januar>(z, c, b2, depth);
        default: return escapeof<recursion::quadratic>(z, c, b2, depth);
    }
}

// --- colours and the mapping ---

// Bounded points are black; escaping ones cycle through the colours by their
// count (0 shown as brown, so that no escaping point looks bounded), or in
// black-and-white mode alternate between black and white bands. Remainders
// are taken non-negative, so a negative start colour picks the colour its low
// bits name.
inline int colourof(int k, int depth, int startcolour, bool blackwhite) {
    if (k == depth) return 0;
    const int s = startcolour + k;
    if (blackwhite) return (s & 1) ? 15 : 0;
    const int c = s & 15;
    return c == 0 ? 6 : c;
}

// Whole pixels from plane coordinates: halves away from zero, and far-off or
// undefined values held well inside the int range, where the graphics calls
// still add to them safely.
inline int topixel(double v) {
    constexpr double farthest = 1 << 30;
    if (!(v > -farthest)) return v != v ? static_cast<int>(farthest) : -static_cast<int>(farthest);
    if (v > farthest) return static_cast<int>(farthest);
    return static_cast<int>(std::round(v));
}

// The region spread over columns 0..maxx and rows 0..maxy, row 0 at ymax.
// The region must have a width and a height (the dialogs refuse others).
inline mapping computemapping(const region& r, int maxx, int maxy) {
    mapping m;
    m.maxx = maxx;
    m.maxy = maxy;
    m.dx = (r.xmax - r.xmin) / maxx;
    m.dy = (r.ymax - r.ymin) / maxy;
    m.origincolumn = topixel(-r.xmin / m.dx);
    m.originrow = topixel(r.ymax / m.dy);
    return m;
}

// Where a point of the plane lies on the screen, unrounded and rounded.
inline double columnof(const mapping& m, const region& r, double u) { return (u - r.xmin) / m.dx; }
inline double rowof(const mapping& m, const region& r, double v) { return m.maxy - (v - r.ymin) / m.dy; }
inline int screencolumn(const mapping& m, const region& r, double u) { return topixel(columnof(m, r, u)); }
inline int screenrow(const mapping& m, const region& r, double v) { return topixel(rowof(m, r, v)); }

// Mandelbrot-type pictures of the symmetric formulas are mirror images about
// the real axis; the januar recursion is not symmetric, nor are Julia pictures in general.
inline bool mirrored(const picturespec& p) {
    return p.kind == picturekind::mandelbrot && p.type != recursion::januar && p.area.ymin + p.area.ymax == 0;
}

// --- the scan ---

// How many rows a picture computes from the top: all, or down to the middle
// row when the lower half is the mirror image of the upper.
inline int computedrows(const picturespec& p, const mapping& m) { return (mirrored(p) ? m.maxy / 2 : m.maxy) + 1; }

template <recursion T, class Put>
void rowof(const picturespec& p, const mapping& m, int i, bool watch, Put&& put) {
    const double b2 = p.it.bound * p.it.bound;
    const int depth = p.it.depth;
    const bool julia = p.kind == picturekind::julia;
    auto colour = [&](int k) { return colourof(k, depth, p.it.startcolour, p.blackwhite); };
    const double y = p.area.ymax - i * m.dy;
    // Pixels go in pairs along the row, each handed on as soon as the pair is
    // known. The last column is never computed: the picture leaves it black.
    int j = 0;
    for (; j + 1 < m.maxx; j += 2) {
        const cpoint z0{p.area.xmin + j * m.dx, y}, z1{p.area.xmin + (j + 1) * m.dx, y};
        int k0, k1;
        escapepair<T>(z0, julia ? p.c : z0, z1, julia ? p.c : z1, b2, depth, k0, k1, watch);
        put(j, colour(k0));
        put(j + 1, colour(k1));
    }
    if (j < m.maxx) {
        const cpoint z{p.area.xmin + j * m.dx, y};
        const int limit = watch ? std::min(depth, plainsteps) : depth;
        put(j, colour(escapealone<T>(z, julia ? p.c : z, b2, depth, limit, watch, 1)));
    }
}

// The colours of computed row i (row i from the top), columns 0 to maxx - 1,
// each handed to put(column, colour) as soon as it is known (on a vector
// unit, once the row is). With watch, deep sequences are watched for
// cycles; the colours are the same either way, and on every unit.
template <class Put>
void scanrow(const picturespec& p, const mapping& m, int i, bool watch, Put&& put,
             vectorunit unit = vectorunit::scalar) {
    if (onlanes(unit, p) && m.maxx > 0) {
        std::vector<int> counts(static_cast<size_t>(m.maxx));
        lanecounts(unit, p, m, i, watch, counts.data());
        for (int j = 0; j < m.maxx; ++j) put(j, colourof(counts[static_cast<size_t>(j)], p.it.depth, p.it.startcolour, p.blackwhite));
        return;
    }
    switch (p.type) {
        case recursion::cubic: rowof<recursion::cubic>(p, m, i, watch, put); break;
        case recursion::expcubic: rowof<recursion::expcubic>(p, m, i, watch, put); break;
        case recursion::januar: rowof<recursion::januar>(p, m, i, watch, put); break;
        default: rowof<recursion::quadratic>(p, m, i, watch, put); break;
    }
}

// What computes the rows of a picture anywhere, also apart from the program
// (a helper of the host), handed on as its bytes.
struct rowjob {
    picturespec p;
    mapping m;
    bool watch = true;
};

// The colours of computed row i into out (columns 0 to maxx - 1), on the unit.
inline void rowcolours(const rowjob& job, int i, vectorunit unit, uint8_t* out) {
    scanrow(job.p, job.m, i, job.watch, [&](int j, int colour) { out[j] = static_cast<uint8_t>(colour); }, unit);
}

// The picture row by row from the top on the calling thread, each pixel
// handed to sink(column, row, colour) as soon as it is known, and with the
// mirror short-cut to its mirror row at once.
// stop (if given) is asked every so many pixels, the fewer the deeper the
// picture, so that at most about iterationsbetweenlooks steps go between two
// questions; true ends the picture after the row under way, and scan gives false.
// The rows are computed on the vector unit given, where it takes the recursion.
constexpr int iterationsbetweenlooks = 1 << 16;
template <class Sink>
bool scan(const picturespec& p, const mapping& m, Sink&& sink, bool watch = true,
          const std::function<bool()>& stop = {}, vectorunit unit = vectorunit::scalar) {
    const bool mirror = mirrored(p);
    const int rows = computedrows(p, m);
    const int pixelsbetweenlooks = std::max(1, iterationsbetweenlooks / std::max(1, static_cast<int>(p.it.depth)));
    int untillook = pixelsbetweenlooks;
    bool stopped = false;
    for (int i = 0; i < rows && !stopped; ++i)
        scanrow(p, m, i, watch, [&](int j, int colour) {
            sink(j, i, colour);
            if (mirror) sink(j, m.maxy - i, colour);
            if (stop && --untillook == 0) {
                untillook = pixelsbetweenlooks;
                stopped = stopped || stop();
            }
        }, unit);
    return !stopped;
}

}  // namespace mandel
