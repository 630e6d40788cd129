// conics: conic sections and families of relations in a coordinate system the
// user sets up. Single curves from their parameters (sine, ellipse,
// hyperbola), seven animated classical constructions of ellipse, hyperbola and
// parabola, and families of relations: a ring pattern decided pixel by pixel,
// concentric circles round two centres, the confocal hyperbolas.
//
// Keys of the stock menu: s r k y z w h l t g f p q a, e ends.
//
// Files: conics.h (this: the record and every routine), model.cpp (the ring
// pattern's values), dialogs.cpp (title and parameter dialog), curves.cpp (the
// four curve routines), constructions.cpp (the seven constructions),
// families.cpp (the relation families), conics.cpp (stock, dispatch, the run).
#pragma once
#include <string>
#include <vector>

#include "platform/host.h"

namespace conics {

inline const mw::programinfo info{.name = "conics", .rounding = mw::halfrounding::awayfromzero};

// --- the record ---

// The shared parameters of the curves, in units: the record of one run.
struct conicsstate {
    double axisa = 15;  // semi-axis a ("große  Halbachse a")
    double axisb = 8;   // semi-axis b
    double parp = 3;    // parabola parameter p: distance of focus and directrix
    double parq = 1.0 / 6;  // 1/(2p), the upright parabola's opening factor
    double centrex = 0, centrey = 0;  // centre of ellipse and hyperbola, vertex of the upright parabola
};

// --- model (model.cpp) ---

// The value whose rounded parity colours the ring pattern.
double ringvalue(double x, double y);
// The colour of a pixel of the ring pattern: 15 where the rounded |f| is even,
// 16 (shown as the background) where it is odd.
int ringcolour(double f);

// --- dialogs (dialogs.cpp) ---

// The parameter dialog: a and p that cannot be drawn are refused and asked again.
void conicdialog(conicsstate& s);
// The title banner; returns the colour flag the answer gives.
int titlescreen();

// --- curves (curves.cpp) ---

void drawellipse(double x0, double y0, double a, double b);
// Both branches of x²/a² − y²/b² = 1 round (x0, y0), each from its vertex to
// the screen edge it moves towards; nothing for a <= 0.
void drawhyperbola(double x0, double y0, double a, double b);
// y = k·(x − x1)² + y1 for x from −15 to 15.
void drawparabolaup(double x1, double y1, double k);
// x = k·(y − y1)² + x1 for y from −15 to 15.
void drawparabolaside(double x1, double y1, double k);

// --- constructions (constructions.cpp) ---

enum class construction { hyperbolastring, rod, gardener, ellipsestring, directrix, envelope, reflection };
void construct(const conicsstate& s, construction c);

// --- families (families.cpp) ---

enum class family { rings, circles, hyperbolas, circleswithhyperbolas };
// The confocal hyperbolas leave a and b of s at their last values.
void drawfamily(conicsstate& s, family f);

// --- the program (conics.cpp) ---

// The stock's lines in menu order, each with its key at the end.
const std::vector<std::string>& stocklines();
// Draws the stock entry of a key, as typed; a key without an entry draws nothing.
void drawentry(conicsstate& s, int key);
int run();

}  // namespace conics
