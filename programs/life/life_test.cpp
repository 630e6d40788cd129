// The Game of Life: the generation step on its own, the editor and the play
// loop on a record of their own, and the whole program through its menu.
#include "life.h"

#include <gtest/gtest.h>

#include <functional>
#include <utility>
#include <vector>

#include "headless/headless.h"
#include "platform/platform.h"
#include "scriptedrun.h"
#include "testing.h"

using namespace mw;
using namespace life;
using mw::testing::count;

namespace {

using cells = std::vector<std::pair<int, int>>;  // column, row

// Takes column before row, the reverse of the listing's order: {5, 12} here is "**12/ 5" there.
board boardof(const cells& live) {
    board b;
    for (auto [c, r] : live) b.at(c, r) = 1;
    return b;
}

bool sameboard(const board& a, const board& b) {
    for (int c = 1; c <= lifecolumns; ++c)
        for (int r = 1; r <= liferows; ++r)
            if (a.at(c, r) != b.at(c, r)) return false;
    return true;
}

// Adds up the cell values themselves, which works as a count because a cell holds only 0 or 1.
int livecount(const board& b) {
    int n = 0;
    for (int c = 1; c <= lifecolumns; ++c)
        for (int r = 1; r <= liferows; ++r) n += b.at(c, r);
    return n;
}


// Counts the tones of exactly this pitch. The tests use 2500 for the click and 220 for the refusal
// tone.
int tonesof(const headlesshost& h, int hz) {
    int n = 0;
    for (const tone& t : h.tones) n += t.hz == hz;
    return n;
}

// Runs a piece of the program on the given record.
int runon(headlesshost& h, const std::function<void()>& body) {
    // The body's own result is always 0, so a test that expects 0 from runon checks that the body
    // came to its end.
    return runprogram(h, [&] {
        body();
        return 0;
    });
}

// Goes through life::run, so these tests see the colour defaults: background 6, cells 2, info bar
// 8, grid 15.
int runlife(headlesshost& h) {
    return runprogram(h, life::info, life::run);
}

// Pixels of colour 15 inside a cell's square, its outline left out.
int whiteinside(const picture& p, int column, int row) {
    // Covers the 9 by 9 pixels between the grid lines, so a fully white cell gives 81. For column
    // 5 that is x from 51 to 59; 50 and 60 belong to the outline.
    int n = 0;
    for (int x = 10 * column + 1; x < 10 * column + 10; ++x)
        for (int y = 10 * row + 1; y < 10 * row + 10; ++y) n += p.at(x, y) == 15;
    return n;
}

// The printer bytes of one 640 by 480 picture. Dividing the printer's size by it gives the number
// of pictures printed.
constexpr size_t hardcopybytes = mw::testing::hardcopybytes(640, 480);

}  // namespace

// ------------------------------------------------------------ the generation step

TEST(Generation, BlinkerTurnsAcrossTheCornerOfTheTorus) {
    // Three cells in a row over the seam between columns 60 and 1. The next generation stands
    // upright in column 1 and crosses the other seam, between rows 30 and 1, so both directions of
    // wrapping are needed.
    board b = boardof({{60, 1}, {1, 1}, {2, 1}});
    board scratch;
    generation(b, scratch);
    EXPECT_TRUE(sameboard(b, boardof({{1, 30}, {1, 1}, {1, 2}})));
    generation(b, scratch);
    EXPECT_TRUE(sameboard(b, boardof({{60, 1}, {1, 1}, {2, 1}})));
}

TEST(Generation, GliderIsHomeAfter240GenerationsAndNotHalfway) {
    const board glider = boardof({{2, 1}, {3, 2}, {1, 3}, {2, 3}, {3, 3}});
    board b = glider, scratch;
    // A glider moves one cell diagonally in four generations, so 240 generations are 60 steps:
    // once round the 60 columns and twice round the 30 rows.
    for (int g = 1; g <= 240; ++g) {
        generation(b, scratch);
        // A glider has five cells in each of its phases. Asserting this in every generation stops
        // the test at the first wrong one instead of only at the end.
        ASSERT_EQ(livecount(b), 5) << "generation " << g;
        // After 120 generations it has gone 30 rows (home again) but only half the columns.
        if (g == 120) {
            EXPECT_FALSE(sameboard(b, glider));
        }
    }
    EXPECT_TRUE(sameboard(b, glider));
}

