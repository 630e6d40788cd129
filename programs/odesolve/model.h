// The computing of odesolve, without a screen: the nine equations, the three
// methods filling their tables, the exact values and the listing's rows.
#pragma once
#include <string>
#include <vector>

#include "odesolve.h"

namespace odesolve {

struct equationrow {
    double x0, y0;                  // start point
    double xmin, xmax, ymin, ymax;  // the window the equation dialog installs
    double K;                       // constant of the exact solution
    bool hasexact;                  // equations 3 and 4 have none
};

// Row e (1 ... 9) of the stock.
const equationrow& equationstock(int e);

// f(x, y) of equation e, computed as the formula is written.
double slope(int e, double x, double y);
// The exact solution of equation e through its constant K. For equations 8
// and 9 a value beyond 4000 in size is cut to 4000 with its sign.
double exactsolution(int e, double x, double K);

// A run stops at the first step whose value reaches this limit; the value is kept.
constexpr double runlimit = 3200;

// The table a method writes (not the comparison).
valuetable& methodtable(odesolvestate& s, method m);
const valuetable& methodtable(const odesolvestate& s, method m);
int methodindex(method m);

// One step of a method from (x, y) to x + h; not a finite number when any
// stage of it is not.
double methodstep(method m, int e, double x, double y, double h);

// Computes up to n steps of width h of equation e with method m (not the
// comparison) from the equation's start point into xtable and the method's
// table; the record keeps the equation's constant and whether it has an exact
// solution, for the exact curve and the listing. The step that reaches
// runlimit is kept and ends the run, one that is not a finite number ends it
// unkept.
runsteps computerun(odesolvestate& s, method m, int e, double h, int n);

// The exact values at the points k*h + x0, k = 0 ... n.
void fillexacttable(odesolvestate& s, int e, double K, double h, int n);

// The header and the rows of the listing of the last run: up to the step at
// which it stopped; in a comparison up to the longest run, "---" for a run
// that had stopped.
std::vector<std::string> listingrows(const odesolvestate& s);

}  // namespace odesolve
