// The Feigenbaum diagram of the logistic map x -> r*x*(1 - x), in two
// models. The logistic model starts afresh at x = 0.5 for every screen row,
// runs N steps in the dark and plots the next N; the water-drop model lets r
// grow along one long sequence (a dripping tap whose water level keeps
// changing), its row following r. x = 0 stands at column 0, x = 1 at
// column W = GetMaxX; r runs down the screen from row 50.
//
// The diagrams hand their pixels to a plot function (column, row, colour),
// so that the program draws them with PutPixel and a test can collect them.
// Every so many steps, whatever the rows, they ask a stop function whether
// to end (the program looks at the keyboard there); the points of the row
// under way are drawn before they end.
//
// Sections: the record and the small rules; orbits side by side; the two models.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

namespace bifurcation {

// --- the record and the small rules ---

enum class model { logistic, waterdrop };
// White: for a black-and-white monitor, and for a print.
enum class palette { colours, white };

struct diagramsettings {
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

// A real from -0.5 (not included) up to what int holds, rounded halves up.
inline int roundhalfup(double c) {
    const int k = static_cast<int>(c);
    // c - k is exact, so the half is decided on the true fraction; added as
    // a number rather than branched on, as the fractions of a chaotic orbit
    // would keep a branch guessing wrong.
    return k + static_cast<int>(c - k >= 0.5);
}

// The column of x rounded halves away from zero, or -1 when it would not lie
// in 0 ... w. Decided on the real, so that no far-away or endless value is
// ever converted.
inline int column(double x, int w) {
    const double c = w * x;
    return c > -0.5 && c < w + 0.5 ? roundhalfup(c) : -1;
}

// A real as the captions show it: exponent form with ten decimals,
// right-aligned in 17 characters (" 3.5700000000E+00").
std::string fmtexp(double v);

// --- orbits side by side ---

// The pace is set by the chain of multiplications of one orbit, each step
// waiting for the one before. So two orbits (two rows, two sequences) run
// side by side, their chains overlapping, and the points of a screen row are
// gathered while the orbits run and handed to the plot function when the row
// is done, each pixel once with the colour of its last point: the screen ends
// up as it would with every point drawn, and no call among the steps takes x
// out of its register.
class rowpoints {
public:
    // One more place than columns: a point always writes its column there
    // before it knows whether the column is new.
    explicit rowpoints(int w) : colour(static_cast<size_t>(w) + 1, 0), touched(static_cast<size_t>(w) + 2) {}

    template <class Plot>
    void flush(int row, Plot& plot) {
        for (int k = 0; k < count; ++k) {
            plot(touched[k], row, colour[touched[k]]);
            colour[touched[k]] = 0;
        }
        count = 0;
    }