TEST(Generation, CornerCellCountsItsWrappedNeighbours) {
    // Five of the eight neighbours of (1, 1) lie across an edge, (60, 30) across both. Each is
    // tried alone first, so a failure names the one that was missed.
    const cells around = {{60, 30}, {1, 30}, {2, 30}, {60, 1}, {2, 1}, {60, 2}, {1, 2}, {2, 2}};
    for (auto cell : around) EXPECT_EQ(neighbours(boardof({cell}), 1, 1), 1) << cell.first << "," << cell.second;
    EXPECT_EQ(neighbours(boardof(around), 1, 1), 8);
    // Cells two steps away, some of them across an edge, and the cell itself must not be counted.
    for (auto far : cells{{3, 1}, {1, 3}, {59, 30}, {60, 29}, {1, 1}})
        EXPECT_EQ(neighbours(boardof({far}), 1, 1), 0) << far.first << "," << far.second;
}

TEST(Generation, BirthNeedsThreeSurvivalTwoOrThree) {
    // A cell in the middle with n neighbours placed around it, alive or not.
    const cells around = {{9, 9}, {10, 9}, {11, 9}, {9, 10}, {11, 10}, {9, 11}, {10, 11}, {11, 11}};
    for (int n = 0; n <= 8; ++n) {
        for (int alive = 0; alive <= 1; ++alive) {
            // Takes the first n of the eight places. The middle cell is not among them, so its own
            // state is set separately and the two loops cover all 18 cases.
            board b = boardof(cells(around.begin(), around.begin() + n));
            b.at(10, 10) = static_cast<uint8_t>(alive);
            board scratch;
            generation(b, scratch);
            // With n = 2 the cell keeps its state, alive or dead; with n = 3 it is alive either
            // way; any other n leaves it dead.
            bool expected = n == 3 || (alive && n == 2);
            EXPECT_EQ(b.at(10, 10), expected ? 1 : 0) << "n=" << n << " alive=" << alive;
        }
    }
}

TEST(Listing, SevenCharactersACellColumnByColumn) {
    // The cells are given out of order on purpose of the comparison: the listing must sort them by
    // column and then by row, so 3/5 comes before 12/5. Numbers below 10 are padded to two
    // characters.
    board b = boardof({{60, 30}, {5, 12}, {1, 30}, {5, 3}});
    EXPECT_EQ(coordinatelisting(b), "**30/ 1** 3/ 5**12/ 5**30/60-------");
    EXPECT_EQ(coordinatelisting(board{}), "-------");
}

// ------------------------------------------------------------- editor and play

TEST(Editor, CursorWrapsAtAllFourEdges) {
    lifestate s;
    // Starts at a value other than 0, so that the check below shows the count being reset when the
    // editor is left.
    s.steps = 7;
    // Twenty steps left from column 20 reach column 60; fifteen up from row 15 reach row 30.
    std::string keys = std::string(20, 'K') + "  " + std::string(15, 'H') + " P {left}{left}Kl m";
    headlesshost h(keys);
    EXPECT_EQ(runon(h, [&] { patterneditor(s, false); }), 0);
    // A space sets the cell and moves right. The two after the left steps set columns 60 and 1 of
    // row 15, and the next sets row 30 of column 2. "P" goes down from row 30 to row 1, where
    // column 3 is set. Four steps left, the last by "l", lead from column 4 to 60.
    EXPECT_EQ(coordinatelisting(s.now), "**15/ 1**30/ 2** 1/ 3** 1/60**15/60-------");
    EXPECT_TRUE(sameboard(s.start, s.now));
    EXPECT_EQ(s.steps, 0);
    // One click for every key; each "{left}" of the script is one key.
    EXPECT_EQ(tonesof(h, 2500), static_cast<int>(keys.size()) - 2 * 5);
}

