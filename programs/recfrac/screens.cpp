// recfrac's graphics screen: a picture, its grid and its print.
#include "platform/print/hardcopy.h"
#include "platform/platform.h"
#include "recfrac.h"
#include "turtle.h"

namespace recfrac {

using namespace mw;

void showpicture(recfracstate& st, int key) {
    const picturestate p = setup(fractalfor(key), st.stage, GetMaxX(), GetMaxY());
    graphstart();
    clearhome();
    // A drawing stopped by Escape keeps what it drew and ends like any other.
    drawfractal(p, stoppedbyescape());
    if (st.gridwanted) gridoverlay(st.gridwidth, false);
    if (onekey() == 'j') hardcopy(false);
    CloseGraph();
}

}  // namespace recfrac
