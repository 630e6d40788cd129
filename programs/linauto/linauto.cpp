#include "linauto.h"

#include "platform/platform.h"

using namespace mw;

namespace linauto {

int run() {
    LstOpen();
    // The settings hold from run to run.
    linautostate s;
    titlescreen();
    do {
        settingsmenu(s);
        playrun(s);
        afterrun();
    } while (endmenu() == endchoice::again);
    return 0;
}

}  // namespace linauto