TEST(Editor, ArrowKeysAndTheirLetterCodesMoveAlike) {
    // The arrow key arrives as 0 and 72, and 72 is the code of "H". Either way the cursor goes
    // from row 15 to row 14 before the space sets the cell.
    for (const char* up : {"{up}", "H"}) {
        lifestate s;
        headlesshost h(std::string(up) + " m");
        runon(h, [&] { patterneditor(s, false); });
        EXPECT_EQ(coordinatelisting(s.now), "**14/20-------") << up;
    }
}

TEST(Editor, LeavingALiveCellKeepsItLeavingADeadOneErasesTheCursor) {
    lifestate s;
    // The space sets (20, 15) and moves the cursor to column 21. The first left step leaves that
    // dead cell, the second leaves the live one, and the cursor ends in column 19.
    headlesshost h(" {left}{left}m");
    runon(h, [&] { patterneditor(s, false); });
    ASSERT_EQ(h.pictures.size(), 1u);
    const picture& p = h.pictures[0];
    EXPECT_EQ(p.bkcolour, 6);
    EXPECT_EQ(p.at(205, 155), 2);  // the cell set, passed over by the cursor
    EXPECT_EQ(p.at(195, 155), 2);  // the cursor
    EXPECT_EQ(p.at(215, 155), 6);  // where the cursor stood on a dead cell
    EXPECT_EQ(p.at(210, 155), 15);  // the grid line between them is drawn again
}

TEST(Editor, AStrokeTurnsItsFirstCellAndGivesThatStateToEveryCellItCrosses) {
    struct part {
        int x1, y1, x2, y2;
    };
    struct row {
        const char* what;
        cells before;
        std::vector<part> parts;  // the reports of one press, in order
        cells after;
        std::vector<cellplace> touched;  // by the last part
    };
    // In the row with two parts, the second begins in (21, 15), which the first has just set. It
    // stays alive because the state was fixed at (20, 15). In the last row the stroke starts in
    // column 0, so the dead cell (1, 1) decides, and (2, 2) stays alive; x = 615 is column 61 and
    // touches nothing.
    const row rows[] = {
        {"a click sets a dead cell", {}, {{205, 155, 205, 155}}, {{20, 15}}, {{20, 15}}},
        {"a click clears a live one", {{20, 15}}, {{209, 159, 209, 159}}, {}, {{20, 15}}},
        {"a drag from a dead cell sets", {{22, 15}}, {{205, 155, 245, 155}},
         {{20, 15}, {21, 15}, {22, 15}, {23, 15}, {24, 15}}, {{20, 15}, {21, 15}, {22, 15}, {23, 15}, {24, 15}}},
        {"a drag from a live cell clears", {{22, 15}, {24, 15}, {30, 3}}, {{225, 155, 255, 155}}, {{30, 3}},
         {{22, 15}, {23, 15}, {24, 15}, {25, 15}}},
        {"the parts of a drag go on with the first state", {{20, 16}}, {{205, 155, 215, 155}, {215, 155, 215, 175}},
         {{20, 15}, {20, 16}, {21, 15}, {21, 16}, {21, 17}}, {{21, 15}, {21, 16}, {21, 17}}},
        {"off the board nothing, the first cell on it decides", {{2, 2}}, {{3, 3, 25, 25}, {615, 25, 700, 25}},
         {{1, 1}, {2, 2}}, {}},
    };
    for (const row& r : rows) {
        board b = boardof(r.before);
        // One stroke record for all parts of a row, since it carries the state from part to part.
        // A new one for each row lets the first cell decide afresh.
        paintstroke p;
        std::vector<cellplace> touched;
        // Overwritten by each part, so only the cells of the last one are compared.
        for (const part& q : r.parts) touched = paint(b, p, q.x1, q.y1, q.x2, q.y2);
        EXPECT_TRUE(sameboard(b, boardof(r.after))) << r.what << ": " << coordinatelisting(b);
        EXPECT_EQ(touched, r.touched) << r.what;
    }
}

