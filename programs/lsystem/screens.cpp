// The screens of lsystem: the picture of the current stage and its word.
#include "kit.h"
#include "lsystem.h"
#include "platform/platform.h"
#include "turtle.h"

namespace lsystem {

using namespace mw;

void waitenter() {
    while (onekey() != 13) {
    }
}

void drawpicture(lsystemstate& st) {
    if (!computesteps(st)) return;
    graphstart();
    DescribePicture(picturetext(st));
    SetColor(st.pena);
    SetBkColor(st.background);
    MoveTo(st.lin.startx, st.lin.starty);
    setheading(st.lin.startdir);
    // A drawing stopped by Escape keeps what it drew and ends like any other.
    expand(st, st.stage, st.lin.axiom, outputmode::draw);
    if (st.gridwanted == "j") gridoverlay(st.gridwidth, true);
    waitenter();
    CloseGraph();
}

void showword(lsystemstate& st) {
    // However long the word, Escape ends the listing; the screen keeps what
    // was listed and waits for Enter as after the whole word.
    bool whole = true;
    if (st.lin.hasblocks == "j") {
        Write("Stufe ");
        Write(static_cast<long>(st.stage));
        WriteLn(" gepackt:");
        whole = expand(st, st.stage, st.lin.axiom, outputmode::listpacked);
        WriteLn();
    }
    if (whole) {
        Write("Stufe ");
        WriteLn(static_cast<long>(st.stage));
        expand(st, st.stage, st.lin.axiom, outputmode::listfull);
        WriteLn();
    }
    waitenter();
}

}  // namespace lsystem
