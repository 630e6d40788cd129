// The run of mandel: title, then the menu until "e".
#include <optional>

#include "kit.h"
#include "mandel.h"
#include "platform/platform.h"

using namespace mw;

namespace mandel {

namespace {

// One picture of the kind on the whole screen, after its dialog.
void singlepicture(mandelstate& s, picturekind kind) {
    if (kind == picturekind::mandelbrot)
        mandelbrotdialog(s);
    else
        juliadialog(s);
    opengraphics(0, 2);
    showing at;
    at.first = at.kind = kind;
    picturesequence(s, at);
    CloseGraph();
}

}  // namespace

int run() {
    LstOpen();
    ClrScr();
    mandelstate s;
    loaddefaults(s, recursion::quadratic);
    titlescreen();
    for (;;) {
        menu(s);
        const int key = onekey();
        if (const std::optional<recursion> type = recursionofkey(key)) {
            loaddefaults(s, *type);
            continue;
        }
        switch (key) {
            case 'e': return 0;
            case '1': parameterdisplay(s); break;
            case 'a': singlepicture(s, picturekind::mandelbrot); break;
            case 'j': singlepicture(s, picturekind::julia); break;
            case 'b': twopages(s); break;
            case 'v': orbittracking(s); break;
            case 's': s.blackwhite = true; break;
            case 'f': s.blackwhite = false; break;
            default: break;
        }
    }
}

}  // namespace mandel
