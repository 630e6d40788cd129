// life's model: the board on its torus and its generation step, the start
// pattern, the coordinate listing. No screen.
#include "life.h"

#include "kit.h"
#include "platform/platform.h"

using namespace mw;

namespace life {

int neighbours(const board& b, int column, int row) {
    int n = 0;
    for (int dc = -1; dc <= 1; ++dc) {
        for (int dr = -1; dr <= 1; ++dr) {
            if (dc == 0 && dr == 0) continue;
            // Wrapping by whole boards makes the edges meet: a torus.
            int c = (column - 1 + dc + lifecolumns) % lifecolumns + 1;
            int r = (row - 1 + dr + liferows) % liferows + 1;
            n += b.at(c, r);
        }
    }
    return n;
}

void generation(board& b, board& scratch) {
    // Every cell is decided from the board as it was, so the result does not
    // depend on the order of the cells.
    for (int c = 1; c <= lifecolumns; ++c) {
        for (int r = 1; r <= liferows; ++r) {
            int n = neighbours(b, c, r);
            scratch.at(c, r) = (n == 3 || (n == 2 && b.at(c, r))) ? 1 : 0;
        }
    }
    b = scratch;
}

void clearboard(board& b) { b = board{}; }

void storestart(lifestate& s) {
    s.start = s.now;
    s.steps = 0;
}

void restorestart(lifestate& s) { s.now = s.start; }

std::string coordinatelisting(const board& b) {
    std::string text;
    for (int c = 1; c <= lifecolumns; ++c)
        for (int r = 1; r <= liferows; ++r)
            if (b.at(c, r)) text += "**" + fmtint(r, 2) + "/" + fmtint(c, 2);
    return text + "-------";
}

std::vector<cellplace> paint(board& b, paintstroke& p, int x1, int y1, int x2, int y2) {
    std::vector<cellplace> touched;
    for (const gridcell& g : strokecells(x1, y1, x2, y2, 10, 10)) {
        if (g.column < 1 || g.column > lifecolumns || g.row < 1 || g.row > liferows) continue;
        if (!p.started) {
            p.started = true;
            p.state = b.at(g.column, g.row) ? 0 : 1;
        }
        b.at(g.column, g.row) = p.state;
        touched.push_back({g.column, g.row});
    }
    return touched;
}

}  // namespace life
