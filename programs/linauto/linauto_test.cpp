// linauto as a pupil keys it: the lines of whole runs against the rule read
// straight off the picture, the keys that stop, print and end, the dialogs.
//
// Sections: runs, after the run, dialogs.
#include "linauto.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "platform/print/escp.h"
#include "platform/platform.h"
#include "testing.h"

using namespace mw;
using namespace linauto;
using mw::testing::count;
using mw::testing::hardcopybytes;
using mw::testing::inked;

namespace {

// On the 640 x 480 screen: cells in columns 0 ... 609, the window wrapping
// within 0 ... 608; the start line is row 51, the last line row 431.
constexpr int cellcolumns = 610;
constexpr int wrap = 609;
constexpr int lastline = 431;

// A whole program run on a fresh headless host.
struct programrun {
    headlesshost h;
    int code;
    explicit programrun(const std::string& keys) : h(keys), code(runprogram(h, linauto::info, linauto::run)) {}
};

// The rule as the program's settings state it, applied to row r of a picture.
bool plainnext(const picture& p, int x, int r, int nb, const std::set<int>& survival, const std::set<int>& birth) {
    int live = 0;
    for (int j = 0; j < nb; ++j) live += p.at((x - nb / 2 + j + wrap) % wrap, r) != 0;
    return p.at(x, r) != 0 ? survival.count(live) > 0 : birth.count(live) > 0;
}

// Cells of row r that are not what the rule makes of row r - 1, or not in the colour.
int wrongcells(const picture& p, int r, int nb, const std::set<int>& survival, const std::set<int>& birth,
               int colour) {
    int wrong = 0;
    for (int x = 0; x < cellcolumns; ++x) {
        int c = p.at(x, r);
        bool expected = plainnext(p, x, r - 1, nb, survival, birth);
        wrong += (c != 0) != expected || (c != 0 && c != colour);
    }
    return wrong;
}

int livecells(const picture& p, int r) {
    int n = 0;
    for (int x = 0; x < cellcolumns; ++x) n += p.at(x, r) != 0;
    return n;
}

// The key that ends a run by itself comes only after the last line has looked.
const std::string wholerun = "a{idle 100000}x";

}  // namespace

// --- runs ---

TEST(Run, EveryLineIsTheRuleAppliedToTheLineAbove) {
    struct row {
        std::string settingkeys;
        int nb;
        std::set<int> survival, birth;
        int colour;
        std::string runkeys;
        int lastrow;
    };
    const row rows[] = {
        {"", 5, {1, 2, 3}, {2}, 15, wholerun, lastline},
        // Two cells left of the cell and one right.
        {"n4\n", 4, {1, 2, 3}, {2}, 15, wholerun, lastline},
        // The cell alone: every line is the start line.
        {"n1\nl1 99\n", 1, {1}, {2}, 15, wholerun, lastline},
        {"n4\ns50\nf9\nl2 3 99\nt1 4 99\n", 4, {2, 3}, {1, 4}, 9, wholerun, lastline},
        {"n20\ns30\nl5 6 7 8 9 10 99\nt6 7 8 99\n", 20, {5, 6, 7, 8, 9, 10}, {6, 7, 8}, 15, wholerun, lastline},
        // A key first seen by the tenth look stops the run after ten lines.
        {"", 5, {1, 2, 3}, {2}, 15, "a{idle 9}x", 61},
    };
    for (const row& r : rows) {
        programrun run("x" + r.settingkeys + r.runkeys + "me");
        ASSERT_EQ(run.code, 0) << r.settingkeys;
        ASSERT_EQ(run.h.pictures.size(), 1u);
        const picture& p = run.h.pictures[0];
        EXPECT_EQ(p.at(0, 51), 0) << r.settingkeys;
        EXPECT_GT(livecells(p, 51), 0) << r.settingkeys;
        for (int y = 52; y <= r.lastrow; ++y)
            ASSERT_EQ(wrongcells(p, y, r.nb, r.survival, r.birth, r.colour), 0) << r.settingkeys << " row " << y;
        EXPECT_GT(livecells(p, r.lastrow), 0) << r.settingkeys;
        // Above the start line, below the last line and right of the cells the screen stays empty.
        EXPECT_FALSE(inked(p, 0, 0, 639, 50)) << r.settingkeys;
        EXPECT_FALSE(inked(p, 0, r.lastrow + 1, 639, 448)) << r.settingkeys;
        EXPECT_FALSE(inked(p, cellcolumns, 0, 639, 448)) << r.settingkeys;
    }
}

