// life and life_mono: the menu's loop over the dialogs and screens.
#include "life.h"

#include "kit.h"
#include "platform/platform.h"

using namespace mw;

namespace life {

// The title's key is the first choice, but the menu is shown before it is acted on, so even "t" at
// the title leaves the menu on the screen.
int lifeprogram(const lifecolours& defaults) {
    lifestate s;
    LstOpen();
    int choice = titlescreen();
    s.colours = defaults;
    showmenu();
    while (choice != 't') {
        switch (choice) {
            // The key that ends this title is dropped; the next choice is read after the menu.
            case 'u': titlescreen(); break;
            case 'n':
                clearboard(s.now);
                patterneditor(s, false);
                break;
            case 'a':
                // Puts the stored start back into s.now before editing, whereas "e" edits the
                // pattern as the last run left it.
                restorestart(s);
                patterneditor(s, false);
                break;
            case 'e': patterneditor(s, false); break;
            case 'w': patterneditor(s, true); break;
            case 'f':
                colourdialog(s.colours);
                break;
            case 'k': coordinatedialog(s); break;
            case 'd': coordinateprint(s); break;
            case 'g': pictureprint(s); break;
            default: break;
        }
        showmenu();
        choice = onekey();
    }
    return 0;
}

int run() { return lifeprogram(lifecolourdefaults); }
int runmono() { return lifeprogram(lifemonodefaults); }

}  // namespace life
