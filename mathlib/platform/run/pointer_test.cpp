// Pointer input through the headless host: which texts are buttons, what a
// click on them or beside them gives, and what reaches a program that takes
// pointer input.
#include "pointer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "crt.h"
#include "graph.h"
#include "headless/headless.h"
#include "keyboard.h"

using namespace mw;

namespace {

// Every hint of a line as "text=keys" ("<w>=119"), the keys joined by commas.
std::string hintsof(const std::string& utf8, bool drawn = false) {
    std::string line = utf8tocp437(utf8);
    std::string out;
    for (const keyhint& h : findhints(line, drawn)) {
        std::string text = cp437toutf8(line.substr(h.first, h.last - h.first + 1));
        std::string keys;
        for (int k : h.keys) keys += (keys.empty() ? "" : ",") + std::to_string(k);
        out += (out.empty() ? "" : " ") + text + "=" + keys + (h.whole ? "" : "'");
    }
    return out;
}

// The keys a program reads, as text: a key as its number, a pointer event by its kind and points.
std::string readall(int reads) {
    std::string out;
    for (int i = 0; i < reads; ++i) {
        input in = ReadInput();
        if (!out.empty()) out += ' ';
        if (in.iskey()) {
            out += std::to_string(in.key);
            continue;
        }
        const pointerevent& e = *in.pointer;
        const char* kinds[] = {"click", "rclick", "drag", "longpress"};
        out += std::string(kinds[static_cast<int>(e.kind)]) + "(" + std::to_string(e.x) + "," + std::to_string(e.y);
        if (e.kind == pointerkind::drag)
            out += "-" + std::to_string(e.x2) + "," + std::to_string(e.y2) + (e.first ? "F" : "") + (e.last ? "L" : "");
        out += ")";
    }
    return out;
}

}  // namespace

