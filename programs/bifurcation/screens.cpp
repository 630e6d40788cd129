// bifurcation's picture: the captions beside the r axis, then the diagram.
#include <string>

#include "bifurcation.h"
#include "platform/platform.h"
#include "turtle.h"

using namespace mw;

namespace bifurcation {

void drawpicture(const bifurcationstate& st) {
    const int w = GetMaxX(), h = GetMaxY();
    MoveTo(0, 50);
    LineTo(0, h - 10);
    LineTo(10, h - 20);
    OutTextXY(2, 50, "Feigenbaum-Szenario");
    OutTextXY(2, 60, "Stufe ");
    OutTextXY(45, 60, std::to_string(st.n));
    OutTextXY(2, 70, "Vorlauf ");
    OutTextXY(65, 70, std::to_string(st.v));
    OutTextXY(2, 80, "Parameter r von ");
    OutTextXY(2, 90, fmtexp(st.rmin));
    OutTextXY(2, 100, "bis");
    OutTextXY(2, 110, fmtexp(st.rmax));
    OutTextXY(2, h - 30, "r ");
    if (st.kind == model::waterdrop) OutTextXY(2, 130, "Wassertropfenmodell");
    addpointermap(diagrammap(st, w, h));
    // Escape ends the diagram; what it drew stays.
    diagram(diagramof(st), w, h, [](int x, int y, int colour) { PutPixel(x, y, colour); }, [] { return takeescape(); });
}

}  // namespace bifurcation
