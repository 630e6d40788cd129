// The model of the gallery: step lengths, the procedures as tables of turtle
// instructions, and the engine that runs them with its levels on a stack of
// its own, so that any stage the dialog lets through can start drawing.
//
// Sections: lengths and set-ups; instructions; the procedures; the engine;
// the pictures.
#include <array>
#include <cmath>
#include <initializer_list>
#include <vector>

#include "platform/platform.h"
#include "recfrac.h"
#include "turtle.h"

namespace recfrac {

using namespace mw;

namespace {

// To the nearest whole number, an exact half away from zero.
int16_t rounded(double v) { return static_cast<int16_t>(std::round(v)); }

}  // namespace

// --- lengths and set-ups ---

int16_t baselength(int stage, int maxx) {
    double lr = maxx - 60;
    for (int i = 0; i < stage && lr != 0; ++i) lr /= 3;
    int16_t L = rounded(lr);
    if (stage == 4) L = 8;
    if (stage == 5) L = 2;
    return L;
}

picturestate setup(fractal which, int16_t stage, int maxx, int maxy) {
    picturestate p;
    p.which = which;
    p.stage = stage;
    p.L = baselength(stage, maxx);
    int16_t& L = p.L;
    // The tests run in the order written, each on the L the one before left.
    auto at = [&](int s, int16_t length) {
        if (stage == s) L = length;
    };
    auto bystage = [&](std::initializer_list<int16_t> lengths) {
        if (stage >= 1 && stage <= static_cast<int>(lengths.size())) L = lengths.begin()[stage - 1];
    };
    switch (which) {
        case fractal::runderzweig:
        case fractal::runderzweig2:
            p.d = 10;
            for (int i = 0; i < stage && p.d != 0; ++i) p.d /= 3;
            break;
        case fractal::dolde1:
            if (stage > 3) L = rounded(L * 1.7);
            if (stage == 5) L = rounded(L * 1.7);
            if (stage == 6) L = rounded(L * 1.4);
            break;
        case fractal::dolde2:
            if (stage > 3) L = rounded(L * 1.7);
            if (stage == 5) L = static_cast<int16_t>(3 * L);
            if (stage == 6) L = rounded(L / 2.0);
            break;
        case fractal::wedel:
            p.A = 22;
            L /= 2;
            at(4, 8), at(5, 3);
            break;
        case fractal::schneeflocke:
            L = rounded(L * 0.6);
            at(3, 10), at(4, 4), at(5, 2);
            break;
        case fractal::kocheng: bystage({200, 100, 50, 25, 13, 6}); break;
        case fractal::kochengquadrat: bystage({200, 100, 50, 23, 11, 6}); break;
        case fractal::quadrokoch: p.A = 90; break;
        case fractal::varnekquadro:
            p.A = 90;
            L /= 2;
            at(4, 2), at(3, 8);
            break;
        case fractal::busch:
            if (stage < 3) L /= 2;
            at(4, 14), at(5, 6);
            break;
        case fractal::blatt: at(4, 5), at(5, 2); break;
        case fractal::nadelbaum: at(4, 10), at(5, 5); break;
        case fractal::tanne:
            L /= 4;
            at(3, 6), at(4, 2);
            break;
        case fractal::kreuz1:
        case fractal::kreuz2:
            L /= 3;
            at(4, 2), at(5, 1);
            break;
        case fractal::kamm: L = 50; break;
        case fractal::linie: L = static_cast<int16_t>(maxy - 159); break;
        default: break;
    }
    return p;
}

// --- instructions ---

namespace {

enum class op : uint8_t { fd, lt, rt, mark, to, colour, thick, thin, penup, pendown, call };

// Where a step's length comes from: the picture's L (G of the comb), the
// level's own length, twice it, the natural tree's S, Ba and Bb, or the
// length the level hands down (L' of the attachment fractals).
enum class len : uint8_t { global, level, twice, s, ba, bb, next };

// The points each running level keeps: its anchor (P0, or P1 of the natural
// tree), the natural tree's P2, the mark (P, Q or A) and the natural tree's B.
enum slot : uint8_t { anchor, second, q, b };

struct instr {
    op o;
    uint8_t a = 0;  // length, slot, colour or procedure
    uint8_t b = 0;  // call: the length handed down
    uint8_t c = 0;  // call: the slot handed down as anchor
    uint8_t e = 0;  // call: the slot handed down as second point
    double v = 0;   // turn: degrees
};

using code = std::vector<instr>;

instr fd(len l = len::global) { return {op::fd, static_cast<uint8_t>(l)}; }
instr lt(double a) { return {op::lt, 0, 0, 0, 0, a}; }
instr rt(double a) { return {op::rt, 0, 0, 0, 0, a}; }
instr mark(slot s = q) { return {op::mark, s}; }
instr to(slot s = q) { return {op::to, s}; }
instr back() { return to(q); }
instr colour(int c) { return {op::colour, static_cast<uint8_t>(c)}; }
instr thick() { return {op::thick}; }
instr thin() { return {op::thin}; }
instr penup() { return {op::penup}; }
instr pendown() { return {op::pendown}; }
instr call(procedure p, len handed = len::global, slot a = q, slot second = b) {
    return {op::call, static_cast<uint8_t>(p), static_cast<uint8_t>(handed), a, second};
}

// The generator with every step replaced by the procedure a level lower.
code stepsby(const code& first, procedure p) {
    code out;
    for (const instr& i : first) out.push_back(i.o == op::fd ? call(p) : i);
    return out;
}

// The same, and without the generator's line style and colour changes.
code stepsonly(const code& first, procedure p) {
    code out;
    for (const instr& i : first) {
        if (i.o == op::colour || i.o == op::thick || i.o == op::thin) continue;
        out.push_back(i.o == op::fd ? call(p) : i);
    }
    return out;
}

// --- the procedures ---

// Which code a level above 1 runs: always the same, another one on odd or on
// even levels (the two umbels), or another one when chance says so.
enum class variant : uint8_t { none, oddlevels, evenlevels, chance };
// How a level's lengths follow from the length it was given.
enum class growth : uint8_t { fixed, ratio, natural };

struct proceduredef {
    code first, deeper, other;
    variant alt = variant::none;
    growth g = growth::fixed;
    double ratio = 1;
};

using proceduretable = std::array<proceduredef, procedurecount>;

// The path fractals. Factors of A are worked out in reals from the whole A.
void pathprocedures(proceduretable& t, double A, double d) {
    auto def = [&](procedure p) -> proceduredef& { return t[static_cast<int>(p)]; };
    const instr F = fd();
    const instr S = call(procedure::sparzweig);

    def(procedure::zweig).first = {F, rt(A), F, lt(180), F, rt(180 - A), F, lt(A), F, rt(180), F, lt(180 - A), F};

    def(procedure::sparzweig).first = {colour(2), F, rt(A), mark(), colour(3), F, back(), colour(2), lt(A), F,
                                       mark(), colour(4), lt(A), F, back(), rt(A), colour(2), F};
    def(procedure::sparzweig).deeper = {S, rt(A), mark(), S, back(), lt(A), S, mark(), lt(A), S, back(), rt(A), S};

    def(procedure::runderzweig).first = {F, mark(), rt(A), F, back(), lt(A - d), F, mark(), lt(A), F, back(), rt(A + d), F};
    const instr R2 = call(procedure::runderzweig2);
    def(procedure::runderzweig2).first = def(procedure::runderzweig).first;
    def(procedure::runderzweig2).deeper = {R2, mark(), rt(A), R2, back(), lt(A), R2, mark(), lt(A), R2, back(), rt(A), R2};

    const instr D1 = call(procedure::dolde1);
    proceduredef& d1 = def(procedure::dolde1);
    d1.first = {F, mark(), rt(A), colour(2), F, colour(1), back(), lt(A), F, back(), lt(A), colour(3), F, back(), colour(5), rt(A), F};
    d1.deeper = {D1, mark(), rt(A), D1, back(), lt(A), D1, back(), lt(A), D1, back(), rt(A), D1};
    d1.other = {S, mark(), rt(A), D1, back(), lt(A), D1, back(), lt(A), D1, back(), rt(A)};
    d1.alt = variant::oddlevels;

    const instr D2 = call(procedure::dolde2);
    proceduredef& d2 = def(procedure::dolde2);
    d2.first = {F, mark(), rt(A), F, back(), lt(A), F, back(), lt(A), F, back(), rt(A), F};
    d2.other = {S, mark(), rt(A), D2, back(), lt(A), D2, back(), lt(A), D2, back(), rt(A)};
    d2.alt = variant::evenlevels;

    def(procedure::wedel).first = {thin(), F, F, rt(A), rt(A), mark(), F, lt(A), F, lt(A), colour(3), F, colour(2), back(),
                                   lt(A), F, rt(A), F, rt(A), colour(3), F, colour(2), back(), lt(A)};

    def(procedure::koch).first = {F, lt(60), F, rt(120), F, lt(60), F};

    const instr K = call(procedure::kocheng);
    def(procedure::kocheng).first = {F, lt(85), colour(5), F, rt(170), F, colour(3), lt(85), F};
    def(procedure::kocheng).deeper = {K, lt(85), colour(2), K, rt(170), K, colour(4), lt(85), K};

    def(procedure::quadrokoch).first = {F, lt(A), F, rt(A), F, rt(A), F, lt(A), F};
    def(procedure::varnekquadro).first = {F, lt(A), F, rt(A), F, rt(A), F, F, lt(A), F, lt(A), F, rt(A), F};
    def(procedure::busch).first = {F, F, mark(), lt(A), F, rt(0.8 * A), F, back(), rt(A), F, lt(A), F, back(), rt(0.2 * A)};

    const instr B = call(procedure::blatt);
    def(procedure::blatt).first = {F, F, mark(), lt(A), F, rt(1.5 * A), F, back(), rt(A), F, lt(1.7 * A), F, back(), rt(0.2 * A)};
    // No step after the turn by 1.7 A above the generator.
    def(procedure::blatt).deeper = {S, B, mark(), lt(A), B, rt(1.5 * A), B, back(), rt(A), B, lt(1.7 * A), back(), rt(0.2 * A)};

    const instr N = call(procedure::nadelbaum);
    def(procedure::nadelbaum).first = {mark(), lt(A), F, back(), rt(A), F, back(), rt(A), F, back(), lt(A)};
    def(procedure::nadelbaum).deeper = {mark(), lt(A), N, back(), rt(A), S, N, back(), rt(A), N, back(), lt(A)};

    def(procedure::tanne).first = {thick(), F, F, lt(90), F, lt(120), F, rt(140), colour(2), F, F, F, rt(140), F, F, F,
                                   colour(5), rt(140), F, lt(120), F, lt(90), F, F};

    def(procedure::kreuz1).first = {F, F, mark(), lt(90), F, back(), rt(180), F, back(), lt(90), F, F};
    def(procedure::kreuz2).first = {F, F, F, mark(), lt(90), F, F, back(), rt(180), F, F, back(), lt(90), F};

    // The rest replace every step of their generator by themselves.
    for (procedure p : {procedure::zweig, procedure::runderzweig, procedure::dolde2, procedure::koch, procedure::quadrokoch,
                        procedure::varnekquadro, procedure::busch, procedure::kreuz1, procedure::kreuz2})
        def(p).deeper = stepsby(def(p).first, p);
    for (procedure p : {procedure::wedel, procedure::tanne}) def(p).deeper = stepsonly(def(p).first, p);
}

// The attachment fractals: each level's length shrinks by the ratio, and the
// corners it reaches (Q) carry the next level.
void attachmentprocedures(proceduretable& t, double T) {
    auto def = [&](procedure p) -> proceduredef& { return t[static_cast<int>(p)]; };
    const instr FL = fd(len::level), G = fd(len::global), toP0 = to(anchor);

    proceduredef& h = def(procedure::hfraktal);
    const instr H = call(procedure::hfraktal, len::next);
    h.first = {colour(2), lt(90), FL, rt(90), FL, lt(180), FL, FL, toP0, lt(90), FL, lt(90), FL, lt(180), FL, FL, toP0,
               lt(180), colour(5)};
    h.deeper = {lt(90), FL, rt(90), FL, mark(), H, to(), lt(180), FL, FL, mark(), H, to(), toP0,
                lt(90), FL, lt(90), FL, mark(), H, to(), lt(180), FL, FL, mark(), H, to(), toP0, lt(180)};
    h.g = growth::ratio, h.ratio = 0.49;

    proceduredef& bm = def(procedure::baum);
    const instr Bm = call(procedure::baum, len::next);
    bm.first = {colour(2), FL, toP0, rt(T), FL, toP0, lt(T), colour(5)};
    bm.deeper = {FL, mark(), Bm, to(), toP0, rt(T), FL, lt(T), mark(), Bm, to(), toP0};
    bm.g = growth::ratio, bm.ratio = 0.5;

    proceduredef& tb = def(procedure::ternbaum);
    const instr Tb = call(procedure::ternbaum, len::next);
    tb.first = {colour(2), FL, toP0, lt(120), FL, toP0, lt(120), FL, toP0, lt(120), colour(5)};
    for (int i = 0; i < 3; ++i) tb.deeper.insert(tb.deeper.end(), {FL, mark(), Tb, to(), toP0, lt(120)});
    tb.g = growth::ratio, tb.ratio = 0.49;

    proceduredef& k = def(procedure::kamm);
    const instr Km = call(procedure::kamm, len::next);
    k.first = {colour(2), thin(), G, lt(90), FL, FL, FL, lt(90), G, lt(90), FL, FL, FL, lt(180), colour(5), thick()};
    k.deeper = {G, mark(), Km, to(), FL, FL, rt(90), mark(), Km, to(), FL, lt(90), G, lt(90), FL, FL, FL, lt(180)};
    k.g = growth::ratio, k.ratio = 1.0 / 3;

    proceduredef& w = def(procedure::waagbaum);
    const instr Wb = call(procedure::waagbaum, len::next);
    w.first = {colour(2), FL, rt(90), FL, toP0, rt(90), FL, lt(90), FL, toP0, lt(90), colour(5)};
    w.deeper = {FL, rt(90), FL, lt(90), mark(), Wb, to(), toP0, rt(180), FL, lt(90), FL, lt(90), mark(), Wb, to(), toP0};
    w.g = growth::ratio, w.ratio = 0.5;

    // The natural tree: the anchor is P1, the second point P2; its marks are A
    // (slot q) and B, handed down as the next level's P1 and P2.
    proceduredef& n = def(procedure::naturbaum);
    auto branch = [](len l) {
        return code{penup(), fd(l), pendown(), mark(b), lt(90), to(q), call(procedure::naturbaum, l, q, b), to(b)};
    };
    auto tree = [&](len stem, len first, len second, len top) {
        code c = {fd(stem), mark(q), rt(50)};
        for (const instr& i : branch(first)) c.push_back(i);
        c.insert(c.end(), {rt(162), mark(q)});
        for (const instr& i : branch(second)) c.push_back(i);
        c.insert(c.end(), {rt(148), fd(top), lt(180)});
        return c;
    };
    n.first = {colour(2), thick(), to(anchor), fd(len::twice), to(second), fd(len::s), colour(5), thick()};
    n.deeper = tree(len::twice, len::ba, len::bb, len::s);
    n.other = tree(len::s, len::bb, len::ba, len::twice);
    n.g = growth::natural, n.alt = variant::chance;
}

// --- the engine ---

struct frame {
    const instr* pc;
    const instr* end;
    int level;
    int L, next, s, ba, bb;
    PointType pt[4];
};

// Instructions between two looks at the keyboard: a look costs little, and
// even thick lines leave the keyboard unwatched for well under 10 ms.
constexpr unsigned lookevery = 1024;

class engine {
public:
    engine(const picturestate& p, const drawhooks& hooks)
        : pic(p), hooks(hooks), chance(p.which == fractal::naturbaumzufall) {
        pathprocedures(procs, p.A, p.d);
        attachmentprocedures(procs, p.which == fractal::baum90 ? 90 : 120);
        // A level is at most one frame, and no stage goes deeper than the
        // dialog lets through: the stack is never moved while it is used.
        stack.reserve(maxstage + 1);
    }

