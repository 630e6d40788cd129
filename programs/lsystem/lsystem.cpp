// The run of lsystem: a fresh record, the title, the data directory and the
// fractal "muster", then the main menu until "e".
#include "colours.h"
#include "kit.h"
#include "lsystem.h"
#include "platform/platform.h"

namespace lsystem {

using namespace mw;

// The remaining defaults are in the struct itself; only the display mode is set here.
lsystemstate freshstate() {
    lsystemstate st;
    st.mode = modecolour;
    return st;
}

int run() {
    mw::LstOpen();
    lsystemstate st = freshstate();
    mw::ClrScr();
    titlescreen();
    choosedirectory(st);
    loadfractal(st, 'm');
    for (;;) {
        mainmenu(st);
        // Kept as an int so that codes above 127, such as 132 below, compare correctly even where
        // char is signed.
        int key = onekey();
        switch (key) {
            case 'k': case 'i': case 'm':
                loadfractal(st, static_cast<char>(key));
                break;
            case '+': morefractals(st); break;
            case '#': invent(st); break;
            case 'g': sizedialog(st); break;
            case 132: stagedialog(st); break;  // ä
            case 'z': drawpicture(st); break;
            case 'w': showword(st); break;
            case 'd': printout(st); break;
            case 's':
                // The stage lives in the state, while the file holds only the record, so it has to
                // be copied in before saving.
                st.lin.savedstage = st.stage;
                savefractal(st);
                break;
            case 'l':
                // '0' is no fractal's menu key, so the user picks a file from the list.
                loadfractal(st, '0');
                break;
            case 'f': colourdialog(st); break;
            case 'x': griddialog(st); break;
            case 'e': return 0;
            // Any other key just shows the menu again.
            default: break;
        }
    }
}

}  // namespace lsystem
