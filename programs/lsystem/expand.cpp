// The model of lsystem: a word expanded stage by stage without being held
// whole, into the turtle, the text screen or the printer; the step lengths of
// a stage; what a printout would cost; blocks that contain themselves.
#include <cmath>

#include "kit.h"
#include "lsystem.h"
#include "platform/platform.h"
#include "prompt.h"
#include "turtle.h"

namespace lsystem {

using namespace mw;

// The result indexes lin.rule; -1 means that the symbol has no rule and stays as it is.
int ruleof(char c) {
    for (int i = 0; i < rulecount; ++i)
        if (rulesymbols[i] == c) return i;
    return -1;
}

namespace detail {

namespace {
// Every byte as a word of its own, for the symbols that stay as they are.
const std::array<char, 256> selves = [] {
    std::array<char, 256> a{};
    for (int i = 0; i < 256; ++i) a[i] = static_cast<char>(i);
    return a;
}();
}  // namespace

replacements::replacements(const linrecord& lin) {
    for (int i = 0; i < 256; ++i) of[i] = std::string_view(&selves[i], 1);
    // This must follow the loop above, because it overwrites the entries of the symbols that have
    // a rule. The cast keeps the index from going negative where char is signed.
    for (int i = 0; i < rulecount; ++i) of[static_cast<uint8_t>(rulesymbols[i])] = lin.rule[i];
}

}  // namespace detail

namespace {

// The range matters beyond the test itself: callers use c - 'A' as an index into the four block
// words.
bool isblock(char c) { return c >= 'A' && c <= 'D'; }

// Symbols that the full listing shows; the blocks are shown by their words.
bool listed(char c) {
    switch (c) {
        case 'F': case 'f': case '+': case '-': case 'V': case 'v': case 'L': case 'R':
        case '(': case ')': case '1': case '2': case '3': case '4': case '5': case '6': case '9':
            return true;
        default:
            return false;
    }
}

// A chain of blocks without a repeat is at most four deep; a deeper one comes
// from a file whose blocks contain themselves, and is cut there.
constexpr int maxblockdepth = blockcount;

// The listing is handed on in pieces of this size, so that a block of blocks
// of blocks needs no memory for its whole word.
constexpr size_t listingpiece = 4096;

// Work between two looks at the keyboard: symbols drawn (a step is at most a
// line across the screen), characters listed or printed; each far below 10 ms.
constexpr unsigned long drawnbetweenlooks = 512;
constexpr unsigned long listedbetweenlooks = 16384;

// The full word of w into out, handed to sink piece by piece; ends early once watch has stopped.
template <class Sink>
void fullword(const linrecord& lin, std::string_view w, std::string& out, Sink& sink, escapewatch& watch,
              int depth = 0) {
    // A block's word counts its symbols as it is begun (the word of the stage
    // is counted piece by piece by the caller).
    if (depth > 0 && watch.stop(w.size())) return;
    for (char c : w) {
        if (isblock(c)) {
            if (depth < maxblockdepth) fullword(lin, lin.block[c - 'A'], out, sink, watch, depth + 1);
            if (watch.stopped()) return;
        } else if (listed(c)) {
            out += c;
            if (out.size() >= listingpiece) {
                sink(out);
                out.clear();
            }
        }
    }
}

// A line goes to the printer once it holds 70 characters. A shorter rest stays in st.printline, so
// lines run on across pieces, and the caller has to write the last one.
void printchars(lsystemstate& st, std::string_view chars) {
    for (char c : chars) {
        st.printline += c;
        if (st.printline.size() == 70) {
            LstWriteLn(st.printline);
            st.printline.clear();
        }
    }
}

}  // namespace

void drawsymbol(lsystemstate& st, char c, int blockdepth, escapewatch* watch) {
    const linrecord& lin = st.lin;
    switch (c) {
        case 'F': forward(st.stepf); break;
        case 'V': forward(st.stepv); break;
        case 'f':
            penup();
            forward(st.stepf);
            pendown();
            break;
        case 'v':
            penup();
            forward(st.stepv);
            pendown();
            break;
        case '+': turnleft(lin.anglea); break;
        case '-': turnright(lin.anglea); break;
        case 'L': turnleft(lin.angleb); break;
        case 'R': turnright(lin.angleb); break;
        case '(':
            if (st.nodes.size() >= maxnodes) st.nodes.pop_front();
            st.nodes.push_back({GetX(), GetY()});
            break;
        case ')':
            if (st.nodes.empty()) {
                WriteLn("Zugriff auf leeren Keller");
            } else {
                position p = st.nodes.back();
                st.nodes.pop_back();
                MoveTo(p.x, p.y);
            }
            break;
        case '1': SetColor(11); break;
        case '2': case '3': case '4': case '5': case '6': SetColor(c - '0'); break;
        case '9': SetColor(15); break;
        case 'A': case 'B': case 'C': case 'D':
            if (blockdepth < maxblockdepth)
                for (char b : lin.block[c - 'A']) {
                    if (watch && watch->stop()) return;
                    drawsymbol(st, b, blockdepth + 1, watch);
                }
            break;
        default: break;
    }
}

bool expand(lsystemstate& st, int n, std::string_view w, outputmode mode) {
    const linrecord& lin = st.lin;
    std::string text;
    escapewatch watch(mode == outputmode::draw ? drawnbetweenlooks : listedbetweenlooks);
    // Every symbol of the word counts, the blocks' too.
    auto full = [&](auto&& out) {
        auto sink = [&](const std::string& t) { out(t); };
        return expandwith(lin, n, w, [&](std::string_view piece) {
            text.clear();
            fullword(lin, piece, text, sink, watch);
            if (watch.stop(piece.size())) return false;
            sink(text);
            return true;
        });
    };
    auto packed = [&](auto&& out) {
        return expandwith(lin, n, w, [&](std::string_view piece) {
            out(piece);
            return !watch.stop(piece.size());
        });
    };
    switch (mode) {
        case outputmode::draw:
            return expandwith(lin, n, w, [&](std::string_view piece) {
                if (watch.stop(piece.size())) return false;
                for (char c : piece) {
                    drawsymbol(st, c, 0, &watch);
                    if (isblock(c) && watch.stopped()) return false;
                }
                return true;
            });
        case outputmode::listfull: return full([](std::string_view t) { Write(t); });
        case outputmode::listpacked: return packed([](std::string_view t) { Write(t); });
        case outputmode::printfull: return full([&](std::string_view t) { printchars(st, t); });
        case outputmode::printpacked: return packed([&](std::string_view t) { printchars(st, t); });
    }
    return true;
}

bool steplength(int16_t startsize, int stage, double factor, int16_t& step) {
    // Repeated multiplication, as the stages shrink the steps one after another.
    double s = startsize;
    for (int i = 0; i < stage; ++i) s *= factor;
    // Written as a negation so that NaN is refused along with too large values. Below 32767.5 in
    // magnitude, rounding gives at most 32767, which fits int16_t.
    if (!(std::fabs(s) < 32767.5)) {
        step = 0;
        return false;
    }
    step = static_cast<int16_t>(std::round(s));  // an exact half away from zero
    // A step that rounds to zero counts as a refusal: 100 halved eight times is 0.39 and gives 0.
    return step != 0;
}

bool computesteps(lsystemstate& st) {
    bool okf = steplength(st.lin.startsize1, st.stage, st.lin.factor, st.stepf);
    bool okv = steplength(st.lin.startsize2, st.stage, st.lin.factor, st.stepv);
    if (okf && okv) return true;
    playtone(440, 200);
    WriteLn("~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~");
    WriteLn("Achtung: mind. eine der Schrittweiten ist zu klein geworden.");
    WriteLn("Faktor oder Startgröße ändern,"_cp);
    WriteLn("       oder kleinere Stufe wählen."_cp);
    WriteLn("~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~bel. Taste~~~~~~~");
    onekey();
    return false;
}

double printoutwork(const linrecord& lin, int printstage, double cap) {
    const detail::replacements r(lin);
    // What one symbol costs in the full word: itself, and a block the words of
    // its blocks as deep as the listing follows them.
    std::array<double, 256> full{};
    auto fullcost = [&](auto& self, uint8_t c, int depth) -> double {
        if (!isblock(static_cast<char>(c))) return 1;
        double n = 1;
        if (depth < maxblockdepth)
            for (char b : lin.block[c - 'A']) n += self(self, static_cast<uint8_t>(b), depth + 1);
        return n;
    };
    for (int c = 0; c < 256; ++c) full[c] = fullcost(fullcost, static_cast<uint8_t>(c), 0);
    // How often each symbol stands in the word of stage k.
    std::array<double, 256> count{}, next{};
    for (char c : lin.axiom) count[static_cast<uint8_t>(c)] += 1;
    bool blocks = lin.hasblocks == "j";
    double work = 0, walked = 0;
    for (int k = 0; k <= printstage; ++k) {
        double length = 0, printed = 0;
        for (int c = 0; c < 256; ++c) {
            length += count[c];
            printed += count[c] * full[c];
        }
        // Stage k walks the words of every stage below it on its way.
        if (k > 0) walked += length;
        work += walked + printed + (blocks ? length : 0);
        if (!(work <= cap)) return work;
        next.fill(0);
        for (int c = 0; c < 256; ++c)
            if (count[c] > 0)
                for (char d : r.of[c]) next[static_cast<uint8_t>(d)] += count[c];
        count = next;
    }
    return work;
}

bool blockscontainthemselves(const std::array<std::string, blockcount>& blocks) {
    for (int i = 0; i < blockcount; ++i)
        if (blockcontainsitself(blocks, i, blocks[i])) return true;
    return false;
}

// Tells whether block i would contain itself, directly or through others, if its word were the
// given one. The trial word goes into a copy, so the caller's blocks stay unchanged.
bool blockcontainsitself(const std::array<std::string, blockcount>& blocks, int i, std::string_view word) {
    std::array<std::string, blockcount> b = blocks;
    b[i] = std::string(word);
    // Depth-first search over the blocks that block i's word names.
    std::array<bool, blockcount> seen{};
    std::vector<int> todo;
    auto named = [&](std::string_view w) {
        for (char c : w)
            if (isblock(c) && !seen[c - 'A']) {
                seen[c - 'A'] = true;
                todo.push_back(c - 'A');
            }
    };
    named(b[i]);
    while (!todo.empty()) {
        int k = todo.back();
        todo.pop_back();
        // Block i is not marked at the start, so reaching it here means that its own word leads
        // back to it.
        if (k == i) return true;
        named(b[k]);
    }
    return false;
}

}  // namespace lsystem
