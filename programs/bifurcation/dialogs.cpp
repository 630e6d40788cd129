// bifurcation's dialogs: the title, the instructions and the questions of a
// pass, numbers read from the first word of a line.
//
// Sections: reading numbers; title and instructions; the pass's dialog.
#include <limits>
#include <string>

#include "bifurcation.h"
#include "kit.h"
#include "platform/platform.h"
#include "prompt.h"

using namespace mw;

namespace bifurcation {

// --- reading numbers ---

namespace {

// Writes the prompt (with a line end when it stands on a line of its own)
// and reads lines until one begins with a number that fits; each refused line
// sounds the tone and brings the same prompt again.
template <class T, class Fits>
T askline(const std::string& prompt, bool ownline, Fits fits) {
    T v = 0;
    askuntil(
        v,
        [&](T& answer) {
            // The prompt is written inside the reader, so a repeated read brings it back without a
            // loop here.
            if (ownline)
                WriteLn(prompt);
            else
                Write(prompt);
            return readfirstnumber(answer, blankline::refused);
        },
        fits);
    return v;
}

}  // namespace

// Any number that can be read passes, as the test is always true. Nothing orders two answers
// either: an rmin above rmax just turns the diagram upside down.
double askreal(const std::string& prompt) {
    return askline<double>(prompt, false, [](double) { return true; });
}

// Both bounds are themselves allowed. Callers cast the result to a narrower type, so the bounds
// they pass must fit that type.
long askint(const std::string& prompt, bool ownline, long lowest, long highest) {
    return askline<long>(prompt, ownline, [&](long v) { return v >= lowest && v <= highest; });
}

// --- title and instructions ---

palette title() {
    ClrScr();
    const char* stars = "************************************************************";
    writebanner({"                 Feigenbaumscenario", stars, stars});
    WriteLn("Drücke   s   , wenn du einen Schwarz-Weiß-Monitor hast."_cp);
    WriteLn("Drücke   f   oder  ╝ , wenn du einen Farb-Monitor hast."_cp);
    // Only a small s chooses white; every other key, a capital S included, gives colours.
    return onekey() == 's' ? palette::white : palette::colours;
}

model instructions() {
    ClrScr();
    // These literals stay UTF-8 in the list and are converted one by one as they are written,
    // unlike the single lines with _cp.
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

// Advice only: askreal does not hold the answers to these ranges.
void rangehints() {
    WriteLn("Grenzen für den Parameter r   lohnend z.B. 2.9 < r < 4  "_cp);
    WriteLn("Grenzen r vor dem 1. Chaos                 3.4 < r < 3.6  ");
    WriteLn("Grenzen r für die ersten Inseln          3.57  < r < 3.59  "_cp);
    WriteLn("Grenzen r für die zweitgrößte Insel      3.735 < r < 3.745  "_cp);
    WriteLn("Grenzen r für die ganz große Insel       3.82  < r < 3.87   "_cp);
    WriteLn();
}

namespace {

constexpr long lo16 = std::numeric_limits<int16_t>::min(), hi16 = std::numeric_limits<int16_t>::max();
constexpr long lo32 = std::numeric_limits<int32_t>::min(), hi32 = std::numeric_limits<int32_t>::max();

}  // namespace

// The range is that of 16 bits although the result is wider. A negative answer is let through and
// means no steps in the dark, since the loop in prerun then never starts.
int32_t askprerun() {
    return static_cast<int32_t>(askint("Wie lang soll der Vorlauf im Dunkeln sein ? (0 z.B.)", true, lo16, hi16));
}

// The text says the iterations are entered further down, so this question belongs before asksteps.
// The answer is not final: sequencecount keeps 5 sequences of 100000 steps without a Vorlauf, but
// makes 100001 steps (500005 in all) a single sequence.
int16_t asksequences() {
    WriteLn("Bei kleiner Zahl der Iterationen( Eingabe unten) und");
    WriteLn("kleinem Vorlauf lohnt es , mehrere Folgen zu betrachten.");
    return static_cast<int16_t>(askint("Anzahl der Folgen im Intervall [0.1, 0.9] ? 1 reicht meist.", false, lo16, hi16));
}

// The number means different things in the two models, hence the two examples. The logistic model
// takes it for every row, once in the dark and once drawn, so 222 is 444 steps a row. The
// water-drop model spreads it over all rows of a sequence: 100000 over 429 rows is about 233 a
// row.
int32_t asksteps(model kind) {
    const char* prompt = kind == model::waterdrop
                             ? "Wie oft soll die Iteration wiederholt werden? (z.B.100000 oder mehr)"
                             : "Wie oft soll die Iteration wiederholt werden? (222 z.B.)";
    // Zero and negative numbers are accepted too, and then no point is drawn.
    return static_cast<int32_t>(askint(prompt, true, lo32, hi32));
}

}  // namespace bifurcation
