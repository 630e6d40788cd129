// The screen's buttons: which texts are key hints, where they stand on the
// text screen and on a graphics page, the coordinates of the pictures.
//
// Sections: reading key hints in a line of text; the buttons of the screen;
// the places of graphics texts; the coordinates.
#include "buttons.h"

#include <algorithm>
#include <cmath>

#include "cp437.h"
#include "crt.h"
#include "fonts.h"
#include "render.h"
#include "state.h"

namespace mw {

namespace {

// --- reading key hints in a line of text ---


using hint = keyhint;

// The scan codes of the keys a hint may name, as the keyboard gives them.
enum : int { scanf1 = 59, scanf9 = 67, scanf10 = 68, scanup = 72, scanleft = 75, scanright = 77, scandown = 80 };

bool blank(uint8_t c) { return c == ' ' || c == 0; }
bool letter(uint8_t c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == 0x84 || c == 0x94 || c == 0x81 ||
           c == 0x8E || c == 0x99 || c == 0x9A || c == 0xE1;
}
bool digit(uint8_t c) { return c >= '0' && c <= '9'; }
bool alnum(uint8_t c) { return letter(c) || digit(c); }

std::string lower(std::string_view s) {
    std::string out(s);
    for (char& c : out)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return out;
}

// The key of one character as a hint shows it: the Enter sign, the arrows
// as the cursor keys, any other as itself.
std::vector<int> charkey(uint8_t c) {
    switch (c) {
        case 0xBC:  // ╝
        case 0xBD:  // ╜, the same sign drawn with the other corner
            return {13};
        case 0x18: return {0, scanup};
        case 0x19: return {0, scandown};
        case 0x1A: return {0, scanright};
        case 0x1B: return {0, scanleft};
        default: return {c};
    }
}

enum modifier { shiftkey = 1, altkey = 2, ctrlkey = 4 };

int modifiernamed(const std::string& name) {
    if (name == "sh" || name == "shift" || name == "umschalt") return shiftkey;
    if (name == "alt") return altkey;
    if (name == "strg" || name == "ctrl") return ctrlkey;
    return 0;
}

std::vector<int> keynamed(const std::string& name) {
    if (name == "space" || name == "spc" || name == "leer" || name == "leertaste") return {' '};
    if (name == "esc") return {27};
    if (name == "enter" || name == "return") return {13};
    if (name == "tab") return {9};
    if (name == "druck" || name == "print") return {printkey};
    if (name.size() >= 2 && name[0] == 'f') {
        int n = 0;
        for (size_t i = 1; i < name.size(); ++i) {
            if (!digit(static_cast<uint8_t>(name[i]))) return {};
            n = n * 10 + (name[i] - '0');
        }
        if (n >= 1 && n <= 10) return {0, scanf1 + n - 1};
    }
    return {};
}

// One part of a key expression: "<x>", "< x >", "<Name>", or a bare name.
struct atom {
    int end = 0;  // past it
    bool bracketed = false;
    bool single = false;  // one character between the brackets
    uint8_t ch = 0;
    std::string name;  // lower case
};

bool readatom(std::string_view s, int i, atom& a) {
    const int n = static_cast<int>(s.size());
    if (i >= n) return false;
    auto at = [&](int k) { return static_cast<uint8_t>(s[k]); };
    if (at(i) == '<') {
        int j = i + 1;
        while (j < n && j - i <= 12 && at(j) != '>' && at(j) != '<') ++j;
        if (j >= n || at(j) != '>') return false;
        int a1 = i + 1, a2 = j - 1;
        while (a1 <= a2 && blank(at(a1))) ++a1;
        while (a2 >= a1 && blank(at(a2))) --a2;
        if (a1 > a2) return false;
        a.bracketed = true;
        a.end = j + 1;
        if (a1 == a2) {
            a.single = true;
            a.ch = at(a1);
            return true;
        }
        for (int k = a1; k <= a2; ++k)
            if (!alnum(at(k))) return false;
        a.name = lower(s.substr(a1, a2 - a1 + 1));
        return true;
    }
    if (!letter(at(i)) || (i > 0 && alnum(at(i - 1)))) return false;
    int j = i;
    while (j < n && alnum(at(j))) ++j;
    a.bracketed = false;
    a.end = j;
    a.name = lower(s.substr(i, j - i));
    return true;
}

// A key expression from i: one bracketed key, or modifiers joined by "+" (or
// set side by side in brackets, "<SH><Druck>") ending with a key.
bool readexpression(std::string_view s, int i, hint& h, int& skip) {
    atom a;
    if (!readatom(s, i, a)) return false;
    skip = a.end;
    const int n = static_cast<int>(s.size());
    int mods = 0;
    bool joined = false;
    int end = a.end;
    for (;;) {
        int mod = a.single ? 0 : modifiernamed(a.name);
        if (!mod) break;
        // A modifier leads on to the next part.
        int next = end;
        bool plus = next < n && s[next] == '+';
        if (plus) ++next;
        atom b;
        if (!(plus || (a.bracketed && next < n && s[next] == '<')) || !readatom(s, next, b)) return false;
        if (!b.bracketed && !plus) return false;
        mods |= mod;
        joined = joined || plus;
        a = b;
        end = b.end;
        // A combination that is no hint is passed over whole.
        skip = end;
    }
    // A bare word is a key only in a combination.
    if (!a.bracketed && mods == 0) return false;
    std::vector<int> keys;
    if (a.single) {
        if (a.ch == '<' || a.ch == '>') return false;
        keys = charkey(a.ch);
    } else {
        keys = keynamed(a.name);
    }
    if (keys.empty()) return false;
    if (mods) {
        bool f9 = keys.size() == 2 && keys[1] == scanf9, f10 = keys.size() == 2 && keys[1] == scanf10;
        if (mods == shiftkey && keys[0] == printkey)
            keys = {printkey};
        else if (mods == (shiftkey | altkey) && f9)
            keys = {commandkey + static_cast<int>(hostcommand::screenshot)};
        else if (mods == (shiftkey | altkey) && f10)
            keys = {commandkey + static_cast<int>(hostcommand::film)};
        else
            return false;  // a combination nobody answers
    }
    (void)joined;
    h.first = i;
    h.last = end - 1;
    h.keys = std::move(keys);
    h.whole = true;
    return true;
}

struct token {
    int first, last;
    std::string_view text;
};

bool separator(uint8_t c) { return blank(c) || c == '(' || c == ')' || c == '?' || c == ',' || c == ';' || c == '!'; }

}  // namespace

std::vector<keyhint> findhints(std::string_view s, bool drawn) {
    std::vector<hint> out;
    const int n = static_cast<int>(s.size());
    auto at = [&](int k) { return static_cast<uint8_t>(s[k]); };
    std::vector<bool> taken(static_cast<size_t>(n), false);
    for (int i = 0; i < n;) {
        hint h;
        int skip = i;
        if ((at(i) == '<' || letter(at(i))) && readexpression(s, i, h, skip)) {
            for (int k = h.first; k <= h.last; ++k) taken[static_cast<size_t>(k)] = true;
            out.push_back(std::move(h));
            i = out.back().last + 1;
            continue;
        }
        if (skip > i + 1 && at(i) == '<') {
            i = skip;
            continue;
        }
        // "-1- Feld editieren": a key between two dashes.
        if (at(i) == '-' && i + 2 < n && alnum(at(i + 1)) && at(i + 2) == '-' && (i == 0 || blank(at(i - 1))) &&
            (i + 3 == n || blank(at(i + 3)))) {
            h.first = i, h.last = i + 2, h.keys = {at(i + 1)}, h.whole = true;
            for (int k = i; k <= i + 2; ++k) taken[static_cast<size_t>(k)] = true;
            out.push_back(std::move(h));
            i += 3;
            continue;
        }
        // Skip a word, so that a letter inside it starts nothing.
        if (letter(at(i)))
            while (i < n && alnum(at(i))) ++i;
        else
            ++i;
    }
    // The words of the rest: the Enter sign, Esc, an arrow, a letter in a
    // question ("j / n oder ╝", "Drücke   f   oder  ╝", "Druck: j").
    std::vector<token> words;
    for (int i = 0; i < n;) {
        if (separator(at(i)) || taken[static_cast<size_t>(i)]) {
            ++i;
            continue;
        }
        int j = i;
        while (j < n && !separator(at(j)) && !taken[static_cast<size_t>(j)]) ++j;
        words.push_back({i, j - 1, s.substr(i, j - i)});
        i = j;
    }
    auto word = [&](size_t k) -> std::string_view { return k < words.size() ? words[k].text : std::string_view(); };
    auto add = [&](int first, int last, std::vector<int> keys) {
        hint h;
        // A single character is a small target: the blanks beside it are part of it.
        if (first == last) {
            if (first > 0 && blank(at(first - 1)) && !taken[static_cast<size_t>(first - 1)]) --first;
            if (last + 1 < n && blank(at(last + 1)) && !taken[static_cast<size_t>(last + 1)]) ++last;
        }
        h.first = first, h.last = last, h.keys = std::move(keys);
        out.push_back(std::move(h));
    };
    for (size_t k = 0; k < words.size(); ++k) {
        const token& w = words[k];
        std::string_view t = w.text;
        uint8_t c = static_cast<uint8_t>(t[0]);
        if (t.size() == 1 && (c == 0xBC || (c >= 0x18 && c <= 0x1B))) {
            add(w.first, w.last, charkey(c));
        } else if (lower(t) == "esc") {
            add(w.first, w.last, {27});
        } else if (t.size() == 1 && letter(c)) {
            std::string_view before = k > 0 ? word(k - 1) : std::string_view();
            bool question = word(k + 1) == "oder" || word(k + 1) == "/" || before == "/" || before == "oder";
            // "Druck: j", "schnell weiter:    w": a letter after a word with a
            // colon, last on a graphics text. Not on the text screen, where it
            // is mostly the answer typed to a question ("max Wert: J").
            bool named = drawn && !before.empty() && before.back() == ':' && before.size() > 1 &&
                         words[k - 1].last + 1 < w.first && k + 1 == words.size();
            if (question || named) add(w.first, w.last, {c});
        } else if (t.size() == 3 && t[1] == '/' && letter(c) && letter(static_cast<uint8_t>(t[2]))) {
            add(w.first, w.first, {c});
            add(w.last, w.last, {static_cast<uint8_t>(t[2])});
        }
    }
    std::sort(out.begin(), out.end(), [](const hint& a, const hint& b) { return a.first < b.first; });
    return out;
}

namespace {

// --- the buttons of the screen ---

// The extent of a line's characters that are not blank, or nothing.
bool inkedextent(std::string_view s, int& first, int& last) {
    first = 0;
    last = static_cast<int>(s.size()) - 1;
    while (first <= last && blank(static_cast<uint8_t>(s[first]))) ++first;
    while (last >= first && blank(static_cast<uint8_t>(s[last]))) --last;
    return first <= last;
}

// A line's buttons: each hint, and the whole line where it carries one hint of a menu's form.
// Where a line holds several hints, each takes in its label: the words after
// it where the line starts with a hint ("<e>  Ende         <s>  Einstellungen",
// up to three blanks), else the words before it where the line ends with one
// ("Zahlen <z>  Druck <d>  ...  weiter <w>", up to two blanks).
template <class Place>
void linebuttons(std::string_view s, const std::vector<hint>& hints, Place place, std::vector<screenbutton>& out) {
    for (const hint& h : hints) out.push_back({place(h.first, h.last), h.keys, true});
    int first, last;
    if (hints.empty() || !inkedextent(s, first, last)) return;
    if (hints.size() == 1) {
        if (hints[0].whole) out.push_back({place(first, last), hints[0].keys, false});
        return;
    }
    const bool leads = hints.front().first <= first && hints.front().whole;
    const bool ends = hints.back().last >= last && hints.back().whole;
    if (!leads && !ends) return;
    for (size_t i = 0; i < hints.size(); ++i) {
        const hint& h = hints[i];
        if (!h.whole) continue;
        int from = h.first, to = h.last;
        if (leads) {
            const int limit = i + 1 < hints.size() ? hints[i + 1].first - 1 : last;
            for (int k = h.last + 1, blanks = 0; k <= limit; ++k) {
                if (!blank(static_cast<uint8_t>(s[k]))) {
                    to = k, blanks = 0;
                } else if (++blanks >= 3) {
                    break;
                }
            }
        } else {
            const int limit = i > 0 ? hints[i - 1].last + 1 : first;
            for (int k = h.first - 1, blanks = 0; k >= limit; --k) {
                if (!blank(static_cast<uint8_t>(s[k]))) {
                    from = k, blanks = 0;
                } else if (++blanks >= 2) {
                    break;
                }
            }
        }
        if (from != h.first || to != h.last) out.push_back({place(from, to), h.keys, false});
    }
}

// "k  Kochkurve": a line that starts with its key and two blanks, in a list of such lines.
bool listline(std::string_view s, int& keyat) {
    int first, last;
    if (!inkedextent(s, first, last) || first + 3 > last) return false;
    auto at = [&](int k) { return static_cast<uint8_t>(s[k]); };
    if (!alnum(at(first)) || !blank(at(first + 1)) || !blank(at(first + 2))) return false;
    int k = first + 3;
    while (k <= last && blank(at(k))) ++k;
    keyat = first;
    return k <= last && letter(at(k));
}

void textbuttons(std::vector<screenbutton>& out) {
    const textcell* cells = plat.t.cells;
    std::string rows[textrows];
    std::vector<hint> hints[textrows];
    for (int r = 0; r < textrows; ++r) {
        rows[r].resize(textcols);
        for (int c = 0; c < textcols; ++c) rows[r][static_cast<size_t>(c)] = static_cast<char>(cells[r * textcols + c].ch);
        hints[r] = findhints(rows[r]);
    }
    bool list[textrows] = {};
    int keyat[textrows] = {};
    for (int r = 0; r < textrows; ++r) list[r] = hints[r].empty() && listline(rows[r], keyat[r]);
    for (int r = 0; r < textrows; ++r) {
        auto place = [r](int first, int last) {
            return buttonplace{first * cellwidth, r * cellheight, (last + 1) * cellwidth - 1, (r + 1) * cellheight - 1};
        };
        if (list[r] && ((r > 0 && list[r - 1]) || (r + 1 < textrows && list[r + 1]))) {
            hint h;
            h.first = h.last = keyat[r];
            h.keys = {static_cast<uint8_t>(rows[r][static_cast<size_t>(keyat[r])])};
            h.whole = true;
            hints[r].push_back(h);
        }
        linebuttons(rows[r], hints[r], place, out);
    }
}

bool clipbox(const graphstate& g, int& x1, int& y1, int& x2, int& y2) {
    x1 = std::max(x1, 0), y1 = std::max(y1, 0);
    x2 = std::min(x2, g.width - 1), y2 = std::min(y2, g.height - 1);
    return x1 <= x2 && y1 <= y2;
}

bool overlap(const textplace& a, const textplace& b) {
    return a.page == b.page && a.x1 <= b.x2 && b.x1 <= a.x2 && a.y1 <= b.y2 && b.y1 <= a.y2;
}

std::string_view textof(const textplace& t) { return std::string_view(plat.in.texts).substr(t.offset, t.length); }

void read(textplace& t) {
    if (t.state != textplace::unread) return;
    t.found = findhints(textof(t), true);
    t.state = t.found.empty() ? textplace::nohints : textplace::hints;
}

// Whether every pixel of the text's letters still has its colour: a text
// drawn over, or whose area was cleared, is no button any more.
bool intact(const graphstate& g, const textplace& t) {
    const uint8_t* page = g.pages[t.page].data();
    const std::string_view text = textof(t);
    const int s = t.size;
    for (size_t i = 0; i < text.size(); ++i) {
        const uint8_t* glyph = font8x8[static_cast<unsigned char>(text[i])];
        for (int gy = 0; gy < 8; ++gy) {
            if (!glyph[gy]) continue;
            const uint8_t* row = page + static_cast<size_t>(t.y1 + gy * s) * g.width + t.x1 + static_cast<int>(i) * 8 * s;
            for (int gx = 0; gx < 8; ++gx)
                if ((glyph[gy] & (0x80 >> gx)) && row[gx * s] != t.colour) return false;
        }
    }
    return true;
}

// Gives up the places that a newer text was written over, and packs the
// texts of the rest anew; where still too many are left, those without hints.
// Whether a newer text covers an older one is found on a grid of 64x8 cells
// that holds, for each cell, the newest text over it: an older text whose box
// meets that text's box is covered. A text covered only by one that is itself
// under a newer text may be kept; the check of its letters gives it up then.
void compactplaces() {
    std::vector<textplace>& places = plat.in.places;
    const graphstate& g = plat.g;
    constexpr int cellw = 64, cellh = 8;
    const int cols = (g.width + cellw - 1) / cellw, rows = (g.height + cellh - 1) / cellh;
    std::vector<int> newest[2];
    std::vector<bool> keep(places.size(), true);
    for (size_t i = places.size(); i-- > 0;) {
        const textplace& t = places[i];
        std::vector<int>& grid = newest[t.page & 1];
        if (grid.empty()) grid.assign(static_cast<size_t>(cols) * rows, -1);
        for (int cy = t.y1 / cellh; cy <= t.y2 / cellh && cy < rows; ++cy)
            for (int cx = t.x1 / cellw; cx <= t.x2 / cellw && cx < cols; ++cx) {
                int& cell = grid[static_cast<size_t>(cy) * cols + cx];
                if (cell >= 0 && keep[i] && overlap(t, places[static_cast<size_t>(cell)])) keep[i] = false;
                cell = static_cast<int>(i);
            }
        if (t.state == textplace::nohints) keep[i] = false;
    }
    size_t left = static_cast<size_t>(std::count(keep.begin(), keep.end(), true));
    if (left > 512)
        for (size_t i = 0; i < places.size(); ++i)
            if (keep[i]) {
                read(places[i]);
                keep[i] = places[i].state == textplace::hints;
            }
    std::vector<textplace> kept;
    std::string texts;
    for (size_t i = 0; i < places.size(); ++i) {
        if (!keep[i]) continue;
        textplace t = std::move(places[i]);
        std::string_view text = std::string_view(plat.in.texts).substr(t.offset, t.length);
        t.offset = static_cast<uint32_t>(texts.size());
        texts.append(text);
        kept.push_back(std::move(t));
    }
    constexpr size_t most = 512;
    if (kept.size() > most) kept.erase(kept.begin(), kept.end() - most);
    places = std::move(kept);
    plat.in.texts = std::move(texts);
}

// A graphics page's buttons, the texts last drawn first. A text that a newer
// one was written over, or whose letters are no longer all there, is given up.
void graphicsbuttons(std::vector<screenbutton>& out) {
    graphstate& g = plat.g;
    std::vector<textplace>& places = plat.in.places;
    std::vector<size_t> dead;
    for (size_t i = places.size(); i-- > 0;) {
        textplace& t = places[i];
        if (t.page != g.visualpage) continue;
        read(t);
        if (t.state != textplace::hints) continue;
        bool over = false;
        for (size_t j = i + 1; j < places.size() && !over; ++j) over = overlap(t, places[j]);
        if (over || !intact(g, t)) {
            dead.push_back(i);
            continue;
        }
        auto place = [&](int first, int last) {
            const int w = 8 * t.size;
            int x1 = t.x1 + first * w, x2 = t.x1 + (last + 1) * w - 1, y1 = t.y1, y2 = t.y2;
            clipbox(g, x1, y1, x2, y2);
            return buttonplace{x1, y1, x2, y2};
        };
        linebuttons(textof(t), t.found, place, out);
    }
    // What is given up stays given up; dead is from the newest down.
    for (size_t i : dead) {
        places[i].state = textplace::nohints;
        places[i].found.clear();
    }
}

}  // namespace

void screenbuttons(std::vector<screenbutton>& out) {
    out.clear();
    if (plat.g.active)
        graphicsbuttons(out);
    else
        textbuttons(out);
}

const screenbutton* findbutton(const std::vector<screenbutton>& buttons, int x, int y) {
    for (bool exact : {true, false})
        for (const screenbutton& b : buttons)
            if (b.exact == exact && b.place.contains(x, y)) return &b;
    return nullptr;
}

// --- the places of graphics texts ---

void notetext(int x, int y, int size, std::string_view text) {
    // Drawing only notes where the text went: its hints are read when the
    // buttons are asked for, so that a screen full of text costs next to nothing.
    const graphstate& g = plat.g;
    if (text.empty() || g.colour == 0) return;
    int x2 = x + static_cast<int>(text.size()) * 8 * size - 1, y2 = y + 8 * size - 1;
    // A text cut by the viewport or the screen's edge is left alone.
    int cx1 = 0, cy1 = 0, cx2 = g.width - 1, cy2 = g.height - 1;
    if (g.clip) cx1 = std::max(g.vx1, 0), cy1 = std::max(g.vy1, 0), cx2 = std::min(g.vx2, cx2), cy2 = std::min(g.vy2, cy2);
    if (x < cx1 || y < cy1 || x2 > cx2 || y2 > cy2) return;
    inputstate& in = plat.in;
    if (in.places.size() >= 2048 || in.texts.size() >= (size_t(1) << 20)) compactplaces();
    textplace t;
    t.page = g.activepage;
    t.x1 = x, t.y1 = y, t.x2 = x2, t.y2 = y2;
    t.size = size;
    t.colour = static_cast<uint8_t>(g.colour);
    t.offset = static_cast<uint32_t>(in.texts.size());
    t.length = static_cast<uint32_t>(text.size());
    in.texts.append(text);
    in.places.push_back(std::move(t));
}

void forgetplaces(int x1, int y1, int x2, int y2) {
    const int page = plat.g.activepage;
    std::erase_if(plat.in.places, [&](const textplace& t) {
        return t.page == page && t.x1 <= x2 && x1 <= t.x2 && t.y1 <= y2 && y1 <= t.y2;
    });
    // The texts of the places given up go with them.
    if (plat.in.places.empty()) plat.in.texts.clear();
    std::erase_if(plat.in.maps[page], [&](const pointermap& m) {
        return m.left <= x2 && x1 <= m.right && m.top <= y2 && y1 <= m.bottom;
    });
}

void forgetallplaces() {
    plat.in.places.clear();
    plat.in.texts.clear();
    plat.in.maps[0].clear();
    plat.in.maps[1].clear();
}

void currentpointerview(pointerview& view) {
    std::vector<screenbutton> buttons;
    screenbuttons(buttons);
    view.buttons.clear();
    for (const screenbutton& b : buttons) view.buttons.push_back(b.place);
    view.mode = plat.in.mode;
    view.line = plat.in.lines > 0;
    view.maps.clear();
    if (plat.g.active) view.maps = plat.in.maps[plat.g.visualpage];
}

std::optional<buttonplace> buttonat(int x, int y) {
    std::vector<screenbutton> buttons;
    screenbuttons(buttons);
    if (const screenbutton* b = findbutton(buttons, x, y)) return b->place;
    return std::nullopt;
}

// --- the coordinates ---

void addpointermap(const pointermap& map) {
    if (!plat.g.active) return;
    plat.in.maps[plat.g.activepage].push_back(map);
}

void clearpointermaps() {
    plat.in.maps[0].clear();
    plat.in.maps[1].clear();
}

std::string pointertext(const std::vector<pointermap>& maps, int x, int y) {
    for (size_t i = maps.size(); i-- > 0;) {
        const pointermap& m = maps[i];
        if (x < m.left || x > m.right || y < m.top || y > m.bottom) continue;
        auto along = [](int p, int p0, int p1, double v0, double v1) {
            return p1 == p0 ? v0 : v0 + (p - p0) * (v1 - v0) / (p1 - p0);
        };
        double ux = along(x, m.left, m.right, m.xleft, m.xright);
        double uy = along(y, m.top, m.bottom, m.ytop, m.ybottom);
        std::string s = m.xname + " = " + fmtreal(ux, 0, m.decimals) + "  " + m.yname + " = " +
                        fmtreal(uy, 0, m.decimals);
        return cp437toutf8(s);
    }
    return {};
}

}  // namespace mw
