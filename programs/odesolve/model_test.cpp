// The equations, the methods and the listing, without a screen: the values
// pupils read in the listing, where runs stop, and the listing's columns.
#include "model.h"

#include <gtest/gtest.h>

#include <cmath>

#include "platform/screen/crt.h"

using namespace odesolve;

namespace {

odesolvestate ran(int e, method m, double h, int n) {
    odesolvestate s;
    computerun(s, m, e, h, n);
    return s;
}

}  // namespace

TEST(Model, MethodsAndExactSolutionGiveTheKnownValues) {
    struct row {
        int e;
        method m;  // comparison stands for the exact solution
        int k;     // with h = 0.4, n = 6
        double value;
    };
    const method exact = method::comparison;
    const row rows[] = {
        {1, method::euler, 1, 0},
        {1, method::euler, 2, 0.28694244},
        {1, method::euler, 3, 0.52209995},
        {1, method::euler, 6, -0.28707974},
        {1, method::heun, 1, 0.14347122},
        {1, method::rungekutta, 1, 0.14009737},
        {1, exact, 1, 0.14013007},
        {5, method::rungekutta, 1, 1.07040000},
        {5, method::rungekutta, 6, 2.49078290},
        {5, exact, 1, 1.07032005},
        {5, exact, 6, 2.49071795},
        {3, method::euler, 5, 268.78374106},
        {3, method::euler, 6, 29169.06352376},
        {6, exact, 5, 8},
        {7, exact, 0, -2},
        {8, exact, 0, 0.5},
        {9, exact, 0, 1.5},
        {2, exact, 0, 1},
    };
    for (const row& r : rows) {
        odesolvestate s;
        const double K = equationstock(r.e).K;
        if (r.m == exact) {
            fillexacttable(s, r.e, K, 0.4, 6);
            EXPECT_NEAR(s.exacttable[r.k], r.value, 5e-9) << r.e << " exact " << r.k;
        } else {
            computerun(s, r.m, r.e, 0.4, 6);
            EXPECT_NEAR(methodtable(s, r.m)[r.k], r.value, 5e-9) << r.e << " " << methodindex(r.m) << " " << r.k;
            EXPECT_NEAR(s.xtable[r.k], equationstock(r.e).x0 + 0.4 * r.k, 1e-12);
        }
    }
}

TEST(Model, EveryMethodStaysOnTheAxisWhereTheSlopeVanishes) {
    for (method m : singlemethods) {
        odesolvestate s = ran(6, m, 0.4, 6);
        ASSERT_EQ(s.lastentry[methodindex(m)], 6);
        for (int k = 0; k <= 6; ++k) EXPECT_EQ(methodtable(s, m)[k], 0) << k;
    }
}

TEST(Model, ExactSolutionsOfCubeAndHyperbola) {
    // The cube of a negative base is negative, not undefined.
    EXPECT_DOUBLE_EQ(exactsolution(6, 0, -1), -1);
    EXPECT_DOUBLE_EQ(exactsolution(6, -0.5, -1), -3.375);
    EXPECT_NEAR(exactsolution(7, 1, equationstock(7).K), -2, 1e-12);
    // x/2 + K/x, cut to 4000 in size with its sign; 0 at x = 0.
    EXPECT_EQ(exactsolution(9, 0, 1), 0);
    EXPECT_EQ(exactsolution(9, 1e-4, 1), 4000);
    EXPECT_EQ(exactsolution(9, -1e-4, 1), -4000);
    EXPECT_DOUBLE_EQ(exactsolution(9, 2, 1), 1.5);
    // Every exact solution meets its start point.
    for (int e : {1, 2, 5, 6, 7, 8, 9}) {
        const equationrow& r = equationstock(e);
        EXPECT_NEAR(exactsolution(e, r.x0, r.K), r.y0, 1e-12) << e;
    }
}

TEST(Model, RunsEndAtTheLimitOrAtAValueThatIsNoNumber) {
    struct row {
        int e;
        method m;
        double h;
        int n;
        int coloured, drawn, last;  // last: the last entry kept
    };
    const row rows[] = {
        {1, method::euler, 0.4, 6, 6, 6, 6},
        {1, method::euler, 0.4, 0, 0, 0, 0},
        {1, method::euler, 0.4, 200, 200, 200, 200},
        // The step that reaches 3200 is kept but not drawn.
        {3, method::euler, 0.4, 6, 6, 5, 6},
        {3, method::euler, 0.4, 7, 6, 5, 6},
        // 1 - y/x at x = 0: the fifth step is coloured, neither drawn nor kept.
        {8, method::euler, -0.25, 6, 5, 4, 4},
        {8, method::rungekutta, -0.25, 6, 4, 3, 3},  // a half step reaches 0
        {9, method::heun, -0.25, 6, 4, 3, 3},        // so does the predictor
        // The root of a negative number.
        {4, method::euler, -1, 6, 2, 1, 1},
        {4, method::heun, -1, 6, 1, 0, 0},
        // Zero and negative widths stay allowed.
        {5, method::heun, 0, 10, 10, 10, 10},
        {5, method::rungekutta, -0.1, 10, 10, 10, 10},
        // The square of y overflows in the third step.
        {7, method::euler, -1e100, 20, 3, 2, 2},
        // Far beyond the limit at once.
        {7, method::euler, 1e30, 20, 1, 0, 1},
    };
    for (const row& r : rows) {
        odesolvestate s;
        runsteps steps = computerun(s, r.m, r.e, r.h, r.n);
        EXPECT_EQ(steps.coloured, r.coloured) << r.e << " " << r.h;
        EXPECT_EQ(steps.drawn, r.drawn) << r.e << " " << r.h;
        EXPECT_EQ(s.lastentry[methodindex(r.m)], r.last) << r.e << " " << r.h;
        for (int k = 0; k <= r.last; ++k) {
            EXPECT_TRUE(std::isfinite(methodtable(s, r.m)[k])) << r.e << " " << k;
            EXPECT_TRUE(std::isfinite(s.xtable[k])) << r.e << " " << k;
        }
    }
}

