// The ring pattern's values, apart from the screen.
#include <cmath>

#include "conics.h"

namespace conics {

double ringvalue(double x, double y) {
    double s = std::sin(x);
    return s * s + y * y;
}

int ringcolour(double f) {
    double k = std::round(std::fabs(f));
    // Far beyond any window the parity is taken without a whole-number type;
    // a pixel without a value (NaN) counts as odd and shows the background.
    bool odd = k < 9e18 ? (static_cast<long long>(k) & 1) != 0 : std::fmod(k, 2.0) != 0;
    return 15 + (odd ? 1 : 0);
}

}  // namespace conics