TEST(Editor, ClicksToggleDragsPaintAndTheCursorGoesToTheLastCellTouched) {
    // A click sets (30, 10); a drag sets (40, 20) to (45, 20); a slanted drag
    // from the live (45, 20) clears what it crosses down to (40, 25). Clicks
    // off the board and a right click do nothing; a long press sets (50, 5),
    // where the cursor then stands: space sets it again and moves the cursor on.
    lifestate s;
    headlesshost h("{click 305 105}{drag 405 205 455 205}{drag 455 205 405 255}{click 5 400}{click 630 100}"
                   "{press 505 55}{release 505 55}{rclick 105 55} m");
    // The click at x = 5 falls in column 0 and the one at x = 630 in column 63, both off the
    // board, so neither may appear in the listing.
    runon(h, [&] { patterneditor(s, false); });
    EXPECT_EQ(coordinatelisting(s.now), "**10/30**20/40**20/41**20/42**20/43**20/44** 5/50-------");
    EXPECT_TRUE(sameboard(s.start, s.now));
    ASSERT_EQ(h.pictures.size(), 1u);
    const picture& p = h.pictures[0];
    EXPECT_EQ(p.at(455, 205), 6);  // cleared by the second drag
    EXPECT_EQ(p.at(445, 215), 6);
    EXPECT_EQ(p.at(305, 105), 2);
    EXPECT_EQ(p.at(515, 55), 2);  // the cursor, one right of the cell space set
    EXPECT_EQ(p.at(405, 255), 6);  // where the slanted drag ended, emptied
    EXPECT_EQ(p.at(205, 155), 6);  // where the cursor started, a dead cell
    // A drag in parts as a finger gives it: the first cell's new state all along.
    lifestate t;
    // A live cell in the path of a stroke that begins on the dead (20, 15). It must stay alive;
    // turning every cell over would clear it.
    t.now.at(21, 15) = 1;
    headlesshost g("{press 205 155}{move 225 155}{move 225 175}{release 225 185}m");
    runon(g, [&] { patterneditor(t, false); });
    // Rows 16 and 17 come from the second move, row 18 only from the release at y = 185: the way
    // to the release point belongs to the stroke too.
    EXPECT_EQ(coordinatelisting(t.now), "**15/20**15/21**15/22**16/22**17/22**18/22-------");
}

TEST(Play, EveryKeyButMAdvancesOneGenerationAndCounts) {
    struct row {
        const char* keys;
        int16_t stepsafter;
    };
    // An extended key is one generation although it arrives as two codes. 109 is the code of "m",
    // but after a 0 it must advance the pattern and not end the run. Enter counts like any other
    // key.
    const row rows[] = {{"m", 5}, {"x\nm", 7}, {"{up}m", 6}, {"{#0}{#109}m", 6}, {"abcm", 8}};
    for (const row& r : rows) {
        lifestate s;
        s.steps = 5;
        headlesshost h(r.keys);
        runon(h, [&] { patterneditor(s, true); });
        EXPECT_EQ(s.steps, r.stepsafter) << r.keys;
        // The board starts empty, and without live neighbours nothing is born, so only the counter
        // may change.
        EXPECT_EQ(livecount(s.now), 0) << r.keys;
        EXPECT_EQ(h.pictures.size(), 1u);
    }
}

TEST(Play, CounterGoesOnPastThirtyTwoThousand) {
    // A key held down in a long lesson reaches this; the count must not turn negative.
    lifestate s;
    // Two keys lead to 32768, one more than a signed 16-bit number can hold.
    s.steps = 32766;
    headlesshost h("xxm");
    runon(h, [&] { patterneditor(s, true); });
    EXPECT_EQ(s.steps, 32768);
}