namespace {

odesolvestate compared(int e, double h, int n) {
    odesolvestate s;
    s.equation = e;
    s.chosen = method::comparison;
    for (method m : singlemethods) computerun(s, m, e, h, n);
    s.noexactsolution = !equationstock(e).hasexact;
    if (!s.noexactsolution) fillexacttable(s, e, equationstock(e).K, h, n);
    return s;
}

odesolvestate single(int e, method m, double h, int n) {
    odesolvestate s;
    s.equation = e;
    s.chosen = m;
    computerun(s, m, e, h, n);
    s.noexactsolution = !equationstock(e).hasexact;
    if (!s.noexactsolution) fillexacttable(s, e, equationstock(e).K, h, n);
    return s;
}

}  // namespace

TEST(Listing, RowsOfEachMethodInTheirColumns) {
    auto rows = listingrows(single(1, method::euler, 0.4, 6));
    ASSERT_EQ(rows.size(), 8u);
    EXPECT_EQ(rows[0], "  k    x_k      y_k EULER          Theoretischer Wert");
    EXPECT_EQ(rows[2], "  1   0.40000     0.00000000     theor.:      0.14013007");
    EXPECT_EQ(rows[7], "  6   2.40000    -0.28707974     theor.: " + mw::fmtreal(exactsolution(1, 2.4, equationstock(1).K), 15, 8));

    rows = listingrows(single(1, method::heun, 0.4, 6));
    EXPECT_EQ(rows[0], "  k    x_k      y_k HEUN           Theoretischer Wert");
    EXPECT_EQ(rows[2], "  1   0.40000     0.14347122     theor.:      0.14013007");

    // Runge-Kutta puts k in four columns.
    rows = listingrows(single(5, method::rungekutta, 0.4, 6));
    EXPECT_EQ(rows[0], "  k    x_k      y_k RUNGE-K.       Theoretischer Wert");
    EXPECT_EQ(rows[2], "   1   1.40000     1.07040000     theor.:      1.07032005");
    EXPECT_EQ(rows[7], "   6   3.40000     2.49078290     theor.:      2.49071795");

    // Without an exact solution; n = 0 lists the start alone.
    rows = listingrows(single(4, method::euler, 0.4, 0));
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[1], "  0   1.00000     1.00000000     theor.: Keine");

    rows = listingrows(compared(5, 0.4, 1));
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0], "  k    x_k        y_k EULER      y_k HEUN       y_k RUNGE-K.   Theor.Wert");
    EXPECT_EQ(rows[2], "  1   1.40000     1.00000000     1.08000000     1.07040000     1.07032005");
}

TEST(Listing, EndsWithTheStepAtWhichTheRunStopped) {
    // The kept limit value is the last row.
    auto rows = listingrows(single(3, method::euler, 0.4, 7));
    ASSERT_EQ(rows.size(), 8u);
    EXPECT_EQ(rows[7], "  6   2.40000 29169.06352376     theor.: Keine");
    EXPECT_EQ(listingrows(single(8, method::euler, -0.25, 6)).size(), 6u);  // rows 0 to 4
    EXPECT_EQ(listingrows(single(4, method::euler, -1, 6)).size(), 3u);     // rows 0 and 1

    // A comparison goes to the longest run; the others show "---" where they had stopped.
    odesolvestate s = compared(3, 0.4, 7);
    rows = listingrows(s);
    ASSERT_EQ(rows.size(), 8u);
    ASSERT_LT(s.lastentry[1], 6);
    ASSERT_LT(s.lastentry[2], 6);
    EXPECT_EQ(rows[7], "  6   2.40000 29169.06352376            ---            ---     Theo.keine");
    // A kept value too wide for its columns is written in full.
    for (int k = 1; k <= 6; ++k) {
        const std::string& row = rows[k + 1];
        std::string heun = k <= s.lastentry[1] ? mw::fmtreal(s.heuntable[k], 15, 8) : "            ---";
        std::string rk = k <= s.lastentry[2] ? mw::fmtreal(s.rungekuttatable[k], 15, 8) : "            ---";
        EXPECT_EQ(row.substr(13), mw::fmtreal(s.eulertable[k], 15, 8) + heun + rk + "     Theo.keine") << k;
    }

    // Values of a longer earlier run are never listed.
    s = single(1, method::euler, 0.4, 6);
    computerun(s, method::euler, 8, -0.25, 6);
    s.equation = 8;
    EXPECT_EQ(listingrows(s).size(), 6u);
    EXPECT_EQ(listingrows(s)[5].substr(28), "     theor.:             ---");
}
