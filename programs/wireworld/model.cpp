// The field of wireworld without a screen: the boards, the rules with their
// sources, the editor's changes and the field files.
#include <algorithm>
#include <cstring>
#include <system_error>

#include "drives.h"
#include "kit.h"
#include "platform/files/folders.h"
#include "platform/files/pendingfile.h"
#include "wireworld.h"

namespace wireworld {

// --- the field ---

wireworldstate freshstate() {
    wireworldstate s;
    for (board& b : s.boards) {
        // The whole board is zeroed first, then 22 x 78 = 1716 bytes become wall, which leaves the
        // 78 bytes of row 23 at zero.
        std::memset(b.cells, 0, sizeof b.cells);
        std::memset(b.cells, wall, sizeof b.cells[0] * fieldrows);
    }
    return s;
}

// --- the rules ---

int headsaround(const board& b, int row, int column) {
    int n = 0;
    // The bounds are clamped because at() checks nothing: around cell (1, 1) only rows 1 and 2 and
    // columns 1 and 2 are visited, and row 22 never counts row 23.
    for (int r = std::max(1, row - 1); r <= std::min(fieldrows, row + 1); ++r)
        for (int c = std::max(1, column - 1); c <= std::min(fieldcolumns, column + 1); ++c)
            if ((r != row || c != column) && b.at(r, c) == head) ++n;
    return n;
}

bool fires(const wireworldstate& s, int column) {
    const uint32_t j = static_cast<uint32_t>(column);
    // Equal remainders give the beat, and j <= steps holds back the start: at rhythm 5, column 3
    // fires at 3, 8, 13, while column 40 matches step 5 too but waits until 40. The rhythm divides
    // here, so it must not be 0.
    if (s.phaseshift == 'j') return j <= s.steps && j % s.rhythm == s.steps % s.rhythm;
    return s.steps % s.rhythm == 0;
}

uint8_t shown(const wireworldstate& s, int row, int column) {
    uint8_t c = s.now().at(row, column);
    return c == source && fires(s, column) ? firing : c;
}

void generation(wireworldstate& s) {
    const board& b = s.now();
    board& n = s.next();
    // Whether each column's source fires depends on the column alone.
    bool firesin[fieldcolumns + 1];
    for (int j = 1; j <= fieldcolumns; ++j) firesin[j] = fires(s, j);
    for (int i = 1; i <= fieldrows; ++i) {
        for (int j = 1; j <= fieldcolumns; ++j) {
            // The flag outranks the ordinary rule: a source goes from head straight back to
            // source, not to tail, and one that clearwires turned to wire is a source again after
            // one generation.
            const bool flagged = s.issource(i, j);
            switch (b.at(i, j)) {
                case head: n.at(i, j) = flagged ? source : tail; break;
                case tail: n.at(i, j) = flagged ? source : wire; break;
                case wire: {
                    int heads = headsaround(b, i, j);
                    n.at(i, j) = flagged ? source : heads == 1 || heads == 2 ? head : wire;
                    break;
                }
                case source: n.at(i, j) = firesin[j] ? head : source; break;
                // Walls, and whatever else a file brought, are the same in both boards.
                default: break;
            }
        }
    }
    // The swap waits until all cells are done, since headsaround must see the old generation
    // throughout; fires has likewise used steps before it goes up.
    s.current = 1 - s.current;
    ++s.steps;
}

// --- the editor's changes ---

void place(wireworldstate& s, int row, int column, cellkind kind) {
    switch (kind) {
        case cellkind::wire: s.now().at(row, column) = wire; break;
        case cellkind::head: s.now().at(row, column) = head; break;
        case cellkind::tail: s.now().at(row, column) = tail; break;
        // generation does not write walls to the other board, so a wall set in one board alone
        // would give way to the other's old cell after the swap.
        case cellkind::wall: s.now().at(row, column) = s.next().at(row, column) = wall; break;
        case cellkind::source: s.now().at(row, column) = s.next().at(row, column) = source; break;
    }
    // Placing sets or clears the flag, so wire put over a source ends it; the "Q" left in the
    // other board is overwritten by the next generation.
    s.issource(row, column) = kind == cellkind::source;
}

void clearwires(wireworldstate& s) {
    for (int i = 1; i <= fieldrows; ++i)
        for (int j = 1; j <= fieldcolumns; ++j)
            if (s.now().at(i, j) != wall) s.now().at(i, j) = wire;
}

void clearall(wireworldstate& s) {
    // Row 23 is not touched, so the bytes a loaded file brought there are still saved afterwards.
    for (board& b : s.boards) std::memset(b.cells, wall, sizeof b.cells[0] * fieldrows);
    std::memset(s.sources, 0, sizeof s.sources);
}

uint8_t glyphof(cellkind kind) {
    switch (kind) {
        case cellkind::head: return head;
        case cellkind::tail: return tail;
        case cellkind::wall: return wall;
        case cellkind::source: return source;
        default: return wire;
    }
}

std::vector<fieldplace> fieldstroke(int x1, int y1, int x2, int y2) {
    std::vector<fieldplace> cells;
    for (const mw::gridcell& g : mw::strokecells(x1, y1, x2, y2, 8, 16)) {
        // Screen row g.row + 1 holds field row g.row.
        const fieldplace f{g.row, g.column + 1};
        if (f.row >= 1 && f.row <= fieldrows && f.column >= 1 && f.column <= fieldcolumns) cells.push_back(f);
    }
    return cells;
}

// --- field files ---

fieldbytes encodefield(const wireworldstate& s) {
    fieldbytes bytes;
    for (int i = 1; i <= boardrows; ++i)
        for (int j = 1; j <= fieldcolumns; ++j) {
            // The flag, not the character, says where a source stands: a source
            // shows as a head or as wire for a while after it fired or was cleared.
            bool flagged = i <= fieldrows && s.issource(i, j);
            // Row 5, column 3 goes to byte 4 * 78 + 2 = 314. Row 23 has no flags, so its bytes
            // come from the board alone.
            bytes[(i - 1) * fieldcolumns + (j - 1)] = flagged ? source : s.now().at(i, j);
        }
    return bytes;
}

void decodefield(wireworldstate& s, const fieldbytes& bytes) {
    for (int i = 1; i <= boardrows; ++i)
        for (int j = 1; j <= fieldcolumns; ++j) {
            uint8_t c = bytes[(i - 1) * fieldcolumns + (j - 1)];
            // Both boards get the byte because generation leaves walls, unknown characters and row
            // 23 unwritten; in one board alone they would change with every swap.
            s.boards[0].at(i, j) = s.boards[1].at(i, j) = c;
            if (i <= fieldrows) s.issource(i, j) = c == source;
        }
}

namespace {

// A name whose last part is empty, "." or ".." ("a:\neu\", "a:\neu\.") names a
// directory: no field file is read from it or made under the directory's name.
bool namesdirectory(const std::string& dospath) {
    size_t cut = dospath.find_last_of("\\/:");
    // The colon counts as a separator, so "a:" leaves an empty last part.
    std::string last = cut == std::string::npos ? dospath : dospath.substr(cut + 1);
    while (!last.empty() && last.back() == ' ') last.pop_back();
    return last.empty() || last == "." || last == "..";
}

}  // namespace

std::optional<fieldbytes> readfield(const std::string& dospath) {
    if (namesdirectory(dospath)) return std::nullopt;
    std::optional<std::filesystem::path> p = mw::hostpath(dospath);
    if (!p) return std::nullopt;
    std::optional<std::string> got = mw::readhostfile(*p, fieldfilesize);
    // A longer file passes, since reading stops at fieldfilesize bytes; a shorter one must be
    // turned away before memcpy, which copies exactly 1794.
    if (!got || got->size() != fieldfilesize) return std::nullopt;
    fieldbytes bytes;
    std::memcpy(bytes.data(), got->data(), fieldfilesize);
    return bytes;
}

void copyshippedfields() {
    namespace fs = std::filesystem;
    std::error_code e;
    const fs::path here = fs::current_path(e);
    if (e || !fs::equivalent(here, mw::workfolder(), e) || e) return;
    const fs::path program = fs::read_symlink("/proc/self/exe", e);
    if (e) return;
    // Installed: PREFIX/lib/mathe-werkstatt/wireworld; built: build/bin/wireworld.
    for (const char* up : {"../../share/mathe-werkstatt/Felder", "../share/mathe-werkstatt/Felder"}) {
        // From PREFIX/lib/mathe-werkstatt the first entry climbs to PREFIX/share; from build/bin
        // the second reaches build/share.
        const fs::path shipped = (program.parent_path() / up).lexically_normal();
        if (!fs::is_directory(shipped, e)) continue;
        for (fs::directory_iterator it(shipped, e), last; !e && it != last; it.increment(e)) {
            if (it->path().extension() != ".dat" || !it->is_regular_file(e)) continue;
            const fs::path target = here / it->path().filename();
            // symlink_status does not follow links, so even a link whose target is gone counts as
            // a name already taken.
            if (fs::exists(fs::symlink_status(target, e))) continue;
            std::optional<std::string> bytes = mw::readhostfile(it->path(), fieldfilesize);
            if (!bytes || bytes->size() != fieldfilesize) continue;
            mw::pendingfile f(target.string());
            if (!f.failed() && f.write(*bytes)) f.commit(true);
        }
        return;
    }
}

bool writefield(const std::string& dospath, const fieldbytes& bytes) {
    if (namesdirectory(dospath)) return false;
    std::optional<std::filesystem::path> p = mw::hostpath(dospath);
    // The length is passed along, so zero bytes, as in a fresh row 23, do not end the data early.
    return p && mw::replacehostfile(*p, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

}  // namespace wireworld