TEST(Play, WPlaysOnWithoutStoringTheStartPattern) {
    lifestate s;
    s.now = boardof({{20, 15}, {21, 15}, {22, 15}});
    // Enter leaves the editor, which stores the start pattern, and begins the run: two
    // generations, then "m". The second call plays one more.
    headlesshost h("\nxxm" "xm");
    runon(h, [&] {
        patterneditor(s, false);
        patterneditor(s, true);
    });
    // 2 + 1: playing on neither resets the count nor stores a new start. After an odd number of
    // generations the three cells stand upright.
    EXPECT_EQ(s.steps, 3);
    EXPECT_TRUE(sameboard(s.start, boardof({{20, 15}, {21, 15}, {22, 15}})));
    EXPECT_TRUE(sameboard(s.now, boardof({{21, 14}, {21, 15}, {21, 16}})));
    // The counter box and the top bar are in the info bar colour.
    const picture& p = h.pictures.back();
    EXPECT_EQ(p.at(0, 5), 8);
    EXPECT_EQ(p.at(611, 59), 8);
    // A pixel of cell (21, 14), the top of the upright pattern, in the cell colour.
    EXPECT_EQ(p.at(215, 145), 2);
}

// ------------------------------------------------------------ the whole program

TEST(Program, TitleKeyIsTheFirstChoice) {
    // "n" at the title opens the editor and "m" leaves it. The menu is printed once before that
    // and once after.
    headlesshost n("nm" "t");
    EXPECT_EQ(runlife(n), 0);
    EXPECT_EQ(n.pictures.size(), 1u);
    EXPECT_EQ(count(n.transcript, "<n> Startmuster neu entwerfen"), 2);

    headlesshost t("t");
    EXPECT_EQ(runlife(t), 0);
    EXPECT_EQ(t.screentext().substr(0, 10), "**********");
    EXPECT_NE(t.screentext().find("<t> Tschüss, Ende des Spiels\n"), std::string::npos);
    EXPECT_TRUE(t.pictures.empty());
}

TEST(Program, TitleBannerIsTwentyLinesOfFiftySixCharacters) {
    headlesshost h("t");
    runlife(h);
    // The transcript begins with the form feed of the title's ClrScr, and the next one belongs to
    // the menu. The title is what stands between them.
    std::string title = h.transcript.substr(1, h.transcript.find("\f", 1) - 1);
    EXPECT_EQ(title.substr(0, 4), "\n\n\n\n");
    std::vector<std::string> lines;
    for (size_t pos = 4, end; (end = title.find('\n', pos)) != std::string::npos; pos = end + 1)
        lines.push_back(title.substr(pos, end - pos));
    ASSERT_EQ(lines.size(), 20u);
    // Measured in code page 437, where "╝" and "ü" are one byte each; in UTF-8 they take more and
    // the lines would differ in length.
    for (const std::string& line : lines) EXPECT_EQ(utf8tocp437(line).size(), 56u) << line;
    EXPECT_EQ(lines[19], "        * Taste  ╝  drücken                            *");
}

TEST(Program, ExtendedKeysNeverActAsMenuLetters) {
    // Ctrl+Right delivers 0 and 116, the code of "t": it must not end the program.
    headlesshost title("{#0}{#116}");
    // Neither code ends the program, so the script runs out while the title waits for a key, and
    // the exit code is 3 instead of 0.
    EXPECT_EQ(runlife(title), 3);
    EXPECT_EQ(count(title.transcript, "L e b e n s s p i e l"), 2);

    // Enter leaves the title and is no menu choice. The menu appears at the start, after Enter and
    // after each of the two extended keys, four times in all. 110 is the code of "n", which would
    // have opened a picture.
    headlesshost menu("\n{#0}{#116}{#0}{#110}");
    EXPECT_EQ(runlife(menu), 3);
    EXPECT_TRUE(menu.pictures.empty());
    EXPECT_EQ(count(menu.transcript, "<t> Tschüss"), 4);
}

