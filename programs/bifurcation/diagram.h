// The Feigenbaum diagram of the logistic map x -> r*x*(1 - x), in two
// models. The logistic model starts afresh at x = 0.5 for every screen row,
// runs N steps in the dark and plots the next N; the water-drop model lets r
// grow along one long sequence (a dripping tap whose water level keeps
// changing), its row following r. x = 0 stands at column 0, x = 1 at
// column W = GetMaxX; r runs down the screen from row 50.
//
// The diagrams hand their points to a plot function (column, row, colour),
// so that the program draws them with PutPixel and a test can collect them.
#pragma once

#include <cmath>
#include <cstdint>
#include <string>

namespace bifurcation {

enum class model { logistic, waterdrop };
// White: for a black-and-white monitor, and for a print.
enum class palette { colours, white };

struct diagramspec {
    model kind = model::logistic;
    palette points = palette::colours;
    double rmin = 0, rmax = 0;
    int32_t n = 0;  // steps shown per row or per sequence
    int32_t v = 0;  // the water-drop model's steps in the dark
    int16_t s = 0;  // the water-drop model's sequences
};

// Consecutive steps cycle through 1 to 7, 3, 9 to 15, 3: black and dark grey
// would hardly show on the black screen.
int pointcolour(int64_t i, palette p);

// The water-drop model runs one sequence only when all of them together
// would take more than 500000 steps.
int sequencecount(int16_t s, int32_t v, int32_t n);

// The column of x rounded halves away from zero, or -1 when it would not lie
// in 0 ... w. Decided on the real, so that no far-away or endless value is
// ever converted.
inline int column(double x, int w) {
    const double c = w * x;
    if (!(c > -0.5 && c < w + 0.5)) return -1;
    const int k = static_cast<int>(c);
    // c - k is exact, so the half is decided on the true fraction.
    return c - k >= 0.5 ? k + 1 : k;
}

// Steps in the dark; false when x ran away to no finite value, which ends the
// row or sequence: nothing of it could ever be drawn again.
inline bool prerun(double r, double& x, int64_t steps) {
    for (int64_t k = 0; k < steps; ++k) {
        x = r * x * (1 - x);
        if (!(std::fabs(x) <= 1.7976931348623157e308)) return false;
    }
    return true;
}

// Rows 50 to H - 10, one r per row from rmin to rmax.
template <class Plot>
void logisticdiagram(const diagramspec& d, int w, int h, Plot&& plot) {
    const int rows = h - 60;
    int colours[16];
    for (int c = 0; c < 16; ++c) colours[c] = pointcolour(c, d.points);
    for (int row = 0; row <= rows; ++row) {
        const double r = d.rmin + (static_cast<double>(row) / rows) * (d.rmax - d.rmin);
        double x = 0.5;
        if (!prerun(r, x, d.n)) continue;
        for (int64_t i = 1; i <= d.n; ++i) {
            x = r * x * (1 - x);
            const int col = column(x, w);
            if (col >= 0)
                plot(col, row + 50, colours[i & 15]);
            else if (!std::isfinite(x))
                break;
        }
    }
}

// Rows 50 to H: along each sequence r rises from rmin to rmax, and the
// sequences start spread over 0.1 ... 0.9.
template <class Plot>
void waterdropdiagram(const diagramspec& d, int w, int h, Plot&& plot) {
    const int sequences = sequencecount(d.s, d.v, d.n);
    int colours[16];
    for (int c = 0; c < 16; ++c) colours[c] = pointcolour(c, d.points);
    const double height = h - 50;
    for (int s = 1; s <= sequences; ++s) {
        double r = d.rmin;
        double x = s * 0.8 / sequences + 0.1;
        if (!prerun(r, x, d.v)) continue;
        for (int64_t i = 1; i <= d.n; ++i) {
            x = r * x * (1 - x);
            const double step = static_cast<double>(i);
            r = d.rmin + step * (d.rmax - d.rmin) / d.n;
            const int col = column(x, w);
            if (col >= 0) {
                // In reals: i*(H - 50) outgrows 32 bits long before i reaches N.
                const double exactrow = step * height / d.n;
                const int row = static_cast<int>(exactrow);
                plot(col, (exactrow - row >= 0.5 ? row + 1 : row) + 50, colours[i & 15]);
            } else if (!std::isfinite(x)) {
                break;
            }
        }
    }
}

template <class Plot>
void diagram(const diagramspec& d, int w, int h, Plot&& plot) {
    if (d.kind == model::waterdrop)
        waterdropdiagram(d, w, h, plot);
    else
        logisticdiagram(d, w, h, plot);
}

// A real as the captions show it: exponent form with ten decimals,
// right-aligned in 17 characters (" 3.5700000000E+00").
std::string fmtexp(double v);

}  // namespace bifurcation