TEST(Run, StartOccupationFromNoneToAll) {
    struct row {
        std::string keys;
        int low, high;  // live cells of the start line
    };
    const row rows[] = {
        {"s0\n", 0, 0},
        {"s10\n", 30, 95},  // about 61 of 609
        {"s99\n", 580, 609},
        // Beyond what the prompt offers, still sensible: every cell but column 0.
        {"s150\n", 609, 609},
    };
    for (const row& r : rows) {
        programrun run("x" + r.keys + wholerun + "me");
        ASSERT_EQ(run.h.pictures.size(), 1u) << r.keys;
        int live = livecells(run.h.pictures[0], 51);
        EXPECT_GE(live, r.low) << r.keys;
        EXPECT_LE(live, r.high) << r.keys;
        EXPECT_EQ(run.h.pictures[0].at(0, 51), 0) << r.keys;
    }
    // Nothing is born from an empty line.
    programrun empty("xs0\n" + wholerun + "me");
    EXPECT_FALSE(inked(empty.h.pictures[0], 0, 0, 639, 448));
}

TEST(Run, CaptionsStandWhereTheirNumbersBelong) {
    // nb 7 with survival {1, 7} and birth {3}; p 10.
    programrun run("xn7\nl1 7 99\nt3 99\n" + wholerun + "me");
    ASSERT_EQ(run.h.pictures.size(), 1u);
    const picture& p = run.h.pictures[0];
    EXPECT_TRUE(inked(p, 20, 449, 27, 456));    // nb
    EXPECT_TRUE(inked(p, 40, 449, 270, 456));   // " Nachbarn     Startbelegung %"
    EXPECT_TRUE(inked(p, 280, 449, 295, 456));  // p
    EXPECT_TRUE(inked(p, 20, 459, 236, 466));   // "Überleben bei ... Nachbarn "
    EXPECT_TRUE(inked(p, 20, 469, 236, 476));   // "Geburt    bei ... Nachbarn "
    for (int i = 1; i <= 7; ++i) {
        EXPECT_EQ(inked(p, 300 + 20 * i, 459, 307 + 20 * i, 466), i == 1 || i == 7) << i;
        EXPECT_EQ(inked(p, 250 + 20 * i, 469, 257 + 20 * i, 476), i == 3) << i;
    }
    EXPECT_TRUE(inked(p, 439, 449, 639, 456));  // " Anhalten mit <╝>"
    EXPECT_TRUE(inked(p, 439, 469, 639, 476));  // " zum Menu mit <m>"
    EXPECT_FALSE(inked(p, 0, 457, 19, 479));
}

// --- after the run ---

TEST(AfterRun, TheStoppingKeyIsDroppedThenDPrintsAndMLeavesForTheEndMenu) {
    struct row {
        std::string keys;  // after the settings menu's "a"
        int prints, runs, code;
    };
    const row rows[] = {
        {"{idle 9}dme", 0, 1, 0},  // the "d" that stops the run prints nothing
        {"{idle 9}xdme", 1, 1, 0},
        {"{idle 9}xdqdme", 2, 1, 0},
        {"{idle 9}mme", 0, 1, 0},  // the "m" that stops the run does not leave
        {"{idle 100000}dme", 0, 1, 0},  // the first key after a run that ended by itself
        {"{idle 9}x{#0}{#100}{#0}{#109}me", 0, 1, 0},  // scan codes are no letters
        {"{idle 9}xmqwa{idle 9}xme", 0, 2, 0},  // "w" runs again from the menu
        {"{idle 9}xm{#0}{#119}e", 0, 1, 0},
    };
    for (const row& r : rows) {
        programrun run("xa" + r.keys);
        EXPECT_EQ(run.code, r.code) << r.keys;
        EXPECT_EQ(run.h.printer.size(), r.prints * hardcopybytes(640, 480)) << r.keys;
        EXPECT_EQ(static_cast<int>(run.h.pictures.size()), r.runs) << r.keys;
        EXPECT_EQ(count(run.h.transcript, "a    Spiel anfangen"), r.runs) << r.keys;
        EXPECT_EQ(count(run.h.transcript, "w  wiederholen mit Menü\ne  ende\n"), r.runs) << r.keys;
    }
}

