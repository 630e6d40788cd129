// The dialogs of wireworld: the editor, the play one generation per key, the
// field-file dialogs and the rhythm dialog.
//
// Sections: editor, play, dialogs.
#include <string>

#include "kit.h"
#include "platform/platform.h"
#include "platform/run/pointer.h"
#include "wireworld.h"

namespace wireworld {

using namespace mw;

// --- editor ---

namespace {

enum class editend { menu, play, restart };

// The keys of one editing, until the editor is left or starts again.
editend editkeys(wireworldstate& s) {
    int row = 1, column = 1;
    auto right = [&] { column = column == fieldcolumns ? 1 : column + 1; };
    auto put = [&](cellkind kind, uint8_t glyph) {
        place(s, row, column, kind);
        s.chosen = kind;
        WriteGlyphs(std::string(1, static_cast<char>(glyph)));
        right();
    };
    pointerinput pointing(pointermode::paint);
    for (;;) {
        GotoXY(column, row + 1);
        const input in = ReadInput();
        if (!in.iskey()) {
            // A click (a long press too) or a drag puts the element last
            // chosen into every cell it crosses; the cursor stays on the last of them.
            const pointerevent& e = *in.pointer;
            if (e.kind == pointerkind::rclick) continue;
            for (const fieldplace& f : fieldstroke(e.x, e.y, e.x2, e.y2)) {
                row = f.row;
                column = f.column;
                place(s, row, column, s.chosen);
                GotoXY(column, row + 1);
                WriteGlyphs(std::string(1, static_cast<char>(glyphof(s.chosen))));
            }
            continue;
        }
        // An extended key acts by its code: the cursor keys' codes are H, P, K and M.
        keypress k;
        k.ch = static_cast<uint8_t>(in.key);
        if (k.ch == 0) {
            k.extended = true;
            k.scan = static_cast<uint8_t>(ReadKey());
        }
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

bool editor(wireworldstate& s) {
    editend end;
    do {
        editorscreen(s);
        end = editkeys(s);
    } while (end == editend::restart);
    return end == editend::play;
}

// --- play ---

void play(wireworldstate& s) {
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

void loaddialog(wireworldstate& s) {
    std::string name = askname();
    // The field takes a whole file or stays as it was.
    if (std::optional<fieldbytes> bytes = readfield(name)) {
        decodefield(s, *bytes);
        return;
    }
    WriteLn("Die Datei " + name + " kann nicht gelesen werden.");
    onekey();
}

void savedialog(const wireworldstate& s) {
    std::string name = askname();
    if (writefield(name, encodefield(s))) return;
    WriteLn("Die Datei " + name + " kann nicht geschrieben werden.");
    onekey();
}

void rhythmdialog(wireworldstate& s) {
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

}  // namespace wireworld
