// The text screens of odesolve.
//   --- title ---
//   --- equation dialog ---
//   --- listing ---
#include <algorithm>
#include <cstdio>
#include <optional>
#include <string>

#include "coords.h"
#include "kit.h"
#include "model.h"
#include "odesolve.h"
#include "platform/platform.h"
#include "prompt.h"

using namespace mw;

namespace odesolve {

// --- title ---

void titlescreen() {
    ClrScr();
    bannerkey(
        {
            "        ************************************************",
            "        *                                              *",
            "        *         Differentialgleichungen              *",
            "        *                                              *",
            "        ************************************************",
            "        *                                              *",
            "        *           Numerische Verfahren               *",
            "        *                                              *",
            "        *   Euler-Verfahren, Verfahren von Heun        *",
            "        *          Runge-Kutta-Verfahren               *",
            "        *                                              *",
            "        *                                              *",
            "        ************************************************",
            "        *  Ein Baustein der Entwicklungsumgebung       *",
            "        *                                              *",
            "        *  für Funktionen, Funktionenscharen           *",
            "        *  und Scharen von Relationen                  *",
            "        *                                              *",
            "        ************************************************",
            "        *                                              *",
            "        * Taste  ╝  drücken                            *",
        },
        0);
}

// --- equation dialog ---

namespace {

void emptylines(int n) {
    for (int i = 0; i < n; ++i) WriteLn();
}

// Row i holds equation i + 1: the formula, then the start condition. picturetext takes these texts
// apart, so keep their shape: a key of three characters, perhaps "wie " with a one-digit number,
// and in the second text "mit " or else "aber " with a "y(" after it. The start values must agree
// with x0 and y0 in the stock of model.cpp.
const char* const items[9][2] = {
    {"<1>             dy/dx = sin 2x  -  2 y sin x", "                                              mit  y(0) = 0 "},
    {"<2>             dy/dx = y  +  exp(X)  ", "                                              mit  y(0) = 1 "},
    {"<3>             dy/dx = y*y  +  3x  ", "                                              mit  y(0) = 1 "},
    {"<4>             dy/dx =Wurzel(x+y) ", "                                              mit  y(1) = 1 "},
    {"<5>             dy/dx =x-y ", "                                              mit  y(1) = 1 "},
    {"<6>          ( dy/dx ) hoch 3 = 27 y hoch 2           ", "                                              mit  y(1) = 0 "},
    {"<7> wie 6    ( dy/dx ) hoch 3 = 27 y hoch 2           ", "             aber anderere Anfangsbedingungen      y(1) = -2 "},
    {"<8>             dy/dx = 1-y/x ", "                                              mit  y(1) = 0.5 "},
    {"<9> wie 8       dy/dx = 1-y/x          ", "             aber anderere Anfangsbedingungen      y(1) = 1.5 "},
};

void writestock() {
    WriteLn("              DGL 1. Ordnung numerisch ");
    WriteLn("Auswahl:");
    WriteLn();
    for (int i = 0; i < 9; ++i) {
        WriteLn(items[i][0]);
        WriteLn(items[i][1]);
        if (i < 4) WriteLn();
    }
}

// The method a character chooses, if any.
std::optional<method> methodfor(char c) {
    switch (c) {
    case 'e': return method::euler;
    case 'h': return method::heun;
    case 'r': return method::rungekutta;
    case 'a': return method::comparison;
    }
    return std::nullopt;
}

// readstring until the first character of the answer is accepted; a refused
// answer sounds the tone and the question comes again with the last valid one.
template <class Accept>
std::string askuntil(const std::string& last, Accept accept) {
    for (;;) {
        // Each round starts from the last valid answer, so nothing of a refused one is carried
        // over. Only the first character is judged, but the whole text is returned; callers may
        // read text[0] because an empty answer is refused.
        std::string text = last;
        readstring(text);
        if (!text.empty() && accept(text[0])) return text;
        refusaltone();
        WriteLn();
    }
}

// The tables hold 200 steps; a count outside 0 ... 200 is refused.
int16_t askstepcount(int16_t last) {
    for (;;) {
        Write("Schrittzahl  n ; ");
        int16_t n = last;
        readint(n);
        // Zero passes and gives a run of the start point alone. The upper bound matters because
        // computerun writes entry n of the tables in its nth step.
        if (n >= 0 && n <= maxsteps) return n;
        refusaltone();
    }
}

}  // namespace

// Takes formula and start condition from the menu texts. Equation 7 gives "Gleichung 7: ( dy/dx )
// hoch 3 = 27 y hoch 2" and "mit y(1) = -2", followed by a line for the method and one for the
// steps.
std::string picturetext(const odesolvestate& s) {
    auto squeezed = [](std::string t) {
        std::string out;
        // A space is kept only after a character that is no space. This drops leading spaces and
        // shortens a run to one; the loop after it removes what is left at the end.
        for (char c : t)
            if (c != ' ' || (!out.empty() && out.back() != ' ')) out += c;
        while (!out.empty() && out.back() == ' ') out.pop_back();
        return out;
    };
    // Clamped so that items is not read out of bounds; a record with equation 0 is described as
    // equation 1.
    const int e = std::clamp(s.equation, 1, 9) - 1;
    std::string eq = squeezed(items[e][0] + 3);
    // "wie 6 ( dy/dx ) ..." loses its first five characters, and squeezing again removes the space
    // that then leads.
    if (eq.rfind("wie ", 0) == 0) eq = squeezed(eq.substr(5));
    std::string t = "Gleichung " + std::to_string(e + 1) + ": " + eq + "\n";
    std::string start = squeezed(items[e][1]);
    // "aber anderere Anfangsbedingungen y(1) = -2" becomes "y(1) = -2", and the next line puts
    // "mit " in front. A text with "aber " but no "y(" would make substr throw.
    if (start.rfind("aber ", 0) == 0) start = start.substr(start.find("y("));
    t += start.rfind("mit ", 0) == 0 ? start + "\n" : "mit " + start + "\n";
    // Indexed by the enumerator's number, so the order has to follow the declaration of method.
    const char* names[] = {"Euler", "Heun", "Runge-Kutta", "Euler, Heun und Runge-Kutta im Vergleich"};
    t += std::string("Verfahren: ") + names[static_cast<int>(s.chosen)] + "\n";
    char h[32];
    std::snprintf(h, sizeof h, "%g", s.h);
    t += std::string("Schrittweite h = ") + h + ", Schrittzahl n = " + std::to_string(s.n) + "\n";
    return t;
}

void equationdialog(odesolvestate& s) {
    ClrScr();
    writestock();
    WriteLn();
    s.equationtext = askuntil(s.equationtext, [](char c) { return c >= '1' && c <= '9'; });
    s.equation = s.equationtext[0] - '0';
    emptylines(2);

    installwindow(s.equation);

    WriteLn();
    WriteLn("<e> für Verfahren nach EULER"_cp);
    WriteLn("<h> für Verfahren von HEUN , Runge-Kutta (2.Ordnung)"_cp);
    WriteLn("<r> für Verfahren Runge-Kutta (4.Ordnung)"_cp);
    WriteLn("<a> für beide Verfahren im Vergleich"_cp);
    emptylines(2);
    s.methodtext = askuntil(s.methodtext, [](char c) { return methodfor(c).has_value(); });
    // askuntil returns only a text whose first character methodfor knows, so the optional holds a
    // value here.
    s.chosen = *methodfor(s.methodtext[0]);
    emptylines(2);

    Write("Schrittweite h : ");
    // No range check follows: the model accepts zero and negative widths, and the step count
    // bounds the run whatever h is.
    readreal(s.h, 2, 6);
    WriteLn();
    s.n = askstepcount(s.n);
    emptylines(2);
}

// --- listing ---

void listingoffer(const odesolvestate& s) {
    WriteLn("<w>  Werte der vorigen Zeichnung ansehen oder mit ╝  weiter"_cp);
    WriteLn();
    if (onekey() != 'w') return;
    // computerun does not set s.equation, so this number fits the rows below only while the record
    // still names the equation of the last run. The sum makes a single digit.
    WriteLn("Gewählt war Gleichung "_cp + std::string(1, static_cast<char>('0' + s.equation)) + " .");
    WriteLn();
    for (const std::string& row : listingrows(s)) WriteLn(row);
    WriteLn("_________________________________________________________________________");
    ReadLine();
}

}  // namespace odesolve