    // Only gather works on the buffers, through locals of its own.
    template <int K, class Next, class Row>
    friend int64_t gather(int64_t, int64_t, double (&)[K], int, const int (&)[16], Next&&, Row&&, rowpoints* const*);

private:
    std::vector<uint8_t> colour;  // by column; 0: no point yet (point colours never are)
    std::vector<int> touched;     // the columns with a point, in the order of their first
    int count = 0;
};

// Steps between two questions to the stop function: a fraction of a
// millisecond, and the question costs nothing beside them.
constexpr int64_t stepsbetweenlooks = int64_t{1} << 16;

// The count of steps towards the next question, running on from row to row.
template <class Stop>
class stepwatch {
public:
    explicit stepwatch(Stop& stop) : stop(stop) {}
    // The last step of a stretch that starts at step i and ends at last at the latest.
    int64_t stretch(int64_t i, int64_t last) const { return std::min(last, i + left - 1); }
    // Steps i to end were made: true once the stop function said so.
    bool made(int64_t i, int64_t end) {
        left -= end - i + 1;
        if (left <= 0) {
            left = stepsbetweenlooks;
            stopped = stopped || stop();
        }
        return stopped;
    }
    bool stopped = false;

private:
    Stop& stop;
    int64_t left = stepsbetweenlooks;
};

// Steps in the dark of K orbits; false when every one of them ran away to no
// finite value, which ends them: nothing of them could ever be drawn again,
// or when the watch was stopped.
template <int K, class Next, class Watch>
bool prerun(int64_t steps, double (&x)[K], Next&& next, Watch& watch) {
    for (int64_t from = 1; from <= steps;) {
        const int64_t last = watch.stretch(from, steps);
        for (int64_t i = from; i <= last; ++i) {
            next(i, x);
            bool finite = false;
            for (int k = 0; k < K; ++k) finite = finite || std::fabs(x[k]) <= 1.7976931348623157e308;
            if (!finite) return false;
        }
        if (watch.made(from, last)) return false;
        from = last + 1;
    }
    return true;
}

// Steps i = from ... to of K orbits, next(i, x) taking each x[k] to step i,
// while row(i) stays row(from); orbit k's points go to points[k]. Returns
// the step that begins the next row (to + 1 after the last), or 0 when
// every orbit ran away.
template <int K, class Next, class Row>
int64_t gather(int64_t from, int64_t to, double (&x)[K], int w, const int (&colours)[16], Next&& next, Row&& row,
               rowpoints* const* points) {
    // Locals, so that the byte stores cannot be taken to change them.
    uint8_t* c[K];
    int* t[K];
    int n[K];
    for (int k = 0; k < K; ++k) c[k] = points[k]->colour.data(), t[k] = points[k]->touched.data(), n[k] = points[k]->count;
    const int thisrow = row(from);
    int64_t i = from;
    for (; i <= to && row(i) == thisrow; ++i) {
        next(i, x);
        int alive = 0;
        for (int k = 0; k < K; ++k) {
            const int col = column(x[k], w);
            if (col >= 0) {
                t[k][n[k]] = col;
                n[k] += c[k][col] == 0;
                c[k][col] = static_cast<uint8_t>(colours[i & 15]);
                ++alive;
            } else {
                alive += std::isfinite(x[k]);
            }
        }
        if (!alive) {
            i = 0;
            break;
        }
    }
    for (int k = 0; k < K; ++k) points[k]->count = n[k];
    return i;
}

// --- the two models ---

namespace orbits {

// K rows from row0, one r each; the row stays where it is while they run.
template <int K, class Plot, class Watch>
void logisticrows(const diagramsettings& d, int w, int rows, int row0, const int (&colours)[16], rowpoints* const* points,
                  Plot& plot, Watch& watch) {
    double r[K], x[K];
    for (int k = 0; k < K; ++k) {
        r[k] = d.rmin + (static_cast<double>(row0 + k) / rows) * (d.rmax - d.rmin);
        x[k] = 0.5;
    }
    const auto next = [&r](int64_t, double (&x)[K]) {
        for (int k = 0; k < K; ++k) x[k] = r[k] * x[k] * (1 - x[k]);
    };
    if (!prerun(d.n, x, next, watch)) return;
    for (int64_t i = 1; i >= 1 && i <= d.n;) {
        const int64_t last = watch.stretch(i, d.n);
        const int64_t after = gather(i, last, x, w, colours, next, [](int64_t) { return 0; }, points);
        if (watch.made(i, last)) break;
        i = after;
    }
    for (int k = 0; k < K; ++k) points[k]->flush(row0 + k + 50, plot);
}

// K sequences from s0 on; r is the same for all at every step. The points of
// a row are drawn sequence after sequence, as one sequence after the other would.
template <int K, class Plot, class Watch>
void waterdropsequences(const diagramsettings& d, int w, int h, int sequences, int s0, const int (&colours)[16],
                        rowpoints* const* points, Plot& plot, Watch& watch) {
    double r = d.rmin, x[K];
    for (int k = 0; k < K; ++k) x[k] = (s0 + k) * 0.8 / sequences + 0.1;
    if (!prerun(d.v, x, [&r](int64_t, double (&x)[K]) {
            for (int k = 0; k < K; ++k) x[k] = r * x[k] * (1 - x[k]);
        }, watch))
        return;
    const auto next = [&](int64_t i, double (&x)[K]) {
        for (int k = 0; k < K; ++k) x[k] = r * x[k] * (1 - x[k]);
        r = d.rmin + static_cast<double>(i) * (d.rmax - d.rmin) / d.n;
    };
    // In reals: i*(H - 50) outgrows 32 bits long before i reaches N.
    const double height = h - 50;
    const auto row = [&](int64_t i) { return roundhalfup(static_cast<double>(i) * height / d.n); };
    for (int64_t i = 1; i >= 1 && i <= d.n;) {
        const int y = row(i);
        const int64_t last = watch.stretch(i, d.n);
        const int64_t after = gather(i, last, x, w, colours, next, row, points);
        // A row goes on past a stretch that ends in it; its points are drawn when it is done.
        const bool stopped = watch.made(i, last);
        if (stopped || after < 1 || after > d.n || row(after) != y)
            for (int k = 0; k < K; ++k) points[k]->flush(y + 50, plot);
        if (stopped) return;
        i = after;
    }
}

}  // namespace orbits

// Rows 50 to H - 10, one r per row from rmin to rmax.
template <class Plot, class Watch>
void logisticdiagram(const diagramsettings& d, int w, int h, Plot&& plot, Watch& watch) {
    const int rows = h - 60;
    int colours[16];
    for (int c = 0; c < 16; ++c) colours[c] = pointcolour(c, d.points);
    rowpoints a(w), b(w);
    rowpoints* const points[2] = {&a, &b};
    int row = 0;
    for (; row + 1 <= rows && !watch.stopped; row += 2) orbits::logisticrows<2>(d, w, rows, row, colours, points, plot, watch);
    if (row <= rows && !watch.stopped) orbits::logisticrows<1>(d, w, rows, row, colours, points, plot, watch);
}

// Rows 50 to H: along each sequence r rises from rmin to rmax, and the
// sequences start spread over 0.1 ... 0.9.
template <class Plot, class Watch>
void waterdropdiagram(const diagramsettings& d, int w, int h, Plot&& plot, Watch& watch) {
    const int sequences = sequencecount(d.s, d.v, d.n);
    int colours[16];
    for (int c = 0; c < 16; ++c) colours[c] = pointcolour(c, d.points);
    rowpoints a(w), b(w);
    rowpoints* const points[2] = {&a, &b};
    int s = 1;
    for (; s + 1 <= sequences && !watch.stopped; s += 2)
        orbits::waterdropsequences<2>(d, w, h, sequences, s, colours, points, plot, watch);
    if (s <= sequences && !watch.stopped) orbits::waterdropsequences<1>(d, w, h, sequences, s, colours, points, plot, watch);
}

// The diagram; stop() is asked every stepsbetweenlooks steps and ends it with
// true. False when it was stopped.
template <class Plot, class Stop>
bool diagram(const diagramsettings& d, int w, int h, Plot&& plot, Stop&& stop) {
    stepwatch<Stop> watch(stop);
    if (d.kind == model::waterdrop)
        waterdropdiagram(d, w, h, plot, watch);
    else
        logisticdiagram(d, w, h, plot, watch);
    return !watch.stopped;
}

template <class Plot>
void diagram(const diagramsettings& d, int w, int h, Plot&& plot) {
    diagram(d, w, h, plot, [] { return false; });
}

}  // namespace bifurcation