    // The procedure at the given level from the current position; false when stopped.
    bool run(procedure top, int level, int L, PointType anchorpoint, PointType secondpoint) {
        stack.clear();
        enter(top, level, L, anchorpoint, secondpoint);
        while (!stack.empty()) {
            if (--untillook == 0) {
                untillook = lookevery;
                if (hooks.stop && hooks.stop()) return false;
            }
            frame& f = stack.back();
            if (f.pc == f.end) {
                stack.pop_back();
                continue;
            }
            const instr& i = *f.pc++;
            switch (i.o) {
                case op::fd: step(length(f, static_cast<len>(i.a))); break;
                case op::lt: turnleft(i.v); break;
                case op::rt: turnright(i.v); break;
                case op::mark: f.pt[i.a] = {GetX(), GetY()}; break;
                case op::to: MoveTo(f.pt[i.a].x, f.pt[i.a].y); break;
                case op::colour: SetColor(i.a); break;
                case op::thick: SetLineStyle(SolidLn, 0, ThickWidth); break;
                case op::thin: SetLineStyle(SolidLn, 0, NormWidth); break;
                case op::penup: mw::penup(); break;
                case op::pendown: mw::pendown(); break;
                case op::call: {
                    // The frame may not be used once the next level is on the stack.
                    int handed = length(f, static_cast<len>(i.b));
                    enter(static_cast<procedure>(i.a), f.level - 1, handed, f.pt[i.c], f.pt[i.e]);
                    break;
                }
            }
        }
        return true;
    }

private:
    const picturestate& pic;
    const drawhooks& hooks;
    const bool chance;
    proceduretable procs;
    std::vector<frame> stack;
    unsigned untillook = lookevery;