TEST(AfterRun, ThePrintIsTheScreenTurnedAQuarterTurn) {
    programrun run("xs30\na{idle 100000}xdme");
    ASSERT_EQ(run.h.pictures.size(), 1u);
    const picture& p = run.h.pictures[0];
    const escppage page = escpdecode(run.h.printer);
    // The screen's left edge along the top of the page, its bottom edge along the left.
    long differ = 0;
    for (int y = 0; y < 480; ++y)
        for (int x = 0; x < 640; ++x)
            differ += page.at(escpleftmargin + 3 * (479 - y), escptopmargin + 3 * x) != (p.at(x, y) != 0);
    EXPECT_EQ(differ, 0);
    EXPECT_GT(mw::testing::inkedpixels(p), 10000);
}

TEST(AfterRun, TheProgramRunsAsAUserStartsIt) {
    scriptedrun r = runbinary(PROGRAM_BIN, "{up}n4\na{idle 50}xdme");
    EXPECT_EQ(r.exitcode, 0);
    EXPECT_EQ(r.picturecount, 1);
    EXPECT_EQ(r.printer.size(), hardcopybytes(640, 480));
    EXPECT_EQ(r.screen.find("w  wiederholen mit Menü\ne  ende\n"), 0u) << r.screen;
}

// --- dialogs ---

TEST(Dialogs, TheTitleShowsItsBannerAndAgainForAnExtendedKey) {
    struct row {
        std::string keys;
        int banners;
    };
    const row rows[] = {{"x", 1}, {"\n", 1}, {"{up}", 2}, {"{#0}{#97}", 2}};
    for (const row& r : rows) {
        int next = 0;
        outcome o = mw::run(r.keys + "s", [&] {
            titlescreen();
            next = ReadKey();
        });
        EXPECT_EQ(next, 's') << r.keys;  // both codes of an extended key are taken
        EXPECT_EQ(count(o.transcript, "        *           Linearer      Automat              *\n"), r.banners);
        EXPECT_EQ(count(o.transcript, "        * Taste  ╝  drücken                            *\n"), r.banners);
        EXPECT_EQ(o.transcript.substr(0, 5), "\f\n\n\n\n") << r.keys;
    }
}

TEST(Dialogs, TheMenuShowsTheSettingsAndTheRuleCountsUpToNb) {
    linautostate s;
    outcome o = mw::run("", [&] { showmenu(s); });
    EXPECT_EQ(o.transcript,
              "\fs    Startbelegung ändern, sie steht auf 10 % \n"
              "     \n"
              "n    Nachbarschaft ändern,  z.Zt 5 Nachbarn \n"
              "     \n"
              "l    Regel für lebende Zellen ändern\n"
              "     Die Zelle überlebt bei folgenden Anzahlen von lebenden Nachbarn:\n"
              "       1  2  3     \n"
              "\n"
              "t    Regel für tote Zellen ändern\n"
              "     Eine Zelle wird geboren bei folgenden Anzahlen von lebenden Nachbarn:\n"
              "       2     \n"
              "\n"
              "f    Farbe ändern , zZ gilt Nummer: 15\n"
              "     0=schw. 1,2,....,14, 15=w    Für Hercules ist 1 wählen.\n"
              "     \n"
              "a    Spiel anfangen\n"
              "                       in der Graphik :   Taste  anhalten         \n"
              "                       in der Graphik :   m      Endmenu          \n"
              "                       in der Graphik :   d      drucken          \n");
    // A smaller window shows fewer counts but keeps the set.
    s.nb = 2;
    s.survivalset = countsof({1, 2, 3, 12, 20});
    EXPECT_EQ(countline(s.survivalset, s.nb), "       1  2     ");
    EXPECT_EQ(countline(s.survivalset, 20), "       1  2  3 12 20     ");
    EXPECT_EQ(countline(countset{}, 20), "          ");
}

