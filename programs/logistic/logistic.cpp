// logistic: r, the observation, the print offer, again or the end.
#include "logistic.h"

#include "platform/platform.h"
#include "turtle.h"

using namespace mw;

namespace logistic {

int run() {
    logisticstate st;
    LstOpen();
    ClrScr();
    // Leaving graphics clears the text screen for the next pass.
    do {
        textscreen();
        st.r = readr();
        graphstart();
        drawframe(st.r);
        observe(st.r);
        printoffer();
    } while (!endoffer());
    return 0;
}

}  // namespace logistic
