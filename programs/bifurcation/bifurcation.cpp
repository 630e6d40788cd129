// bifurcation: a pass of questions, the picture, the print, again or the end.
#include "bifurcation.h"

#include "platform/print/hardcopy.h"
#include "kit.h"
#include "platform/platform.h"
#include "turtle.h"

using namespace mw;

namespace bifurcation {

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
        drawpicture(st);
        ReadLine();
        if (st.print) hardcopy(false);
        CloseGraph();
        WriteLn("nochmal (j  oder ╝    /   n)?"_cp);
    } while (onekey() != 'n');
    return 0;
}

}  // namespace bifurcation