    int length(const frame& f, len l) const {
        switch (l) {
            case len::global: return pic.L;
            case len::level: return f.L;
            case len::twice: return 2 * f.L;
            case len::s: return f.s;
            case len::ba: return f.ba;
            case len::bb: return f.bb;
            case len::next: return f.next;
        }
        return 0;
    }

    void step(double d) {
        forward(d);
        if (hooks.stepped) hooks.stepped(d, GetX(), GetY(), GetColor());
    }

    void enter(procedure p, int level, int L, PointType anchorpoint, PointType secondpoint) {
        const proceduredef& def = procs[static_cast<int>(p)];
        frame f{};
        f.level = level;
        f.L = L;
        f.pt[anchor] = anchorpoint;
        f.pt[second] = secondpoint;
        bool other = false;
        if (def.g == growth::ratio) {
            f.next = rounded(L * def.ratio);
        } else if (def.g == growth::natural) {
            // Chance is asked at every level, also where key 5 overrules it.
            int r = Random(2);
            if (!chance) r = 0;
            other = r == 1;
            f.s = rounded(L * (r == 0 ? 2.25 : 2.1));
            f.ba = rounded(L * 0.781);
            f.bb = rounded(L * 0.4717);
        }
        const code* c = &def.deeper;
        // Level 1 is the generator; a level below 1 (never asked for) is
        // taken as the generator too rather than recursing for ever.
        if (level <= 1) {
            c = &def.first;
        } else if (def.alt == variant::oddlevels) {
            if (level % 2 == 1) c = &def.other;
        } else if (def.alt == variant::evenlevels) {
            if (level % 2 == 0) c = &def.other;
        } else if (def.alt == variant::chance && other) {
            c = &def.other;
        }
        f.pc = c->data();
        f.end = c->data() + c->size();
        if (hooks.entered) hooks.entered(p, level, L);
        stack.push_back(f);
    }
};

PointType here() { return {GetX(), GetY()}; }

void thickline() { SetLineStyle(SolidLn, 0, ThickWidth); }

// The house drawn in one stroke, lying on its side: dimension 1.
void linefigure(const picturestate& p, const drawhooks& hooks) {
    const double G = p.L;
    auto fdg = [&](double d) {
        forward(d);
        if (hooks.stepped) hooks.stepped(d, GetX(), GetY(), GetColor());
    };
    MoveTo(13, 53);
    fdg(G), turnright(30), fdg(G), turnright(120), fdg(G), turnright(30), fdg(G), turnright(90), fdg(G);
    turnright(135), fdg(G * std::sqrt(2.0)), turnleft(135), fdg(G), turnleft(135), fdg(G * std::sqrt(2.0));
}

// A filled square and a disc's arc: dimension 2.
void areafigure() {
    MoveTo(13, 53);
    SetFillStyle(XHatchFill, 15);
    Bar(303, 43, 573, 313);
    Arc(167, 261, 30, 340, 152);
}

// The path fractals start where their set-up puts them, heading right.
bool pathpicture(engine& e, const picturestate& p) {
    const int maxy = GetMaxY();
    auto path = [&](procedure pr) { return e.run(pr, p.stage, p.L, here(), here()); };
    switch (p.which) {
        case fractal::zweig: MoveTo(10, maxy / 2); return path(procedure::zweig);
        case fractal::sparzweig: MoveTo(10, maxy / 2); return path(procedure::sparzweig);
        case fractal::runderzweig: MoveTo(10, 70); return path(procedure::runderzweig);
        case fractal::runderzweig2: MoveTo(10, 110); return path(procedure::runderzweig2);
        case fractal::dolde1:
            MoveTo(10, maxy / 2);
            SetColor(5);
            return path(procedure::dolde1);
        case fractal::dolde2: MoveTo(10, maxy / 2); return path(procedure::dolde2);
        case fractal::wedel:
            MoveTo(320, 470);
            turnleft(90);
            thickline();
            SetColor(1);
            return path(procedure::wedel);
        case fractal::koch: MoveTo(12, 303); return path(procedure::koch);
        case fractal::schneeflocke:
            MoveTo(100, 330);
            setheading(-60);
            if (!path(procedure::koch)) return false;
            turnright(120);
            if (!path(procedure::koch)) return false;
            turnright(120);
            return path(procedure::koch);
        case fractal::kocheng: MoveTo(50, 300); return path(procedure::kocheng);
        case fractal::kochengquadrat:
            MoveTo(50, 240);
            if (!path(procedure::kocheng)) return false;
            turnright(180);
            return path(procedure::kocheng);
        case fractal::quadrokoch: MoveTo(10, 345); return path(procedure::quadrokoch);
        case fractal::varnekquadro: MoveTo(12, maxy / 2); return path(procedure::varnekquadro);
        case fractal::busch: MoveTo(10, 255); return path(procedure::busch);
        case fractal::blatt: MoveTo(10, maxy / 2); return path(procedure::blatt);
        case fractal::nadelbaum: MoveTo(10, maxy / 2); return path(procedure::nadelbaum);
        case fractal::tanne: {
            MoveTo(150, 420);
            SetLineStyle(SolidLn, 0, NormWidth);
            SetColor(5);
            bool done = path(procedure::tanne);
            SetLineStyle(SolidLn, 0, NormWidth);
            SetColor(5);
            return done;
        }
        case fractal::kreuz1: MoveTo(40, maxy / 2); return path(procedure::kreuz1);
        case fractal::kreuz2: MoveTo(40, maxy / 2); return path(procedure::kreuz2);
        default: return true;
    }
}

// The attachment fractals are drawn thick in colour 5 from their anchor.
bool attachmentpicture(engine& e, const picturestate& p) {
    const int maxy = GetMaxY();
    auto thick5 = [] {
        thickline();
        SetColor(5);
    };
    auto tree = [&](procedure pr, int length) { return e.run(pr, p.stage, length, here(), here()); };
    switch (p.which) {
        case fractal::hfraktal: MoveTo(340, maxy / 2), turnright(90), thick5(); return tree(procedure::hfraktal, 120);
        case fractal::baum: MoveTo(340, maxy - 50), turnleft(150), thick5(); return tree(procedure::baum, 173);
        case fractal::ternbaum: MoveTo(340, maxy / 2 + 70), turnleft(90), thick5(); return tree(procedure::ternbaum, 150);
        case fractal::kamm: MoveTo(5, maxy / 2 - 200), turnright(90), thick5(); return tree(procedure::kamm, 210);
        case fractal::waagbaum: MoveTo(320, maxy - 50), turnleft(180), thick5(); return tree(procedure::waagbaum, 150);
        case fractal::baum90: MoveTo(340, maxy - 50), turnleft(135), thick5(); return tree(procedure::baum, 212);
        case fractal::naturbaum:
        case fractal::naturbaumzufall: {
            const bool first = p.which == fractal::naturbaum;
            const int length = first ? 70 : 50;
            MoveTo(first ? 420 : 320, maxy - 50), turnleft(180), thick5();
            PointType p2 = here();
            forward(length);
            PointType p1 = here();
            turnright(90);
            return e.run(procedure::naturbaum, p.stage, length, p1, p2);
        }
        default: return true;
    }
}

}  // namespace

// --- the pictures ---

bool drawfractal(const picturestate& p, const drawhooks& hooks) {
    if (p.which == fractal::linie) {
        linefigure(p, hooks);
        return true;
    }
    if (p.which == fractal::flaeche) {
        areafigure();
        return true;
    }
    // A stage below 1 would never reach the generator.
    if (p.stage < 1 || p.which == fractal::none) return true;
    engine e(p, hooks);
    if (p.which >= fractal::hfraktal) return attachmentpicture(e, p);
    return pathpicture(e, p);
}

}  // namespace recfrac
