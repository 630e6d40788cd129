// odesolve: Euler, Heun and Runge-Kutta against the exact solution of nine
// first-order equations y' = f(x, y). The record of one run of the program:
// the answers of the equation dialog, the tables of computed values and the
// flags the listing reads.
#pragma once
#include <array>
#include <cstdint>
#include <string>

namespace odesolve {

enum class method { euler, heun, rungekutta, comparison };

// The three methods that fill a table of their own, in the order a comparison runs them.
constexpr method singlemethods[3] = {method::euler, method::heun, method::rungekutta};

// The tables hold the start value and at most 200 steps.
constexpr int maxsteps = 200;
constexpr int tablesize = maxsteps + 1;
using valuetable = std::array<double, tablesize>;

struct odestate {
    // The last answers of the equation dialog; their first characters choose.
    std::string equationtext = "1", methodtext = "e";
    int equation = 1;  // 1 ... 9
    method chosen = method::euler;
    double h = 0.4;
    int16_t n = 6;
    double K = 0;  // constant of the exact solution of the equation last run

    valuetable xtable{}, eulertable{}, heuntable{}, rungekuttatable{}, exacttable{};
    // The last entry the latest run wrote into each method's table (-1: none),
    // and the last exact value written for it, so that no listing shows
    // values of an earlier run.
    std::array<int, 3> lastentry{-1, -1, -1};
    int lastexact = -1;

    bool valuesexist = false;      // a run has filled the tables (the sine clears it)
    bool noexactsolution = false;  // the equation last run has no exact solution
    bool comparing = false;        // during the three runs of a comparison
    bool drawingfamily = false;    // while the further exact curves are drawn
};

}  // namespace odesolve
