// The screens of wireworld: the main screen with its menu, the editor, the
// play one generation per key, the field-file dialogs and the rhythm dialog.
//
// Sections: main screen, field on the screen, editor, play, dialogs, program.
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

// The editor shows a source as "Q" whatever its board holds at the moment.
void showfield(const wirestate& s) {
    showrows([&](int i, int j) { return s.issource(i, j) ? source : s.now().at(i, j); });
}

}  // namespace

// --- editor ---

namespace {

enum class editend { menu, play, restart };

void editorscreen(const wirestate& s) {
    ClrScr();
    LowVideo();
    WriteLn("AUFBAU: Draht:<Space> Kopf:<k> Schwanz:<.> Wand:<w> Quelle<q>");
    showfield(s);
    HighVideo();
    Write("SPIELEN:<s>");
    LowVideo();
    Write(" Draht_Inhalt löschen:<l> alles löschen:<!>, zum Menue <m>"_cp);
}

// The keys of one editing, until the editor is left or starts again.
editend editkeys(wirestate& s) {
    int row = 1, column = 1;
    auto right = [&] { column = column == fieldcolumns ? 1 : column + 1; };
    auto put = [&](cellkind kind, uint8_t glyph) {
        place(s, row, column, kind);
        WriteGlyphs(std::string(1, static_cast<char>(glyph)));
        right();
    };
    for (;;) {
        GotoXY(column, row + 1);
        // An extended key acts by its code: the cursor keys' codes are H, P, K and M.
        keypress k = readkeypress();
        switch (k.extended ? k.scan : k.ch) {
            case ' ': put(cellkind::wire, wire); break;
            case 'k': put(cellkind::head, head); break;
            case '.': put(cellkind::tail, tail); break;
            case 'w': put(cellkind::wall, wall); break;
            case 'q': put(cellkind::source, source); break;
            case keyup: row = row == 1 ? fieldrows : row - 1; break;
            case keydown: row = row == fieldrows ? 1 : row + 1; break;
            case keyleft: column = column == 1 ? fieldcolumns : column - 1; break;
            case keyright: right(); break;
            case 'l':
                clearwires(s);
                showfield(s);
                break;
            case '!': clearall(s); return editend::restart;
            case 'm': return editend::menu;
            case 's': return editend::play;
            default: break;
        }
    }
}

}  // namespace

bool editor(wirestate& s) {
    editend end;
    do {
        editorscreen(s);
        end = editkeys(s);
    } while (end == editend::restart);
    return end == editend::play;
}

// --- play ---

namespace {

// The screen of one pass: the generation from which the next one is computed.
void showpass(const wirestate& s) {
    GotoXY(1, 24);
    HighVideo();
    Write("DRAHT_WELT_SPIEL        Zug " + std::to_string(s.steps - 1) + "<╜> "_cp);
    LowVideo();
    WriteLn("                       zum Menue <m>");
    showrows([&](int i, int j) { return shown(s, i, j); });
}

}  // namespace

void play(wirestate& s) {
    s.steps = 1;
    GotoXY(1, 1);
    HighVideo();
    WriteLn("▓bleibt▓  ■ wird ∙  ∙ wird Draht  Draht wird ■ <-->( ■ oder■■ unter 8 Nachbarn)"_cp);
    LowVideo();
    for (;;) {
        showpass(s);
        generation(s);
        // An extended key is one pass; its scan code never ends the play.
        if (onekey() == 'm') return;
    }
}

// --- dialogs ---

namespace {

std::string askname() {
    WriteLn("Name :");
    return ReadLine();
}

}  // namespace

void loaddialog(wirestate& s) {
    std::string name = askname();
    // The field takes a whole file or stays as it was.
    if (std::optional<fieldbytes> bytes = readfield(name)) {
        decodefield(s, *bytes);
        return;
    }
    WriteLn("Die Datei " + name + " kann nicht gelesen werden.");
    onekey();
}

void savedialog(const wirestate& s) {
    std::string name = askname();
    if (writefield(name, encodefield(s))) return;
    WriteLn("Die Datei " + name + " kann nicht geschrieben werden.");
    onekey();
}

void rhythmdialog(wirestate& s) {
    WriteLn("Eine Quelle Q gibt z.Z. nach " + std::to_string(s.rhythm) + " Takten neue Köpfe aus."_cp);
    // A rhythm of 0 would divide by zero and one above 255 does not fit its byte.
    for (;;) {
        Write("Neuer Quellrhythmus: ");
        long v = 0;
        if (texttoint(ReadLine(), v) && v >= 1 && v <= 255) {
            s.rhythm = static_cast<uint8_t>(v);
            break;
        }
        refusaltone();
    }
    WriteLn("Die Quellen fangen entsprechend ihrer x-Stellung an zu pumpen.");
    Write("Soll diese Phasenverschiebung wirksam sein? j/n ");
    s.phaseshift = static_cast<char>(onekey());
}

// --- program ---

namespace {

enum class choice { edit, play, load, save, rhythm, leave };

choice menuchoice() {
    for (;;) {
        switch (onekey()) {
            case '1': return choice::edit;
            case '2': return choice::play;
            case '3': return choice::load;
            case '4': return choice::save;
            case '5': return choice::rhythm;
            case 'z': return choice::leave;
            default: break;
        }
    }
}

}  // namespace

int run() {
    wirestate s = freshstate();
    for (;;) {
        mainscreen();
        switch (menuchoice()) {
            case choice::edit:
                if (editor(s)) play(s);
                break;
            case choice::play: play(s); break;
            case choice::load: loaddialog(s); break;
            case choice::save: savedialog(s); break;
            case choice::rhythm: rhythmdialog(s); break;
            case choice::leave: return 0;
        }
    }
}

}  // namespace wireworld
