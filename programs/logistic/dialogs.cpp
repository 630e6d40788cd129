// logistic's text screen and its r prompt.
#include <string>

#include "kit.h"
#include "logistic.h"
#include "platform/platform.h"
#include "prompt.h"

using namespace mw;

namespace logistic {

// Runs once per pass, right before readr, so the prompt lands under the table. The test compares
// this text character by character, trailing blanks included. Literals with umlauts or ß carry
// _cp; the others are plain ASCII.
void textscreen() {
    const std::string plus65(65, '+');
    WriteLn();
    WriteLn(plus65);
    WriteLn("+++++++++++++Logistische Parabel und Logistische Kurve+++++++++++");
    WriteLn(plus65);
    WriteLn();
    WriteLn("Der Parameter r für die logistische Parabel  x(n+1)=r*x(n)(1-x(n)"_cp);
    WriteLn("kann frei gewählt werden. "_cp);
    WriteLn("Der Startwert liegt jeweils fest.");
    WriteLn("Gegenübergestellt wird die zeitliche Entwicklung der \"Population\","_cp);
    WriteLn("so daß die üblichen logistischen Kurven sichtbar werden."_cp);
    WriteLn();
    // One sign longer than plus65, so that string can't be reused here.
    WriteLn(std::string(66, '+'));
    WriteLn();
    WriteLn("lohnende Werte für r :     "_cp);
    WriteLn("0.8 1    Typ 1     ");
    WriteLn("     1  1.8  2  2.8  3    Typ 2 ");
    WriteLn("                     3  3.4  3.46  3.5     Typ 3 ");
    WriteLn("                                   3.5   3.72   3.9 4    Typ 4 ");
    WriteLn("                                                    4.1    Typ 5");
}

double readr() {
    double r = 0;
    // A number outside the range only brings the prompt again, without the tone.
    askuntil(
        r,
        [](double& answer) {
            // Written inside the callback so that every attempt shows it again: 6, -3.5, -3.0001,
            // then 2.8 gives four prompts. An empty line counts as refused text.
            Write("r eingeben:   ");
            return readfirstnumber(answer, blankline::refused);
        },
        [](double answer) { return answer >= rlow && answer < rhigh; }, [] {});
    return r;
}

}  // namespace logistic
