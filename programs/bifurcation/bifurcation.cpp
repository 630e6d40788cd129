// Sections: reading numbers; title and instructions; the pass's dialog;
// picture; run.
#include "bifurcation.h"

#include <limits>
#include <string>

#include "kit.h"
#include "platform/hardcopy.h"
#include "platform/platform.h"
#include "turtle.h"

using namespace mw;

namespace bifurcation {

diagramsettings diagramof(const bifstate& st) {
    diagramsettings d;
    d.kind = st.kind;
    d.points = st.print || st.monitor == palette::white ? palette::white : palette::colours;
    d.rmin = st.rmin, d.rmax = st.rmax;
    d.n = st.n, d.v = st.v, d.s = st.s;
    return d;
}

// --- reading numbers ---

namespace {

std::string firstword(const std::string& line) {
    const size_t start = line.find_first_not_of(" \t");
    if (start == std::string::npos) return {};
    const size_t end = line.find_first_of(" \t", start);
    return line.substr(start, end == std::string::npos ? std::string::npos : end - start);
}

// The first word of a line as a number of the variable's range; false when
// it is no number or does not fit.
bool firstreal(const std::string& line, double& value) { return texttoreal(firstword(line), value); }

bool firstint(const std::string& line, long lowest, long highest, long& value) {
    long v;
    if (!texttoint(firstword(line), v) || v < lowest || v > highest) return false;
    value = v;
    return true;
}

// Writes the prompt (with a line end when it stands on a line of its own)
// and reads lines until one begins with an answer that reads; each refused
// line sounds the tone and brings the same prompt again.
template <class Reads>
void ask(const std::string& prompt, bool ownline, Reads reads) {
    for (;;) {
        if (ownline)
            WriteLn(prompt);
        else
            Write(prompt);
        if (reads(ReadLine())) return;
        refusaltone();
    }
}

double askreal(const std::string& prompt) {
    double v = 0;
    ask(prompt, false, [&](const std::string& line) { return firstreal(line, v); });
    return v;
}

long askint(const std::string& prompt, bool ownline, long lowest, long highest) {
    long v = 0;
    ask(prompt, ownline, [&](const std::string& line) { return firstint(line, lowest, highest, v); });
    return v;
}

}  // namespace

// --- title and instructions ---

namespace {

palette title() {
    ClrScr();
    const char* stars = "************************************************************";
    writebanner({"                 Feigenbaumscenario", stars, stars});
    WriteLn("Drücke   s   , wenn du einen Schwarz-Weiß-Monitor hast."_cp);
    WriteLn("Drücke   f   oder  ╝ , wenn du einen Farb-Monitor hast."_cp);
    return onekey() == 's' ? palette::white : palette::colours;
}

model instructions() {
    ClrScr();
    for (const char* line : {
             "Die Folge x(n+1)= r* x(n) *( 1-x(n) )  ,",
             "die zur logistischen Parabel gehört,",
             "zeigt für 3 < r < 4",
             "bei kleinen Änderungen für r große Unterschiede im Verhalten.",
             "Sie ist nicht kontrahierend, kann aber nicht aus [0,1) heraus.",
             "",
             "Von oben nach unten ist eine r-Achse, von links nach rechts",
             "die x-Achse vorzustellen. Für jeden diskreten r-Wert wird",
             "die Formel n mal iteriert, dann die nächsten n Werte graphisch",
             "dargestellt.",
             "Für große n-Werte (über 1000) dauert es unnötig lange.",
             "Für kleine n-Werte (unter 20) geht es zwar schnell,",
             "es zeigen sich aber evt.Nebeneffekte.",
             "",
             "Wenn Wasser aus einem Hahn tropft, und der Wasserspiegel",
             "sich dauernd ändert, muß mann sich vorstellen, daß",
             "sich r stetig ändert.Dann entsteht aber fast dasselbe ",
             "Feigenbaumdiagramm.",
             "Dies kann man sich bei Option w ansehen.",
             "",
         })
        WriteLn(utf8tocp437(line));
    Write("Für das Wassertropfenmodell <w> drücken, sonst ╝ "_cp);
    return onekey() == 'w' ? model::waterdrop : model::logistic;
}

// --- the pass's dialog ---

bool askprint() {
    ClrScr();
    Write("Soll die Graphik dann gedruckt werden ?  j  / andere Taste für NEIN "_cp);
    const bool print = onekey() == 'j';
    WriteLn();
    return print;
}

void rangehints() {
    WriteLn("Grenzen für den Parameter r   lohnend z.B. 2.9 < r < 4  "_cp);
    WriteLn("Grenzen r vor dem 1. Chaos                 3.4 < r < 3.6  ");
    WriteLn("Grenzen r für die ersten Inseln          3.57  < r < 3.59  "_cp);
    WriteLn("Grenzen r für die zweitgrößte Insel      3.735 < r < 3.745  "_cp);
    WriteLn("Grenzen r für die ganz große Insel       3.82  < r < 3.87   "_cp);
    WriteLn();
}

constexpr long lo16 = std::numeric_limits<int16_t>::min(), hi16 = std::numeric_limits<int16_t>::max();
constexpr long lo32 = std::numeric_limits<int32_t>::min(), hi32 = std::numeric_limits<int32_t>::max();

int32_t askprerun() {
    return static_cast<int32_t>(askint("Wie lang soll der Vorlauf im Dunkeln sein ? (0 z.B.)", true, lo16, hi16));
}

int16_t asksequences() {
    WriteLn("Bei kleiner Zahl der Iterationen( Eingabe unten) und");
    WriteLn("kleinem Vorlauf lohnt es , mehrere Folgen zu betrachten.");
    return static_cast<int16_t>(askint("Anzahl der Folgen im Intervall [0.1, 0.9] ? 1 reicht meist.", false, lo16, hi16));
}

int32_t asksteps(model kind) {
    const char* prompt = kind == model::waterdrop
                             ? "Wie oft soll die Iteration wiederholt werden? (z.B.100000 oder mehr)"
                             : "Wie oft soll die Iteration wiederholt werden? (222 z.B.)";
    return static_cast<int32_t>(askint(prompt, true, lo32, hi32));
}

}  // namespace

// --- picture ---

void drawpicture(const bifstate& st) {
    const int w = GetMaxX(), h = GetMaxY();
    MoveTo(0, 50);
    LineTo(0, h - 10);
    LineTo(10, h - 20);
    OutTextXY(2, 50, "Feigenbaum-Szenario");
    OutTextXY(2, 60, "Stufe ");
    OutTextXY(45, 60, std::to_string(st.n));
    OutTextXY(2, 70, "Vorlauf ");
    OutTextXY(65, 70, std::to_string(st.v));
    OutTextXY(2, 80, "Parameter r von ");
    OutTextXY(2, 90, fmtexp(st.rmin));
    OutTextXY(2, 100, "bis");
    OutTextXY(2, 110, fmtexp(st.rmax));
    OutTextXY(2, h - 30, "r ");
    if (st.kind == model::waterdrop) OutTextXY(2, 130, "Wassertropfenmodell");
    diagram(diagramof(st), w, h, [](int x, int y, int colour) { PutPixel(x, y, colour); });
}

// --- run ---

int run() {
    bifstate st;
    st.monitor = title();
    do {
        WriteLn("Anleitung und Modellauswahl (j    /   n oder ╝)?"_cp);
        if (onekey() == 'j') st.kind = instructions();
        st.print = askprint();
        rangehints();
        st.rmin = askreal("min Wert: ");
        st.rmax = askreal("max Wert: ");
        if (st.kind == model::waterdrop) {
            st.v = askprerun();
            st.s = asksequences();
        }
        st.n = asksteps(st.kind);
        graphstart();
        // The logistic model runs N steps in the dark too.
        if (st.kind == model::logistic) st.v = st.n;
        drawpicture(st);
        ReadLine();
        if (st.print) hardcopy(false);
        CloseGraph();
        WriteLn("nochmal (j  oder ╝    /   n)?"_cp);
    } while (onekey() != 'n');
    return 0;
}

}  // namespace bifurcation
