// The chaos game: its triangle, its step, and whole runs through both parts
// as a pupil would key them.
#include "chaosgame.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "headless/headless.h"
#include "platform/platform.h"
#include "platform/media/png.h"
#include "scriptedrun.h"
#include "testing.h"
#include "turtle.h"

using namespace mw;
using mw::testing::hardcopybytes;
using mw::testing::inked;
using chaosgame::chaosgamestate;
using chaosgame::point;

namespace {

// Keys for one round of a part: the single steps (each key one more, "w" the
// last of them), a fast run of fastcount moves stopped by Enter, and the key
// that decides how to go on.
std::string round(const std::string& singlekeys, long fastcount, char then) {
    return singlekeys + "w{idle " + std::to_string(fastcount - 1) + "}\n" + then;
}

// The title screens take any key.
std::string run(const std::string& part1, const std::string& part2) { return "x" + part1 + "x" + part2; }

}  // namespace

TEST(Chaosgame, TriangleFillsTheScreenOfEitherMode) {
    struct row {
        int maxx, maxy, side;
        point c1, c2, c3;
    };
    const row rows[] = {
        {639, 479, 540, {50, 469}, {590, 469}, {320, 10}},
        {639, 349, 387, {126, 339}, {513, 339}, {320, 10}},
    };
    for (const row& r : rows) {
        chaosgamestate s;
        s.maxx = r.maxx, s.maxy = r.maxy;
        chaosgame::setupcorners(s);
        EXPECT_EQ(s.side, r.side) << r.maxy;
        EXPECT_EQ(s.corner[0], r.c1) << r.maxy;
        EXPECT_EQ(s.corner[1], r.c2) << r.maxy;
        EXPECT_EQ(s.corner[2], r.c3) << r.maxy;
    }
}

TEST(Chaosgame, FirstStepFromTheApexHalvesTowardsACornerOrStays) {
    chaosgamestate s;
    s.maxx = 639, s.maxy = 479;
    chaosgame::setupcorners(s);
    const point apex = s.corner[2];
    EXPECT_EQ(chaosgame::halfway(apex, s.corner[0]), (point{185, 240}));  // 239.5 rounds up
    EXPECT_EQ(chaosgame::halfway(apex, s.corner[1]), (point{455, 240}));
    EXPECT_EQ(chaosgame::halfway(apex, apex), apex);

    // The random choice: every first step lands on one of the three, each about as often.
    headlesshost h;
    EXPECT_EQ(runprogram(h, [&] {
        graphstart();
        int landed[3] = {0, 0, 0};
        for (int i = 0; i < 3000; ++i) {
            s.p = apex;
            chaosgame::chaosstep(s, false);
            if (s.p == point{185, 240}) ++landed[0];
            else if (s.p == point{455, 240}) ++landed[1];
            else if (s.p == apex) ++landed[2];
            else ADD_FAILURE() << s.p.x << "," << s.p.y;
        }
        for (int n : landed) EXPECT_NEAR(n, 1000, 120);
        return 0;
    }), 0);
}

TEST(Chaosgame, BothPartsRunToTheirEndWithTheirTexts) {
    headlesshost h(run(round("", 20, 'z'), round("", 20, 'e')));
    EXPECT_EQ(runprogram(h, chaosgame::info, chaosgame::run), 0);
    EXPECT_NE(h.transcript.find("\n\n\n+++++++++++++++ Einführung ins Chaos +++++++++++++++++++++\n\n"
                                "                     1. T E I L                           \n\n\n\n"
                                "Es wird stets eine der drei Ecken zufällig ausgewählt, und\n"
                                "dann in der gewählten Richtung der halbe Weg eingezeichnet.\n\n\n\n\n"
                                "Starten mit beliebiger Taste\n"),
              std::string::npos)
        << h.transcript;
    EXPECT_NE(h.transcript.find("\n\n\n++++++++++++++ Einführung ins Chaos ++++++++++++++++++++\n\n"
                                "                    2. T E I L                       \n\n"
                                "++++Nun werden nur noch die Endpunkte hell markiert.++++\n\n\n\n\n"
                                "Starten mit beliebiger Taste\n"),
              std::string::npos)
        << h.transcript;
    // The size is learnt once at the start, then one picture per part.
    ASSERT_EQ(h.pictures.size(), 3u);
    const picture& lines = h.pictures[1];
    // The captions of the end of a round, and the circles round the corners.
    EXPECT_TRUE(inked(lines, 10, 10, 170, 17));  // nächsterStrich
    EXPECT_TRUE(inked(lines, 10, 80, 170, 87));  // zweiter Teil
    EXPECT_EQ(lines.at(53, 469), 15);
    EXPECT_EQ(lines.at(320, 7), 15);
    EXPECT_TRUE(inked(h.pictures[2], 10, 80, 100, 87));  // Ende
    EXPECT_EQ(h.printer, "");
}