TEST(Dialogs, EveryChoiceTakesWhatItMayAndRefusesTheRest) {
    struct row {
        std::string keys;  // before the "a" that leaves the menu
        int p, nb, colour;
        std::string survival, birth;  // as the menu shows them up to 20
        int tones;
    };
    const std::string s123 = "       1  2  3     ", b2 = "       2     ";
    const row rows[] = {
        {"", 10, 5, 15, s123, b2, 0},
        {"s0\n", 0, 5, 15, s123, b2, 0},
        {"s150\n", 150, 5, 15, s123, b2, 0},
        {"s40000\nzehn\n-5\n", -5, 5, 15, s123, b2, 2},  // beyond 16 bits, no number
        {"s12 34\n", 12, 5, 15, s123, b2, 0},  // the first number of the line
        {"n0\n21\nvier\n4 9\n", 10, 4, 15, s123, b2, 3},
        {"n20\n", 10, 20, 15, s123, b2, 0},
        {"n2\n", 10, 2, 15, s123, b2, 0},  // the rules stay as they were
        {"f0\n16\n7x\n7\n", 10, 5, 7, s123, b2, 3},
        {"f1\n", 10, 5, 1, s123, b2, 0},
        {"l2 3 7 99\n", 10, 5, 15, "       2  3     ", b2, 0},
        {"l2 x 4\n0 -1 6 99 5\ns7\n", 7, 5, 15, "       2  4     ", b2, 1},  // what follows 99 is dropped
        {"t99\n", 10, 5, 15, s123, "     " "     ", 0},
        {"n20\nt20 19 1 21 99\n", 10, 20, 15, s123, "       1 19 20     ", 0},
        // Other keys change nothing, nor do extended keys whose scan codes are letters.
        {"qS{up}{#0}{#115}{#0}{#110}", 10, 5, 15, s123, b2, 0},
    };
    for (const row& r : rows) {
        linautostate s;
        outcome o = mw::run(r.keys + "a", [&] { settingsmenu(s); });
        EXPECT_EQ(o.code, 0) << r.keys;
        EXPECT_EQ(s.p, r.p) << r.keys;
        EXPECT_EQ(s.nb, r.nb) << r.keys;
        EXPECT_EQ(s.h(), r.nb / 2) << r.keys;
        EXPECT_EQ(s.colour, r.colour) << r.keys;
        EXPECT_EQ(countline(s.survivalset, 20), r.survival) << r.keys;
        EXPECT_EQ(countline(s.birthset, 20), r.birth) << r.keys;
        EXPECT_EQ(static_cast<int>(o.tones.size()), r.tones) << r.keys;
        for (const tone& t : o.tones) EXPECT_TRUE(t.hz == 220 && t.ms == 200) << r.keys;
    }
}

TEST(Dialogs, ARefusedNumberAsksWithThePromptLineAgain) {
    linautostate s;
    outcome o = mw::run("n0\n21\nvier\n4\nf99\n3\nlx 99\na", [&] { settingsmenu(s); });
    EXPECT_EQ(count(o.transcript, " Zahlen 1 bis 99 \n"), 4);
    EXPECT_EQ(count(o.transcript, " Zahlen 1 bis 15 \n"), 2);
    EXPECT_EQ(count(o.transcript, " Zahlen 1 bis 4\nalternative Anzahlen eingeben, maximum=nb , Ende mit 99:\nx 99\n"), 1);
    EXPECT_EQ(o.tones.size(), 5u);
    // Every choice shows the menu again.
    EXPECT_EQ(count(o.transcript, "a    Spiel anfangen\n"), 4);
}
