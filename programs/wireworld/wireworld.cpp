// The run of wireworld: the main screen and its menu until "z".
#include "kit.h"
#include "wireworld.h"

namespace wireworld {

using namespace mw;

namespace {

enum class choice { edit, play, load, save, rhythm, leave };

// Other keys are swallowed here without a return, so the main screen is not drawn again for them;
// a capital "Z" is no choice either.
choice menuchoice() {
    for (;;) {
        switch (onekey()) {
            case '1': return choice::edit;
            case '2': return choice::play;
            case '3': return choice::load;
            case '4': return choice::save;
            case '5': return choice::rhythm;
            case 'z': return choice::leave;
            default: break;
        }
    }
}

}  // namespace

int run() {
    // One state serves the whole run, so what was edited or loaded is still there for a later play
    // or save.
    wireworldstate s = freshstate();
    copyshippedfields();
    for (;;) {
        mainscreen();
        switch (menuchoice()) {
            case choice::edit:
                // An editor left with true goes straight into play; the main screen comes back
                // only after that.
                if (editor(s)) play(s);
                break;
            case choice::play: play(s); break;
            case choice::load: loaddialog(s); break;
            case choice::save: savedialog(s); break;
            case choice::rhythm: rhythmdialog(s); break;
            case choice::leave: return 0;
        }
    }
}

}  // namespace wireworld