TEST(Program, AfterARunARestoresTheStartAndDPrintsWhatIsAsked) {
    // Three spaces set columns 20 to 22 of row 15, and one generation turns them upright. "d+"
    // prints both patterns; after "a" the current one equals the start again. "dq" shows that a
    // key not on offer prints the last pattern alone.
    headlesshost h("\nn   \nxm" "d+" "am" "de" "dq" "t");
    EXPECT_EQ(runlife(h), 0);
    EXPECT_EQ(h.printer,
              "Startmuster: \r\n**15/20**15/21**15/22-------\r\n"
              "letztes Muster:\r\n**14/21**15/21**16/21-------\r\n"
              "letztes Muster:\r\n**15/20**15/21**15/22-------\r\n"
              "letztes Muster:\r\n**15/20**15/21**15/22-------\r\n");
}

TEST(Program, ColourChoiceTakesFourNumbersForTheNextPicture) {
    // After the four colours, "e" opens the editor, the space sets (20, 15) and Enter starts the
    // run, so the cursor's cell at (215, 155) is background again.
    headlesshost h("\nf4\n1\n8\n15\n" "e \nm" "t");
    EXPECT_EQ(runlife(h), 0);
    ASSERT_EQ(h.pictures.size(), 1u);
    const picture& p = h.pictures[0];
    EXPECT_EQ(p.bkcolour, 4);
    EXPECT_EQ(p.at(205, 155), 1);
    EXPECT_EQ(p.at(215, 155), 4);
    EXPECT_EQ(p.at(0, 5), 8);
    EXPECT_EQ(p.at(10, 100), 15);
}

TEST(Program, TypedCoordinatesOffTheBoardOrNotNumbersAreRefused) {
    headlesshost h("\nkj" "5 7\n" "0 5\n" "31 5\n" "5 61\n" "x\n" "-3 4\n" "6\n8\n" "99 99\n" "n" "de" "t");
    EXPECT_EQ(runlife(h), 0);
    EXPECT_EQ(h.printer, "letztes Muster:\r\n** 5/ 7** 6/ 8-------\r\n");
    // Five refused entries and the closing 99 99, which is off the board as well.
    EXPECT_EQ(count(h.transcript, "i ≤ 60 ,j ≤ 30 !!!!\n"), 6);
    // Only "x" sounds the tone. Numbers out of range, -3 among them, get the message alone.
    EXPECT_EQ(tonesof(h, 220), 1);
    EXPECT_NE(h.transcript.find("Zeile : 6\nSpalte :       8\n"), std::string::npos);
}

TEST(Program, CoordinateDialogClearsAllOrRemovesSingleCells) {
    struct row {
        const char* keys;
        const char* printed;
    };
    // The first row ends the removing with 1 99, since a single 99 is enough. The second adds
    // again after clearing everything. The third leaves with a key that is not on offer and keeps
    // the cells.
    const row rows[] = {
        {"5 7\n6 8\n99 99\n" "e" "5 7\n1 99\n", "** 6/ 8-------"},
        {"5 7\n99 99\n" "a" "6 8\n99 99\n" "n", "** 6/ 8-------"},
        {"5 7\n99 99\n" "q", "** 5/ 7-------"},
    };
    for (const row& r : rows) {
        headlesshost h(std::string("\nkj") + r.keys + "de" "t");
        EXPECT_EQ(runlife(h), 0) << r.keys;
        EXPECT_EQ(h.printer, std::string("letztes Muster:\r\n") + r.printed + "\r\n") << r.keys;
    }
}

