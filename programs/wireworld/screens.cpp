// The screens of wireworld: the main screen with its menu, the field as the
// editor shows it, the editor's screen and the screen of one pass of the play.
//
// Sections: main screen, field on the screen, editor, play.
#include <string>

#include "kit.h"
#include "platform/platform.h"
#include "wireworld.h"

namespace wireworld {

using namespace mw;

// --- main screen ---

namespace {

void menuline(const char* label, const std::string& text, bool high = false) {
    HighVideo();
    Write(label);
    if (!high) LowVideo();
    WriteLn(text);
    LowVideo();
}

}  // namespace

void mainscreen() {
    ClrScr();
    LowVideo();
    const std::string stars(72, '*');
    WriteLn("DRAHTWELT");
    WriteLn();
    WriteLn(stars);
    WriteLn("Regeln: Es gibt vier Zelltypen, nämlich"_cp);
    WriteLn("        Wand = " + std::string(1, static_cast<char>(wall)) + "  Kopf = " +
            std::string(1, static_cast<char>(head)) + "  Schwanz = " + std::string(1, static_cast<char>(tail)) +
            "  Draht = " + std::string(1, static_cast<char>(wire)) + "(schwarz)");
    WriteLn();
    WriteLn("        Wand    bleibt  Wand");
    WriteLn("        Kopf    wird    Schwanz");
    WriteLn("        Schwanz wird    Draht");
    WriteLn("        Draht   wird    Kopf   genau dann, wenn");
    WriteLn("                               1 oder 2 Köpfe unter den 8 Nachbarn sind."_cp);
    WriteLn(stars);
    WriteLn();
    menuline("-1- ", "Feld editieren (Drahtwelt aufbauen oder weiterbauen)");
    menuline("-2- ", "Spielen", true);
    menuline("-3- ", "Feld laden tippe zB.  feld1.dat");
    menuline("-4- ", "Feld speichern");
    menuline("-5- ", "Quellrhythmus ändern"_cp);
    menuline("-z- ", "Programm verlassen");
}

// --- field on the screen ---

namespace {

// Board rows 1..22 from screen row 2, one line each. The cells go out as
// glyphs, so a byte a file brought (a bell, a line feed) is only a sign.
template <class Cell>
void showrows(Cell&& cell) {
    GotoXY(1, 2);
    std::string line(fieldcolumns, ' ');
    for (int i = 1; i <= fieldrows; ++i) {
        for (int j = 1; j <= fieldcolumns; ++j) line[j - 1] = static_cast<char>(cell(i, j));
        WriteGlyphs(line);
        WriteLn();
    }
}

}  // namespace

void showfield(const wireworldstate& s) {
    showrows([&](int i, int j) { return s.issource(i, j) ? source : s.now().at(i, j); });
}

// --- editor ---

void editorscreen(const wireworldstate& s) {
    ClrScr();
    LowVideo();
    WriteLn("AUFBAU: Draht:<Space> Kopf:<k> Schwanz:<.> Wand:<w> Quelle<q>");
    showfield(s);
    HighVideo();
    Write("SPIELEN:<s>");
    LowVideo();
    Write(" Draht_Inhalt löschen:<l> alles löschen:<!>, zum Menue <m>"_cp);
}

// --- play ---

// The screen of one pass: the generation from which the next one is computed.
void showpass(const wireworldstate& s) {
    GotoXY(1, 24);
    HighVideo();
    Write("DRAHT_WELT_SPIEL        Zug " + std::to_string(s.steps - 1) + "<╜> "_cp);
    LowVideo();
    WriteLn("                       zum Menue <m>");
    showrows([&](int i, int j) { return shown(s, i, j); });
}

}  // namespace wireworld
