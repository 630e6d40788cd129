// linauto: the rule of the one-dimensional totalistic automaton, on a line of
// cells apart from the screen.
#pragma once
#include <cstdint>
#include <vector>

#include "state.h"

namespace linauto {

// A line of cells, 0 dead and 1 alive, one per pixel column 0 ... W - 30.
using line = std::vector<uint8_t>;

// Live cells among the nb window cells of column x: h to its left, x itself,
// nb - h - 1 to its right, wrapping round within the first `wrap` columns.
int windowcount(const line& cells, int x, int nb, int h, int wrap);

// Whether a cell lives in the next line: a live one survives, a dead one is
// born, when its window count is in the set for it.
bool liveson(const settings& s, bool alive, int count);

// The line below. The window wraps within all columns but the last: the last
// column is computed like the others but never counts for another cell.
line nextcells(const line& cells, const settings& s);

}  // namespace linauto
