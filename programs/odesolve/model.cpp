// The computing of odesolve.
//   --- the equation stock ---
//   --- the methods and their runs ---
//   --- the listing ---
#include "model.h"

#include <algorithm>
#include <cmath>

#include "platform/screen/crt.h"

using mw::fmtint;
using mw::fmtreal;

namespace odesolve {

// --- the equation stock ---

namespace {

// Columns follow equationrow. K is the exact solution solved for the start point: equation 1 needs
// 0 = 1.5 - K exp(2), so K = 1.5 exp(-2); equation 7 needs (1 + K)^3 = -2, so K = -1 minus the
// cube root of 2. A changed start point needs a new K. In rows 3 and 4 K has no meaning.
const equationrow stock[9] = {
    {0, 0, -2, 4, -2, 2.5, 1.5 * std::exp(-2.0), true},
    {0, 1, -0.5, 3, -0.5, 40, 1, true},
    {0, 1, -0.5, 2, -0.5, 40, 0, false},
    {1, 1, -0.5, 4, -0.5, 7, 0, false},
    {1, 1, -0.5, 4, -0.5, 3, std::exp(1.0), true},
    {1, 0, -0.5, 4, -2.5, 6, -1, true},
    {1, -2, -0.5, 4, -2.5, 6, -1 - std::exp(std::log(2.0) / 3), true},
    {1, 0.5, -0.5, 4, -0.5, 2, 0, true},
    {1, 1.5, -0.5, 4, -0.5, 2, 1, true},
};

}  // namespace

const equationrow& equationstock(int e) { return stock[std::clamp(e, 1, 9) - 1]; }

double slope(int e, double x, double y) {
    switch (e) {
    case 1: return std::sin(2 * x) - (2 * y) * std::sin(x);
    case 2: return std::exp(x) + y;
    case 3: return y * y + 3 * x;
    case 4: return std::sqrt(x + y);
    case 5: return x - y;
    // (y')^3 = 27 y^2 solved for y' = 3 |y|^(2/3).
    case 6:
    // Squaring drops the sign, so the logarithm works for negative y: y = -8 gives 64, cube root
    // 4, slope 12. At y = 0 the slope is 0, so a run of equation 6 stays on the axis while its
    // exact solution (x - 1)^3 leaves it.
    case 7: return y == 0 ? 0 : 3 * std::exp(std::log(y * y) / 3);
    case 8:
    case 9: return 1 - y / x;
    }
    return 0;
}

double exactsolution(int e, double x, double K) {
    switch (e) {
    case 1: return (std::cos(x) + 0.5) - K * std::exp(2 * std::cos(x));
    case 2: return (x + K) * std::exp(x);
    case 5: return (x - 1) + K * std::exp(-x);
    // A real cube, so that it is right where x + K is negative.
    case 6:
    case 7: return (x + K) * (x + K) * (x + K);
    case 8:
    case 9: {
        if (x == 0) return 0;
        double y = x / 2 + K / x;
        // For x = 0.0001 and K = 1 the value is about 10000 and is cut to 4000.
        return std::abs(y) > 4000 ? std::copysign(4000.0, y) : y;
    }
    }
    return 0;
}

// --- the methods and their runs ---

int methodindex(method m) {
    switch (m) {
    case method::heun: return 1;
    case method::rungekutta: return 2;
    default: return 0;
    }
}

namespace {

// State is deduced with its const, so one switch serves both overloads of methodtable and a const
// record yields a const table.
template <class State>
auto& tableof(State& s, method m) {
    switch (m) {
    case method::heun: return s.heuntable;
    case method::rungekutta: return s.rungekuttatable;
    default: return s.eulertable;
    }
}

}  // namespace

valuetable& methodtable(odesolvestate& s, method m) { return tableof(s, m); }
const valuetable& methodtable(const odesolvestate& s, method m) { return tableof(s, m); }

double methodstep(method m, int e, double x, double y, double h) {
    const double nan = std::nan("");
    // A stage that is no finite number (x = 0 in 1 - y/x, the root of a
    // negative number, an overflow) spoils the step, whatever the later
    // stages would make of it.
    bool finite = true;
    // An infinite or NaN y is not passed to slope but counts as NaN; either way the flag stays
    // down for the rest of the step.
    auto f = [&](double xs, double ys) {
        double v = std::isfinite(ys) ? slope(e, xs, ys) : nan;
        if (!std::isfinite(v)) finite = false;
        return v;
    };
    double next;
    switch (m) {
    case method::heun: {
        // Heun: the Euler point as predictor, the mean of both slopes as corrector.
        double k1 = f(x, y);
        double p = y + h * k1;
        double k2 = f(x + h, p);
        // Equation 5 from (1, 1) with h = 0.4: k1 = 0, p = 1, k2 = 0.4, so next = 1.08.
        next = y + h * (k1 + k2) / 2;
        break;
    }
    case method::rungekutta: {
        double k1 = f(x, y);
        double k2 = f(x + h / 2, y + (h / 2) * k1);
        double k3 = f(x + h / 2, y + (h / 2) * k2);
        double k4 = f(x + h, y + h * k3);
        // The same start gives slopes 0, 0.2, 0.16 and 0.336, and next = 1 + 0.4 * 1.056 / 6 =
        // 1.0704.
        next = y + h * ((2 * k2 + k1) + 2 * k3 + k4) / 6;
        break;
    }
    default: next = y + h * f(x, y);
    }
    return finite && std::isfinite(next) ? next : nan;
}

runsteps computerun(odesolvestate& s, method m, int e, double h, int n) {
    const equationrow& row = equationstock(e);
    valuetable& y = methodtable(s, m);
    s.xtable[0] = row.x0;
    s.eulertable[0] = s.heuntable[0] = s.rungekuttatable[0] = row.y0;
    // Only this method's count is reset, so a comparison has to run all three methods. They share
    // xtable, which works because equal e and h produce equal x values.
    int& last = s.lastentry[methodindex(m)];
    last = 0;
    // Marks the exact table as empty, so fillexacttable has to come after the last run.
    s.lastexact = -1;
    s.K = row.K;
    s.noexactsolution = !row.hasexact;
    s.valuesexist = true;
    runsteps r;
    n = std::min(n, maxsteps);
    for (int k = 0; k < n; ++k) {
        double x = s.xtable[k] + h;
        double next = methodstep(m, e, s.xtable[k], y[k], h);
        // Counted before the checks, so a failing step is included, while drawn counts only steps
        // below the limit. Equation 3 by Euler with h = 0.4 reaches 29169 in step 6: coloured 6,
        // drawn 5, last 6.
        r.coloured = k + 1;
        if (!std::isfinite(x) || !std::isfinite(next)) break;
        s.xtable[k + 1] = x;
        y[k + 1] = next;
        last = k + 1;
        // The limit works upwards only; large negative values do not end the run.
        if (next >= runlimit) break;
        r.drawn = k + 1;
    }
    return r;
}

void fillexacttable(odesolvestate& s, int e, double K, double h, int n) {
    n = std::min(n, maxsteps);
    const double x0 = equationstock(e).x0;
    // Fills n + 1 entries without asking hasexact; equations 3 and 4 would get zeros.
    for (int k = 0; k <= n; ++k) s.exacttable[k] = exactsolution(e, k * h + x0, K);
    s.lastexact = n;
}

// --- the listing ---

namespace {

const std::string missing = "            ---";  // a value not computed, in 15 columns

// Entries beyond last may stem from a longer earlier run, so they must not be shown.
std::string value(const valuetable& t, int k, int last) { return k <= last ? fmtreal(t[k], 15, 8) : missing; }

}  // namespace

std::vector<std::string> listingrows(const odesolvestate& s) {
    std::vector<std::string> rows;
    if (s.chosen == method::comparison) {
        rows.push_back("  k    x_k        y_k EULER      y_k HEUN       y_k RUNGE-K.   Theor.Wert");
        // The longest run has filled xtable up to this entry, so each row has its x.
        int last = *std::max_element(s.lastentry.begin(), s.lastentry.end());
        for (int k = 0; k <= last; ++k) {
            std::string row = fmtint(k, 3) + fmtreal(s.xtable[k], 10, 5);
            for (method m : singlemethods) row += value(methodtable(s, m), k, s.lastentry[methodindex(m)]);
            row += s.noexactsolution ? "     Theo.keine" : value(s.exacttable, k, s.lastexact);
            rows.push_back(row);
        }
        return rows;
    }
    const char* headers[3] = {
        "  k    x_k      y_k EULER          Theoretischer Wert",
        "  k    x_k      y_k HEUN           Theoretischer Wert",
        "  k    x_k      y_k RUNGE-K.       Theoretischer Wert",
    };
    const int i = methodindex(s.chosen);
    rows.push_back(headers[i]);
    const int kwidth = s.chosen == method::rungekutta ? 4 : 3;
    for (int k = 0; k <= s.lastentry[i]; ++k) {
        std::string row = fmtint(k, kwidth) + fmtreal(s.xtable[k], 10, 5) + value(methodtable(s, s.chosen), k, s.lastentry[i]);
        row += s.noexactsolution ? "     theor.: Keine" : "     theor.: " + value(s.exacttable, k, s.lastexact);
        rows.push_back(row);
    }
    return rows;
}

}  // namespace odesolve