TEST(Hints, TheFormsOfTheScreensAreFoundWithTheirKeys) {
    // ' marks a hint that does not make its line a button.
    struct { const char* line; const char* hints; } cases[] = {
        {"    <k> Kochkurve", "<k>=107"},
        {"Sinus                                   <s>", "<s>=115"},
        {"Darstellung des Achsenkreuzes          < 6 > ", "< 6 >=54"},
        {"      W E I T E R   mit   <╝>", "<╝>=13"},
        {"Druck <d>   weiter ╝ ", "<d>=100  ╝ =13'"},
        {"Start:  ╝  Taste", " ╝ =13'"},
        {"AUFBAU: Draht:<Space> Kopf:<k> Schwanz:<.> Wand:<w> Quelle<q>",
         "<Space>=32 <k>=107 <.>=46 <w>=119 <q>=113"},
        {"STARTMUSTER: Cursortasten, <SPC>:setzen  <L>:loeschen", "<SPC>=32 <L>=76"},
        {"         <DRUCK> oder <SH><Druck> ein gedruckts Bild", "<DRUCK>=256 <SH><Druck>=256"},
        {"Druck <d>  Graphikexport<sh>+<Alt>+<F9>   Start: ╝", "<d>=100 <sh>+<Alt>+<F9>=768  ╝=13'"},
        {"Graphikimport nach WordPerfect: Alt+Shift+<F9>     sonst: ╝   ", "Alt+Shift+<F9>=768  ╝ =13'"},
        {"  Bilder (Umschalt+Alt+F9) : ~/Bilder", "Umschalt+Alt+F9=768"},
        {"!!!!!!!!!  Soll wirklich gedruckt werden?   nein <n>   ja <╝>", "<n>=110 <╝>=13"},
        {"Einfügung eines Gitters j / n oder ╝  ", " j =106'  n =110'  ╝ =13'"},
        {"Soll diese Phasenverschiebung wirksam sein? j/n ", " j=106' n =110'"},
        {"Anleitung und Modellauswahl (j    /   n oder ╝)?", "j =106'  n =110'  ╝=13'"},
        {"Drücke   f   oder  ╝ , wenn du einen Farb-Monitor hast.", " f =102'  ╝ =13'"},

        {"Taste des Programms, oder wählen mit ↑ ↓ und ╝ ;  <e> oder Esc beendet.",
         " ↑ =0,72'  ↓ =0,80'  ╝ =13' <e>=101 Esc=27'"},
        {"-1- Feld editieren (Drahtwelt aufbauen oder weiterbauen)", "-1-=49"},
        {"DRAHT_WELT_SPIEL        Zug 5<╜> ", "<╜>=13"},
        {"<1>   a:\\", "<1>=49"},
        // No hints: a word in brackets that names no key, a combination nobody
        // answers, a frame's corner, a letter in a word, a formula.
        {"usage: <program> [--help]", ""},
        {"<sh>+<F3> und <Strg>", ""},
        {"╚══════════════╝", ""},
        {"dy/dx = sin 2x  -  2 y sin x", ""},
        {"Es gilt 1/2 oder mehr", ""},
        {"Eben war:   C  der Punkt", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(hintsof(c.line), c.hints) << c.line;
    // On a graphics screen a letter after a word with a colon, last in its text, too.
    struct { const char* text; const char* hints; } drawn[] = {
        {"  Druck: j ", " j =106'"},
        {"schnell weiter:    w", " w=119'"},
        {"Hardcopy mit HPDeskjet: Shift+Druck   ", "Shift+Druck=256"},
        {"Eben war:   C  der Punkt", ""},
    };
    for (const auto& c : drawn) EXPECT_EQ(hintsof(c.text, true), c.hints) << c.text;
    EXPECT_EQ(hintsof("max Wert: J"), "");
}

TEST(Buttons, AClickOnAHintGivesItsKeyAndAClickBesideGivesNone) {
    // Row 3 (y 48..63) holds a menu line; the whole line is the button of "<k>".
    // Row 5 holds two hints, each only on itself; row 7 is a list of keys and two blanks.
    struct { const char* script; const char* keys; } cases[] = {
        {"{click 36 50}", "107"},            // on "<k>"
        {"{click 100 60}", "107"},           // on the rest of its line
        {"{click 600 50}", ""},              // beyond the line's text
        {"{click 44 88}", "110"},            // "<n>" of "nein <n>   ja <╝>", columns 5..7 of row 5
        {"{click 130 88}{click 52 88}", "13 110"},   // "<╝>", then "<n>" again
        {"{click 76 88}", ""},               // between the two
        {"{click 20 88}{click 92 88}", "110 13"},  // "nein", "ja": the labels before the hints of a line that ends with one
        {"{click 12 120}{click 12 136}", "107 113"},  // "k  Kochkurve", "q  Quadro"
        {"{drag 36 50 38 52}", "107"},       // a drag too short to be one is a click
        {"{drag 36 50 300 52}", ""},         // a real drag gives no key
        {"{press 36 50}{release 37 51}", "107"},  // a long press on it, too
        {"{rclick 36 50}", ""},
        {"{click 36 50}x", "107 120"},
        // The random runs' click on the Nth button of the screen, counted round.
        {"{hint 0}{hint 2}{hint 1002}", "107 110 110"},
    };
    for (const auto& c : cases) {
        headlesshost h(std::string(c.script) + "{#255}");
        std::string got;
        EXPECT_EQ(runprogram(h, [&] {
            GotoXY(1, 4), Write("    <k> Kochkurve"_cp);
            GotoXY(1, 6), Write("nein <n>   ja <╝>"_cp);
            GotoXY(1, 8), Write("k  Kochkurve");
            GotoXY(1, 9), Write("q  Quadro-Kochkurve");
            for (int k; (k = ReadKey()) != 255;) got += (got.empty() ? "" : " ") + std::to_string(k);
            return 0;
        }), 0);
        EXPECT_EQ(got, c.keys) << c.script;
    }
}

TEST(Buttons, AClickedEscapeStopsALongDrawingAsATypedOneDoes) {
    headlesshost h("{idle 5}{click 20 8}ab");
    std::string got;
    EXPECT_EQ(runprogram(h, [&] {
        Write("<Esc> bricht ab");
        int polls = 0;
        while (!takeescape()) ++polls;
        got = std::to_string(polls);
        got += " " + std::to_string(ReadKey());
        got += " " + std::to_string(ReadKey());
        return 0;
    }), 0);
    EXPECT_EQ(got, "5 97 98");
}

TEST(Buttons, ClicksBesideTheHintsDuringABusyLoopLetTheKeyAfterThemThrough) {
    // A loop that only polls (the chaos game's drawing) must still see the
    // key typed after clicks that met nothing; and with nothing after them
    // the script runs out instead of polling for ever.
    struct { const char* script; int status; const char* got; } cases[] = {
        {"{idle 3}{click 500 232}x", 0, "120"},
        {"{idle 3}{click 500 232}{click 500 300}{hint 1}x", 0, "120"},
        {"{idle 3}{click 500 232}{click 500 300}", 3, ""},
    };
    for (const auto& c : cases) {
        headlesshost h(c.script);
        std::string got;
        EXPECT_EQ(runprogram(h, [&] {
            Write("Starten mit beliebiger Taste");
            while (!KeyPressed()) {
            }
            got = std::to_string(ReadKey());
            return 0;
        }), c.status) << c.script;
        EXPECT_EQ(got, c.got) << c.script;
    }
}

TEST(Buttons, AGraphicsHintIsAButtonUntilItIsDrawnOverOrCleared) {
    // The key line at (100, 400): "weiter <w>" with "<w>" at x 156..179.
    struct { const char* name; void (*after)(); const char* keys; } cases[] = {
        {"as drawn", [] {}, "119"},
        {"a line through it", [] { SetColor(4), Line(0, 403, 639, 403); }, ""},
        {"a line of its colour through it", [] { Line(0, 403, 639, 403); }, "119"},
        {"a line elsewhere", [] { Line(0, 100, 639, 100); }, "119"},
        {"its area cleared", [] { SetFillStyle(SolidFill, 0), Bar(150, 398, 200, 410); }, ""},
        {"the screen cleared", [] { ClearDevice(); }, ""},
        {"the screen cleared and the line drawn again", [] { ClearDevice(), OutTextXY(100, 400, "weiter <w>"); }, "119"},
        {"other text over it", [] { OutTextXY(150, 400, "xx"); }, ""},
    };
    for (const auto& c : cases) {
        headlesshost h("{click 160 404}{click 104 404}{#255}");
        std::string got;
        EXPECT_EQ(runprogram(h, [&] {
            int d = VGA, m = VGAHi;
            InitGraph(d, m, "");
            OutTextXY(100, 400, "weiter <w>");
            c.after();
            for (int k; (k = ReadKey()) != 255;) got += (got.empty() ? "" : " ") + std::to_string(k);
            return 0;
        }), 0);
        // The second click is on "weiter", on the line of the only hint: the same key.
        std::string twice = *c.keys ? std::string(c.keys) + " " + c.keys : "";
        EXPECT_EQ(got, twice) << c.name;
    }
}

TEST(PointerInput, ClicksOffTheHintsReachOnlyAProgramThatTakesThem) {
    struct { pointermode mode; const char* script; const char* got; } cases[] = {
        {pointermode::none, "{click 300 300}{drag 10 10 200 100}a", "97"},
        {pointermode::picture, "{click 300 300}{rclick 5 6}a", "click(300,300) rclick(5,6) 97"},
        {pointermode::picture, "{drag 10 10 200 100}", "drag(10,10-200,100FL)"},
        {pointermode::picture, "{press 10 10}{move 50 50}{move 90 20}{release 200 100}", "drag(10,10-200,100FL)"},
        {pointermode::picture, "{press 10 300}{move 12 301}{release 11 302}", "longpress(10,300)"},
        {pointermode::picture, "{press 10 300}{move 80 300}{release 11 302}", "click(10,300)"},
        {pointermode::paint, "{press 10 10}{move 50 50}{move 90 20}{release 200 100}",
         "drag(10,10-50,50F) drag(50,50-90,20) drag(90,20-200,100L)"},
        {pointermode::paint, "{drag 10 10 200 100}{drag 5 300 6 301}", "drag(10,10-200,100FL) click(5,300)"},
        // A click on the hint is its key in every mode.
        {pointermode::picture, "{click 10 4}{click 10 300}", "107 click(10,300)"},
    };
    for (const auto& c : cases) {
        headlesshost h(c.script);
        std::string got;
        EXPECT_EQ(runprogram(h, [&] {
            Write("<k>");
            pointerinput taking(c.mode);
            for (;;) {
                std::string one = readall(1);
                got += (got.empty() ? "" : " ") + one;
            }
            return 0;
        }), 3);  // the keys used up
        EXPECT_EQ(got, c.got) << c.script;
    }
}

TEST(PointerInput, EventsWaitingWhenTheModeChangesAreDropped) {
    headlesshost h("{click 300 300}{idle 2}{click 301 301}x");
    std::string got;
    EXPECT_EQ(runprogram(h, [&] {
        {
            pointerinput taking(pointermode::picture);
            // The first click comes while the program polls; the second is still owed idle looks.
            EXPECT_TRUE(InputPressed());
        }
        EXPECT_EQ(currentpointermode(), pointermode::none);
        pointerinput again(pointermode::picture);
        got = readall(2);
        return 0;
    }), 0);
    EXPECT_EQ(got, "click(301,301) 120");
}

TEST(PointerMap, TheTextUnderThePointerFollowsTheTopmostMapping) {
    std::vector<pointermap> maps(2);
    maps[0] = {0, 0, 639, 479, -2.0, 1.5, 1.0, -1.5};
    maps[1] = {100, 100, 199, 199, 0.0, 0.0, 1.0, 1.0, "Re", "Im", 3};
    EXPECT_EQ(pointertext(maps, 0, 0), "x = -2.00000  y = 1.50000");
    EXPECT_EQ(pointertext(maps, 639, 479), "x = 1.00000  y = -1.50000");
    EXPECT_EQ(pointertext(maps, 199, 100), "Re = 1.000  Im = 0.000");
    EXPECT_EQ(pointertext(maps, 640, 0), "");
    // Dropped with the page it belongs to.
    headlesshost h("");
    std::vector<size_t> counts;
    EXPECT_EQ(runprogram(h, [&] {
        int d = VGA, m = VGAHi;
        InitGraph(d, m, "");
        addpointermap(maps[0]);
        pointerview v;
        currentpointerview(v);
        counts.push_back(v.maps.size());
        ClearDevice();
        currentpointerview(v);
        counts.push_back(v.maps.size());
        return 0;
    }), 0);
    EXPECT_EQ(counts, (std::vector<size_t>{1, 0}));
}

TEST(Buttons, AClickWhileTheProgramIsBusyCountsWhenItNextWaits) {
    // The clicks come while nothing is on the screen: they meet no hint, and
    // the loop that polls goes on to the key behind them.
    headlesshost h("{click 10 4}{click 600 300}x");
    std::string got;
    runprogram(h, [&] {
        KeyPressed();
        Write("<k>");
        long polls = 0;
        while (!KeyPressed()) ++polls;
        // The first click is now on "<k>": it comes first, as it came first.
        got = std::to_string(ReadKey());
        got += " " + std::to_string(ReadKey());
        got += polls < 10 ? "" : " after " + std::to_string(polls) + " polls";
        return 0;
    });
    EXPECT_EQ(got, "107 120");
}
