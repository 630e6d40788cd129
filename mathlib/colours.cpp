#include "colours.h"

#include "platform/run/keyboard.h"
#include "platform/screen/crt.h"
#include "platform/cp437.h"
#include "prompt.h"

namespace mw {

// Written as bytes rather than through _cp, so that the strings are ready
// before any other static initialiser might read them.
const std::string modecolour = "farbig";
const std::string modemonochrome = "schwarz-wei\xE1";

namespace {

// The first table line differs in the Life programs, where colour 0 is also
// the background of the board and 12 is named differently.
void colourlist(bool life) {
    WriteLn("Als Farbnummern stehen 0 bis 15 zur Verfügung."_cp);
    if (life)
        WriteLn("0=Hintergr(Schwarz)4=rot        8=dunk.grau      12=hellrot");
    else
        WriteLn("0=Schwarz          4=rot        8=dunk.grau      12=rosa");
    WriteLn("1=blau             5=lila       9=hellblau       13=pink");
    WriteLn("2=grün             6=ocker     10=hellgrün       14=gelb"_cp);
    WriteLn("3=türkis           7=hellgrau  11=lichtblau      15=weiß"_cp);
    WriteLn();
}

void askcolour(const std::string& label, int16_t& colour) {
    Write(label);
    readint(colour);
    WriteLn();
    WriteLn();
}

// Only "f" chooses colour. Enter keeps the shown mode, and a user who keeps
// "farbig" means to stay in colour, so the kept text counts as "f" too.
bool choosemode(std::string& mode) {
    WriteLn("Wähle den Modus  farbig <f> oder  Schwarzweiß <s>"_cp);
    readstring(mode);
    WriteLn();
    bool colour = mode == "f" || mode == modecolour;
    mode = colour ? modecolour : modemonochrome;
    return colour;
}

// One whole number on a line of its own, blanks around it allowed; an empty
// line keeps the value, as every prompt of the suite does. Anything else, and
// numbers that do not fit the 16-bit variable, sound the tone and the
// question is put again on the next line.
void readcolourline(const std::string& question, int16_t& colour) {
    for (;;) {
        Write(question + fmtint(colour, 3) + "     ");
        std::string line = ReadLine();
        while (!line.empty() && line.back() == ' ') line.pop_back();
        if (line.empty()) return;
        long v;
        if (texttoint(line, v) && v >= -32768 && v <= 32767) {
            colour = static_cast<int16_t>(v);
            return;
        }
        refusaltone();
    }
}

}  // namespace

bool colourdialog(const colourtexts& texts, std::initializer_list<colourquestion> questions, std::string* mode) {
    if (texts.clear) ClrScr();
    colourlist(texts.lifetable);
    for (const char* line : texts.intro) WriteLn(utf8tocp437(line));
    bool colour = !texts.modechoice || choosemode(*mode);
    if (colour) {
        if (texts.startline) {
            WriteLn(utf8tocp437(texts.startline));
            WriteLn();
        }
        for (const colourquestion& q : questions) askcolour(utf8tocp437(q.label), q.colour);
    } else {
        for (const colourquestion& q : questions) q.colour = q.monochrome;
    }
    for (int i = 0; i < texts.closinglines; ++i) WriteLn();
    return colour;
}

void colourlinedialog(std::initializer_list<colourline> questions) {
    WriteLn();
    colourlist(true);
    for (const colourline& q : questions) {
        WriteLn(utf8tocp437(q.question));
        readcolourline(utf8tocp437(q.start), q.colour);
        WriteLn();
    }
    WriteLn();
}

}  // namespace mw
