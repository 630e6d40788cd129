// recfrac: the main menu's loop over the fractal menus and the grid dialog.
#include "platform/platform.h"
#include "recfrac.h"
#include "turtle.h"

namespace recfrac {

using namespace mw;

namespace {

// A fractal menu, until z. An extended key names no picture and is passed over.
void fractalmenu(recfracstate& st, void (*show)()) {
    for (;;) {
        show();
        const keypress k = readkeypress();
        if (k.extended) continue;
        if (k.ch == 'z') return;
        askstage(st, k.ch);
        showpicture(st, k.ch);
    }
}

}  // namespace

int run() {
    recfracstate st;
    // The graphics library learns the screen's size once, before the first menu.
    graphstart();
    CloseGraph();
    Randomize();
    for (;;) {
        mainmenu();
        switch (onekey()) {
            case 'x': griddialog(st); break;
            case 'r': fractalmenu(st, pathmenu); break;
            case 'a': fractalmenu(st, attachmentmenu); break;
            case 'e': return 0;
            default: break;
        }
    }
}

}  // namespace recfrac
