// bifurcation's model: the small rules of the diagram and the settings a
// pass's answers ask for. The diagrams themselves are in diagram.h.
#include <cstdio>

#include "bifurcation.h"
#include "diagram.h"

namespace bifurcation {

int pointcolour(int64_t i, palette p) {
    if (p == palette::white) return 15;
    const int c = static_cast<int>(i & 15);
    return c == 0 || c == 8 ? 3 : c;
}

int sequencecount(int16_t s, int32_t v, int32_t n) {
    const int64_t steps = static_cast<int64_t>(s) * (static_cast<int64_t>(v) + n);
    return steps > 500000 ? 1 : s;
}

std::string fmtexp(double v) {
    char text[32];
    if (v == 0) v = 0;  // no minus sign before a zero
    std::snprintf(text, sizeof text, "%.10E", v);
    std::string s = text;
    if (s.size() < 17) s.insert(0, 17 - s.size(), ' ');
    return s;
}

diagramsettings diagramof(const bifurcationstate& st) {
    diagramsettings d;
    d.kind = st.kind;
    d.points = st.print || st.monitor == palette::white ? palette::white : palette::colours;
    d.rmin = st.rmin, d.rmax = st.rmax;
    d.n = st.n, d.v = st.v, d.s = st.s;
    return d;
}

mw::pointermap diagrammap(const bifurcationstate& st, int w, int h) {
    mw::pointermap m;
    m.left = 0;
    m.right = w;
    m.xleft = 0;
    m.xright = 1;
    m.top = 50;
    m.bottom = st.kind == model::waterdrop ? h : h - 10;
    m.ytop = st.rmin;
    m.ybottom = st.rmax;
    m.yname = "r";
    return m;
}

}  // namespace bifurcation
