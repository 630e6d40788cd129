// The rule of the automaton on lines of cells, without a screen.
#include "linauto.h"

#include <gtest/gtest.h>

#include <string>

using namespace linauto;

namespace {

// "#" a live cell, "." a dead one.
line cellsof(const std::string& text) {
    line cells;
    for (char c : text) cells.push_back(c == '#');
    return cells;
}

std::string textof(const line& cells) {
    std::string text;
    for (auto c : cells) text += c ? '#' : '.';
    return text;
}

}  // namespace

TEST(Rule, DefaultsBearAtTwoAndKeepAtOneToThreeWithTheCellItself) {
    const linautostate s;
    struct row {
        bool alive;
        int count;
        bool next;
    };
    const row rows[] = {
        {false, 0, false}, {false, 1, false}, {false, 2, true}, {false, 3, false}, {false, 4, false},
        {true, 1, true},   {true, 2, true},   {true, 3, true},  {true, 4, false},  {true, 5, false},
    };
    for (const row& r : rows) EXPECT_EQ(liveson(s, r.alive, r.count), r.next) << r.alive << " " << r.count;
}

TEST(Rule, TheWindowHoldsHLeftTheCellAndTheRestRight) {
    // Eleven cells, the window wrapping within the first ten.
    struct row {
        std::string cells;
        int x, nb, count;
    };
    const row rows[] = {
        {"..#.#.#....", 4, 5, 3},  // nb 5: two left, two right
        {".#..#..#...", 4, 5, 1},  // three away is outside
        {"..#####....", 4, 4, 4},  // nb 4: two left, the cell, one right
        {"..#.##.....", 4, 4, 3},
        {"....#.#....", 4, 4, 1},  // the second to the right is outside
        {"...###.....", 4, 1, 1},  // nb 1: the cell alone
        {"...#.#.....", 4, 1, 0},
        {"#.........#", 8, 5, 1},  // two right of column 8 is column 0
        {"#.........#", 10, 5, 1},  // the last column reads column 0's window
        {".........#.", 0, 5, 1},  // column 9 is the left neighbour of column 0
        {"..........#", 0, 5, 0},  // the last column is never counted
        {"..........#", 10, 5, 0},  // not even by itself
    };
    for (const row& r : rows) {
        line cells = cellsof(r.cells);
        EXPECT_EQ(windowcount(cells, r.x, r.nb, r.nb / 2, static_cast<int>(cells.size()) - 1), r.count)
            << r.cells << " x=" << r.x << " nb=" << r.nb;
    }
}

TEST(Rule, ALineBecomesTheNextByTheRuleOfEachCell) {
    const linautostate s;  // nb 5, survival {1, 2, 3}, birth {2}
    struct row {
        std::string now, next;
    };
    const row rows[] = {
        {"...........", "..........."},
        {"....#......", "....#......"},  // alone it survives, its neighbours see only one
        {"....##.....", "...####...."},  // both survive; one is born on either side
        {"...###.....", "..#####...."},
        {".#.......#.", "##.......##"},  // wrapped; the last column follows column 0's window
        {"..........#", "..........."},  // its own cell does not count for it
    };
    for (const row& r : rows) EXPECT_EQ(textof(nextcells(cellsof(r.now), s)), r.next) << r.now;
}

TEST(Rule, WithTheCellAloneAndSurvivalAtOneEveryColumnKeepsItsState) {
    linautostate s;
    s.nb = 1;
    s.survivalset = countsof({1});
    line cells = cellsof("#.##...#.#####..#..#");
    line next = cells;
    for (int i = 0; i < 5; ++i) next = nextcells(next, s);
    EXPECT_EQ(textof(next), textof(cells));
}
