// linauto's model: the rule of the one-dimensional totalistic automaton, on a
// line of cells apart from the screen.
#include "linauto.h"

namespace linauto {

int windowcount(const line& cells, int x, int nb, int h, int wrap) {
    int count = 0;
    for (int j = 0; j < nb; ++j) {
        // Adding whole laps keeps the column within 0 ... wrap - 1 on the left as well.
        int column = ((x - h + j) % wrap + wrap) % wrap;
        count += cells[column] != 0;
    }
    return count;
}

bool liveson(const linautostate& s, bool alive, int count) {
    return alive ? s.survivalset.has(count) : s.birthset.has(count);
}

line nextcells(const line& cells, const linautostate& s) {
    line next(cells.size(), 0);
    if (cells.size() < 2) return next;
    const int wrap = static_cast<int>(cells.size()) - 1;
    for (int x = 0; x < static_cast<int>(cells.size()); ++x)
        next[x] = liveson(s, cells[x] != 0, windowcount(cells, x, s.nb, s.h(), wrap)) ? 1 : 0;
    return next;
}

}  // namespace linauto