TEST(Program, PictureViewsArePrintedUnlessOnlyLookedAt) {
    struct row {
        const char* keys;
        size_t prints;
    };
    // "b" waits for Enter twice and prints two pictures. An "a" before the view's letter
    // suppresses the printing for that visit only, as the last row shows: the view that follows is
    // printed again.
    const row rows[] = {
        {"ge\n", 1}, {"gs\n", 1}, {"gz\n", 1}, {"gb\n\n", 2},
        {"gae\n", 0}, {"gab\n\n", 0}, {"gx\n", 1}, {"gae\n" "gs\n", 1},
    };
    for (const row& r : rows) {
        headlesshost h(std::string("\n") + r.keys + "t");
        EXPECT_EQ(runlife(h), 0) << r.keys;
        EXPECT_EQ(h.printer.size(), r.prints * hardcopybytes) << r.keys;
        EXPECT_EQ(tonesof(h, 2500) % 40, 0) << r.keys;
    }
}

TEST(PictureView, ZDrawsTheBoardWhiteAndTheStartHatchedThirtyColumnsOver) {
    lifestate s;
    s.now = boardof({{5, 5}});
    // Moved 30 columns on, (5, 5) appears in column 35, and (40, 6) wraps from column 70 to 10.
    s.start = boardof({{5, 5}, {40, 6}});
    headlesshost h("z\n");
    runon(h, [&] { pictureprint(s); });
    ASSERT_EQ(h.pictures.size(), 1u);
    const picture& p = h.pictures[0];
    EXPECT_EQ(p.bkcolour, 0);
    EXPECT_EQ(whiteinside(p, 5, 5), 81);
    for (auto [c, r] : cells{{35, 5}, {10, 6}}) {
        // Hatched means partly white: more than no pixels, but fewer than the 81 of a filled cell.
        EXPECT_GT(whiteinside(p, c, r), 0);
        EXPECT_LT(whiteinside(p, c, r), 81);
    }
    // The start pattern's cell must not also be drawn at its own place.
    EXPECT_EQ(whiteinside(p, 40, 6), 0);
    EXPECT_EQ(p.at(10, 200), 15);  // the grid
    // The flag must be off again afterwards, or the next editor or run would draw its cells white.
    EXPECT_FALSE(s.printview);
}

TEST(PictureView, SecondPictureOfBShowsOnlyTheStartPattern) {
    lifestate s;
    s.now = boardof({{5, 5}});
    s.start = boardof({{7, 7}});
    headlesshost h("b\n\n");
    runon(h, [&] { pictureprint(s); });
    // Both views share one graphics screen, so the one recorded picture shows what was left at the
    // end: the second view.
    ASSERT_EQ(h.pictures.size(), 1u);
    const picture& p = h.pictures[0];
    EXPECT_EQ(whiteinside(p, 5, 5), 0);
    EXPECT_GT(whiteinside(p, 7, 7), 0);
    EXPECT_EQ(p.at(10, 200), 0);  // no grid
    EXPECT_EQ(h.printer.size(), 2 * hardcopybytes);
}

// ------------------------------------------------------------ the two executables

TEST(Executables, DifferOnlyInTheirDefaultColours) {
    // Enter leaves the title, "f" asks for the four colours. Each prompt shows the current value
    // before the typed one, so the defaults of both programs can be read from the transcript.
    const std::string keys = "\nf1\n2\n3\n4\nt";
    auto colour = runbinary(PROGRAM_BIN, keys);
    auto mono = runbinary(LIFE_MONO_BIN, keys);
    EXPECT_EQ(colour.exitcode, 0);
    EXPECT_EQ(mono.exitcode, 0);
    for (const char* shown : {"anfangs 6, eben war es   6     1\n", "anfangs 2, eben war es   2     2\n",
                              "anfangs 8, eben war es   8     3\n", "anfangs 15, eben war es  15     4\n"})
        EXPECT_NE(colour.transcript.find(shown), std::string::npos) << shown;
    // The "anfangs" numbers are the same text in both programs; the numbers after "eben war es"
    // are life_mono's own 0, 15, 0, 15.
    for (const char* shown : {"anfangs 6, eben war es   0     1\n", "anfangs 2, eben war es  15     2\n",
                              "anfangs 8, eben war es   0     3\n", "anfangs 15, eben war es  15     4\n"})
        EXPECT_NE(mono.transcript.find(shown), std::string::npos) << shown;
}
