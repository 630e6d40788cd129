// bifurcation: a pass of questions, the picture, the print, again or the end.
#include "bifurcation.h"

#include <cstdio>
#include <string>

#include "platform/print/hardcopy.h"
#include "kit.h"
#include "platform/platform.h"
#include "turtle.h"

using namespace mw;

namespace bifurcation {

std::string picturetext(const bifurcationstate& st) {
    auto num = [](double v) {
        char buf[32];
        std::snprintf(buf, sizeof buf, "%.10g", v);
        return std::string(buf);
    };
    std::string t = st.kind == model::waterdrop ? "Wassertropfenmodell\n" : "logistisches Modell\n";
    t += "r von " + num(st.rmin) + " bis " + num(st.rmax) + "\n";
    t += "N = " + std::to_string(st.n) + " Iterationen\n";
    if (st.kind == model::waterdrop)
        t += "Vorlauf " + std::to_string(st.v) + ", " + std::to_string(st.s) + " Folgen\n";
    return t;
}

int run() {
    bifurcationstate st;
    st.monitor = title();
    do {
        WriteLn("Anleitung und Modellauswahl (j    /   n oder ╝)?"_cp);
        if (onekey() == 'j') st.kind = instructions();
        st.print = askprint();
        rangehints();
        st.rmin = askreal("min Wert: ");
        st.rmax = askreal("max Wert: ");
        if (st.kind == model::waterdrop) {
            st.v = askprerun();
            st.s = asksequences();
        }
        st.n = asksteps(st.kind);
        graphstart();
        // The logistic model runs N steps in the dark too.
        if (st.kind == model::logistic) st.v = st.n;
        DescribePicture(picturetext(st));
        drawpicture(st);
        ReadLine();
        if (st.print) hardcopy(false);
        CloseGraph();
        WriteLn("nochmal (j  oder ╝    /   n)?"_cp);
    } while (onekey() != 'n');
    return 0;
}

}  // namespace bifurcation
