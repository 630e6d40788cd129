// linauto: the settings of the linear automaton, kept from run to run.
#pragma once
#include <array>
#include <initializer_list>

namespace linauto {

// Counts of live cells in the window, 1 ... 20; a count of 0 is in no set.
constexpr int maxcount = 20;

struct countset {
    std::array<bool, maxcount> flag{};
    bool has(int count) const { return count >= 1 && count <= maxcount && flag[count - 1]; }
    void add(int count) {
        if (count >= 1 && count <= maxcount) flag[count - 1] = true;
    }
    void clear() { flag.fill(false); }
};

constexpr countset countsof(std::initializer_list<int> counts) {
    countset s;
    for (int c : counts) s.flag[c - 1] = true;
    return s;
}

struct settings {
    int colour = 15;  // of live cells, 1 ... 15 (0 would be a dead cell)
    int p = 10;       // chance in percent that a cell of the start line lives
    int nb = 5;       // cells in the counting window, the cell itself included
    countset survivalset = countsof({1, 2, 3});
    countset birthset = countsof({2});
    // Window cells left of the cell; changing nb leaves the rule sets alone.
    int h() const { return nb / 2; }
};

}  // namespace linauto
