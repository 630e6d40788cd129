#include "colours.h"

#include "platform/crt.h"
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

void refusaltone() {
    Sound(220);
    Delay(200);
    NoSound();
}

// One whole number on a line of its own, blanks around it allowed. Anything
// else, and numbers that do not fit the 16-bit variable, sound the tone and
// the question is put again on the next line.
void readcolourline(const std::string& question, int16_t& colour) {
    for (;;) {
        Write(question + fmtint(colour, 3) + "     ");
        std::string line = ReadLine();
        while (!line.empty() && line.back() == ' ') line.pop_back();
        long v;
        if (texttoint(line, v) && v >= -32768 && v <= 32767) {
            colour = static_cast<int16_t>(v);
            return;
        }
        refusaltone();
    }
}

}  // namespace

void colourdialoglsystem(std::string& mode, int16_t& background, int16_t& pena, int16_t& penb) {
    ClrScr();
    colourlist(false);
    WriteLn("Im Modus SchwarzWeiß  "_cp);
    WriteLn("         <DRUCK> oder <SH><Druck> ein gedruckts Bild möglich."_cp);
    if (choosemode(mode)) {
        WriteLn("Anfangsbelegung    Hintergrund 0, Stift_a 5, Stift_b  2");
        WriteLn();
        askcolour("Hintergrundfarbe: ", background);
        askcolour("Zeichenfarbe a   : ", pena);
        askcolour("Zeichenfarbe b    : ", penb);
    } else {
        background = 0;
        pena = 15;
        penb = 15;
    }
}

void colourdialogodesolve(std::string& mode, int16_t& backcolour, int16_t& pencolour, int16_t& axescolour) {
    ClrScr();
    colourlist(false);
    WriteLn("Im Modus SchwarzWeiß  ist mit "_cp);
    WriteLn("         <DRUCK> oder <SH><Druck> ein gedruckts Bild möglich."_cp);
    WriteLn();
    WriteLn("Im DGL-Programm lassen sich Zeichenfarben nicht abschalten.");
    WriteLn();
    if (choosemode(mode)) {
        WriteLn("Anfangsbelegung            Hintergrung 6, Stift 15, Achsen  2");
        WriteLn();
        askcolour("Hintergrundfarbe: ", backcolour);
        askcolour("Zeichenfarbe    : ", pencolour);
        askcolour("Achsenfarbe     : ", axescolour);
    } else {
        backcolour = 0;
        pencolour = 15;
        axescolour = 15;
    }
}

void colourdialogconics(int16_t& backcolour, int16_t& pencolour, int16_t& axescolour) {
    colourlist(false);
    WriteLn("Farben für Schwarzweiß-Druck sind Hint.0, Stift 15, Achse 15  "_cp);
    WriteLn("Anfangsbelegung            Hintergrung 6, Stift 15, Achsen  2");
    WriteLn();
    askcolour("Hintergrundfarbe: ", backcolour);
    askcolour("Zeichenfarbe    : ", pencolour);
    askcolour("Achsenfarbe     : ", axescolour);
    WriteLn();
    WriteLn();
}

void colourdialoglife(int16_t& background, int16_t& cell, int16_t& infobar, int16_t& grid) {
    WriteLn();
    colourlist(true);
    struct question {
        const char* line;
        const char* start;
        int16_t& colour;
    };
    const question questions[] = {
        {"Wählen Sie die Hintergrundfarbe:  ", "anfangs 6, eben war es ", background},
        {"Wählen Sie die Zellenfarbe        ", "anfangs 2, eben war es ", cell},
        {"Wählen Sie die Farbe der Infoleiste  ", "anfangs 8, eben war es ", infobar},
        {"Wählen Sie die Gitterfarbe:       ", "anfangs 15, eben war es ", grid},
    };
    for (const question& q : questions) {
        WriteLn(utf8tocp437(q.line));
        readcolourline(q.start, q.colour);
        WriteLn();
    }
    WriteLn();
}

}  // namespace mw
