// logistic: r, the observation, the print offer, again or the end.
#include "logistic.h"

#include <cstdio>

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
        char said[96];
        std::snprintf(said, sizeof said, "logistische Parabel x(n+1) = r*x(n)*(1-x(n))\nr = %.10g\n", st.r);
        DescribePicture(said);
        drawframe(st.r);
        observe(st.r);
        printoffer();
    } while (!endoffer());
    return 0;
}

}  // namespace logistic