TEST(Chaosgame, MessagesComeWithThe500thLineAndThe1000thFastPoint) {
    struct row {
        std::string singles;  // keys before "w"; each is one more step
        long fast;
        bool chaosshown;  // part 1: 500 lines counted from the first single step
        bool sierpinskishown;  // part 2: 1000 fast points, single ones not counted
    };
    const row rows[] = {
        {"", 499, true, false},     // 1 + 499 lines; 499 fast points
        {"", 498, false, false},
        {"ab", 497, true, false},
        {"ab", 496, false, false},
        {"abcd", 1000, true, true},
        {"abcd", 999, true, false},
    };
    for (const row& r : rows) {
        headlesshost h(run(round(r.singles, r.fast, 'z'), round(r.singles, r.fast, 'e')));
        ASSERT_EQ(runprogram(h, chaosgame::info, chaosgame::run), 0) << r.singles << r.fast;
        ASSERT_EQ(h.pictures.size(), 3u);
        // Right of the triangle's tip nothing else is ever drawn.
        EXPECT_EQ(inked(h.pictures[1], 360, 30, 460, 57), r.chaosshown) << r.singles << " " << r.fast;
        EXPECT_EQ(inked(h.pictures[2], 360, 30, 560, 57), r.sierpinskishown) << r.singles << " " << r.fast;
    }
}

TEST(Chaosgame, AnExtendedKeyIsOneKey) {
    // Counted by the chaos message, which needs 500 lines.
    struct row {
        std::string script;
        bool chaosshown;
    };
    const row rows[] = {
        // At the title screen: its scan code brings no extra line.
        {"{up}" + round("", 498, 'z') + "x" + round("", 1, 'e'), false},
        // Each single step's key one line, whatever key it was.
        {run(round("{up}{f1}", 496, 'z'), round("", 1, 'e')), false},
        {run(round("{up}{f1}", 497, 'z'), round("", 1, 'e')), true},
        // Ctrl+Home's scan code is 119, the code of "w": still only one more line.
        {run(round("{#0}{#119}", 498, 'z'), round("", 1, 'e')), true},
    };
    for (const row& r : rows) {
        headlesshost h(r.script);
        ASSERT_EQ(runprogram(h, chaosgame::info, chaosgame::run), 0) << r.script;
        ASSERT_EQ(h.pictures.size(), 3u);
        EXPECT_EQ(inked(h.pictures[1], 360, 30, 460, 57), r.chaosshown) << r.script;
    }
}

TEST(Chaosgame, PointsLeaveTheMiddleTriangleEmpty) {
    headlesshost h(run(round("", 1, 'z'), round("", 30000, 'e')));
    ASSERT_EQ(runprogram(h, chaosgame::info, chaosgame::run), 0);
    const picture& p = h.pictures[2];
    // The triangle of the three sides' midpoints (185, 240), (455, 240) and
    // (320, 469), less a pixel and a half at its edges for the rounding.
    int inside = 0, lit = 0;
    for (int y = 0; y < p.height; ++y) {
        for (int x = 0; x < p.width; ++x) {
            if (p.at(x, y) == 0) continue;
            ++lit;
            double halfwidth = (469 - y) * 135.0 / 229.5;
            if (y > 241 && std::abs(x - 320) < halfwidth - 2) ++inside;
        }
    }
    EXPECT_EQ(inside, 0);
    EXPECT_GT(lit, 10000);
}

TEST(Chaosgame, AKeyThatStopsTheFastRunNeedsOneMoreEnter) {
    // "x" stops the run and begins the line that Enter ends; "z" then goes on.
    headlesshost goes_on(run("w{idle 5}x\nz", round("", 5, 'e')));
    EXPECT_EQ(runprogram(goes_on, chaosgame::run), 0);
    EXPECT_EQ(goes_on.pictures.size(), 3u);
    // Without that Enter "z" is typed into the line, and the program waits on.
    headlesshost waits("xw{idle 5}xz");
    EXPECT_EQ(runprogram(waits, chaosgame::run), 3);
    EXPECT_EQ(waits.pictures.size(), 2u);
}

TEST(Chaosgame, JPrintsTheScreenThenRepeatsThePart) {
    mw::testing::tempdir dir;
    headlesshost h(run(round("", 10, 'j') + round("", 10, 'z'), round("", 10, 'j') + round("", 10, 'e')));
    h.printdir = dir.path;
    ASSERT_EQ(runprogram(h, chaosgame::info, chaosgame::run), 0);
    EXPECT_EQ(h.printer.size(), 2 * hardcopybytes(640, 480));
    EXPECT_EQ(h.pictures.size(), 3u);
    for (const char* name : {"druck-001.png", "druck-002.png"}) {
        pngimage page;
        ASSERT_TRUE(readpng(dir.path + "/" + name, page)) << name;
        EXPECT_EQ(page.width, 1488);
        EXPECT_EQ(page.height, 2105);
    }
    EXPECT_FALSE(std::filesystem::exists(dir.path + "/druck-003.png"));
}

TEST(Chaosgame, ExecutableLeavesItsPrintInTheDumpOnly) {
    auto r = runbinary(PROGRAM_BIN, run(round("ab", 600, 'j') + round("", 3, 'z'), round("", 1200, 'e')));
    EXPECT_EQ(r.exitcode, 0);
    EXPECT_EQ(r.picturecount, 3);
    EXPECT_EQ(r.printer.size(), hardcopybytes(640, 480));
    pngimage page;
    ASSERT_TRUE(readpng(r.dir + "/druck-001.png", page));
    int ink = 0;
    for (uint8_t d : page.pixels) ink += d;
    EXPECT_GT(ink, 1000);
    std::error_code e;
    std::filesystem::remove_all(r.dir, e);
}
