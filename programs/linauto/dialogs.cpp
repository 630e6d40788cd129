// linauto's dialogs in the text screen.
//
// Sections: title, settings menu, numbers, end menu.
#include "linauto.h"

#include "kit.h"
#include "platform/platform.h"
#include "prompt.h"

using namespace mw;

namespace linauto {

// --- title ---

void titlescreen() {
    ClrScr();
    // An extended key shows the banner once more before its second code is taken.
    bannerkey({
        "        ************************************************",
        "        *                                              *",
        "        *           Linearer      Automat              *",
        "        *           ---------------------              *",
        "        *                                              *",
        "        ************************************************",
        "        *                                              *",
        "        *                                              *",
        "        *                                              *",
        "        ************************************************",
        "        * Zum entdeckenden S p i e l e n  eingerichtet *",
        "        ************************************************",
        "        *                                              *",
        "        * Taste  ╝  drücken                            *",
    });
}

// --- settings menu ---

menuchoice menukey(int key) {
    // Only these lower-case letters count; an 'S' gives none, and settingsmenu then just shows the
    // menu again.
    switch (key) {
        case 's': return menuchoice::startoccupation;
        case 'n': return menuchoice::neighbourhood;
        case 'l': return menuchoice::survivalrule;
        case 't': return menuchoice::birthrule;
        case 'f': return menuchoice::colour;
        case 'a': return menuchoice::play;
        default: return menuchoice::none;
    }
}

// The loop stops at nb, not at maxcount, so counts above the window size stay in the set unseen:
// with nb 2 the set 1, 2, 3 shows as 1 and 2, and the 3 is back once nb is raised. An empty set
// gives ten blanks.
std::string countline(const countset& set, int nb) {
    std::string text = "     ";
    for (int i = 1; i <= nb; ++i)
        if (set.has(i)) text += fmtint(i, 3);
    return text + "     ";
}

void showmenu(const linautostate& s) {
    ClrScr();
    WriteLn("s    Startbelegung ändern, sie steht auf "_cp + std::to_string(s.p) + " % ");
    WriteLn("     ");
    WriteLn("n    Nachbarschaft ändern,  z.Zt "_cp + std::to_string(s.nb) + " Nachbarn ");
    WriteLn("     ");
    WriteLn("l    Regel für lebende Zellen ändern"_cp);
    WriteLn("     Die Zelle überlebt bei folgenden Anzahlen von lebenden Nachbarn:"_cp);
    WriteLn(countline(s.survivalset, s.nb));
    WriteLn();
    WriteLn("t    Regel für tote Zellen ändern"_cp);
    WriteLn("     Eine Zelle wird geboren bei folgenden Anzahlen von lebenden Nachbarn:");
    WriteLn(countline(s.birthset, s.nb));
    WriteLn();
    WriteLn("f    Farbe ändern , zZ gilt Nummer: "_cp + std::to_string(s.colour));
    WriteLn("     0=schw. 1,2,....,14, 15=w    Für Hercules ist 1 wählen."_cp);
    WriteLn("     ");
    WriteLn("a    Spiel anfangen");
    WriteLn("                       in der Graphik :   Taste  anhalten         ");
    WriteLn("                       in der Graphik :   m      Endmenu          ");
    WriteLn("                       in der Graphik :   d      drucken          ");
}

void settingsmenu(linautostate& s) {
    // A break below ends only the switch, so each change leads back to a freshly drawn menu that
    // shows the new value; the return for play is the one way out.
    for (;;) {
        showmenu(s);
        switch (menukey(onekey())) {
            // Whatever the prompt says, only p's 16 bits limit it: 0 and 100 or
            // more are an empty and a full start line.
            case menuchoice::startoccupation: s.p = readnumber(" Zahlen 1 bis 99 ", -32768, 32767); break;
            // The rule tables and the captions hold 20 counts.
            case menuchoice::neighbourhood: s.nb = readnumber(" Zahlen 1 bis 99 ", 1, maxcount); break;
            case menuchoice::survivalrule:
                WriteLn(" Zahlen 1 bis " + std::to_string(s.nb));
                // The answer replaces the whole set instead of adding to it: typing 99 at once
                // leaves the rule empty. The limit is the nb in force now, so a larger window has
                // to be chosen before its higher counts can be entered.
                s.survivalset = readcounts(s.nb);
                break;
            case menuchoice::birthrule:
                WriteLn(" Zahlen 1 bis " + std::to_string(s.nb));
                s.birthset = readcounts(s.nb);
                break;
            // A cell of colour 0 would be a dead one.
            case menuchoice::colour: s.colour = readnumber(" Zahlen 1 bis 15 ", 1, 15); break;
            case menuchoice::play: return;
            case menuchoice::none: break;
        }
    }
}

// --- numbers ---

int readnumber(const std::string& prompt, long lo, long hi) {
    long value = 0;
    askuntil(
        value,
        [&](long& v) {
            // Written inside the reading step, so the prompt comes back with each new attempt: 0,
            // 21, vier and 4 for the neighbourhood show it four times.
            WriteLn(prompt);
            return readfirstnumber(v, blankline::waits);
        },
        [&](long v) { return v >= lo && v <= hi; });
    // The range was checked on the long, so 40000 for p is refused and not wrapped to a negative
    // number. The cast loses nothing as long as callers pass bounds that fit an int.
    return static_cast<int>(value);
}

// Numbers are taken one by one, across line ends too. With nb 5 the input "2 x 4", then "0 -1 6 99
// 5", gives the set 2 and 4 with one tone for the x; 0, -1 and 6 are passed over silently.
countset readcounts(int nb) {
    WriteLn("alternative Anzahlen eingeben, maximum=nb , Ende mit 99:");
    countset set;
    for (;;) {
        long value = 0;
        if (!ReadInt(value)) {
            refusaltone();
            continue;
        }
        // 99 can serve as the end mark because nb is at most maxcount, 20, so it is never a count
        // itself.
        if (value == 99) break;
        if (value >= 1 && value <= nb) set.add(static_cast<int>(value));
    }
    // Words typed after the 99 belong to no later question.
    ReadLn();
    return set;
}

// --- end menu ---

endchoice endmenu() {
    WriteLn("w  wiederholen mit Menü"_cp);
    WriteLn("e  ende");
    // Other keys are ignored without a new display. For again, run() goes back to the settings
    // menu with the same state, so the settings are kept.
    for (;;) {
        int key = onekey();
        if (key == 'w') return endchoice::again;
        if (key == 'e') return endchoice::finish;
    }
}

}  // namespace linauto
