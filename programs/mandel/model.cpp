// The model of mandel apart from the screen: the defaults of each recursion
// type, the pictures the record describes, the menu keys of types and kinds,
// and the steps of a tracked sequence. The escape counts are escape.h's, the
// rows of a picture rows.cpp's.
//
// Sections: defaults and the record; keys and the model; tracking; pointing
// at a picture.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <optional>

#include "mandel.h"

namespace mandel {

// --- defaults and the record ---

namespace {

struct typedefaults {
    region m, j;
    cpoint c;
    double bound;
    int16_t depth;
};

typedefaults defaultsof(recursion type) {
    switch (type) {
        case recursion::cubic: return {{-2, 2, -1.5, 1.5}, {-2, 2, -1.5, 1.5}, {-1, 1}, 10, 20};
        case recursion::expcubic: return {{-3, 1, -5, 5}, {-2, 2, -1.5, 1.5}, {0, 0.7}, 12, 12};
        case recursion::januar: return {{-3.5, 3.5, 0, 8}, {-3.5, 3.5, 0, 8}, {-2, 3}, 20, 12};
        default: return {{-2.6, 1, -1.2, 1.2}, {-1.8, 1.8, -1.6, 1.6}, {-1, 0.35}, 4, 20};
    }
}

}  // namespace

void loaddefaults(mandelstate& s, recursion type) {
    const typedefaults d = defaultsof(type);
    s.type = type;
    s.mregion = d.m;
    s.jregion = d.j;
    s.juliapoint = d.c;
    s.mit = {d.depth, d.bound, 2};
    s.jit = {d.depth, d.bound, 2};
    s.backstack.clear();
}

region defaultregion(recursion type, picturekind kind) {
    const typedefaults d = defaultsof(type);
    return kind == picturekind::julia ? d.j : d.m;
}

const region& regionof(const mandelstate& s, picturekind kind) {
    return kind == picturekind::julia ? s.jregion : s.mregion;
}
const iteration& iterationof(const mandelstate& s, picturekind kind) {
    return kind == picturekind::julia ? s.jit : s.mit;
}

picturespec specof(const mandelstate& s, picturekind kind) {
    return {s.type, kind, s.blackwhite, regionof(s, kind), s.juliapoint, iterationof(s, kind)};
}

// --- keys and the model ---

char typekey(recursion type) {
    switch (type) {
        case recursion::cubic: return '3';
        case recursion::expcubic: return '4';
        case recursion::januar: return '5';
        default: return '2';
    }
}

std::optional<recursion> recursionofkey(int key) {
    switch (key) {
        case '2': return recursion::quadratic;
        case '3': return recursion::cubic;
        case '4': return recursion::expcubic;
        case '5': return recursion::januar;
        default: return std::nullopt;
    }
}

char kindkey(picturekind kind) { return kind == picturekind::julia ? 'j' : 'a'; }

picturekind otherkind(picturekind kind) {
    return kind == picturekind::julia ? picturekind::mandelbrot : picturekind::julia;
}

// --- tracking ---

orbitstep advance(recursion type, cpoint c, cpoint z) {
    const cpoint to = complexstep(type, c, z);
    return {z, {to.x - c.x, to.y - c.y}, to};
}

bool toolarge(const mapping& m, const region& r, cpoint z) {
    // Far beyond the screen on either side counts, not only to the right and
    // below: a sequence running off to the left or top would otherwise be
    // followed until its numbers overflow.
    constexpr int limit = 1000;
    const int col = screencolumn(m, r, z.x), row = screenrow(m, r, z.y);
    return col >= limit || row >= limit || col <= -limit || row <= -limit;
}

// --- pointing at a picture ---

cpoint pointat(const mapping& m, const region& r, int column, int row) {
    return {r.xmin + column * m.dx, r.ymax - row * m.dy};
}

bool isbox(int x1, int y1, int x2, int y2) {
    return std::abs(x2 - x1) >= smallestbox && std::abs(y2 - y1) >= smallestbox;
}

std::optional<region> boxregion(const mapping& m, const region& r, int x1, int y1, int x2, int y2) {
    const cpoint a = pointat(m, r, x1, y1), b = pointat(m, r, x2, y2);
    const double cx = (a.x + b.x) / 2, cy = (a.y + b.y) / 2;
    const double epsilon = std::abs(b.x - a.x) / 2, eta = std::abs(b.y - a.y) / 2;
    const region z{cx - epsilon, cx + epsilon, cy - eta, cy + eta};
    if (!(z.xmax > z.xmin && z.ymax > z.ymin && std::isfinite(z.xmax - z.xmin) && std::isfinite(z.ymax - z.ymin)))
        return std::nullopt;
    return z;
}

void zoomto(mandelstate& s, picturekind kind, const region& r) {
    region& now = kind == picturekind::julia ? s.jregion : s.mregion;
    s.backstack.push_back({kind, now});
    now = r;
}

void juliafrom(mandelstate& s, cpoint c) {
    s.backstack.push_back({picturekind::mandelbrot, s.mregion});
    s.juliapoint = c;
}

std::optional<picturekind> goback(mandelstate& s) {
    if (s.backstack.empty()) return std::nullopt;
    const view v = s.backstack.back();
    s.backstack.pop_back();
    (v.kind == picturekind::julia ? s.jregion : s.mregion) = v.r;
    return v.kind;
}

mw::pointermap picturemap(const mapping& m, const region& r) {
    mw::pointermap p;
    p.left = 0;
    p.top = 0;
    p.right = m.maxx;
    p.bottom = m.maxy;
    const cpoint topleft = pointat(m, r, 0, 0), bottomright = pointat(m, r, m.maxx, m.maxy);
    p.xleft = topleft.x;
    p.ytop = topleft.y;
    p.xright = bottomright.x;
    p.ybottom = bottomright.y;
    return p;
}

}  // namespace mandel
