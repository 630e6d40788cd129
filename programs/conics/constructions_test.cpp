// The seven constructions on the virtual clock: their pauses, their colours
// on a colour and a black-and-white monitor, and the values they leave as
// they found them.
#include <gtest/gtest.h>

#include <cmath>

#include "conicstest.h"
#include "testing.h"

using namespace mw;
using namespace conics;
using conics::test::draw;
using conics::test::has;
using conics::test::noaxes;
using mw::testing::inked;

namespace {

struct constructionrow {
    int key;
    long perdelay, fixed;  // pauses: perdelay · delayms + fixed milliseconds
    bool marks;            // draws in the mark colour
};

const constructionrow constructions[] = {
    {'w', 60, 0, false},  {'t', 92, 2000, true}, {'g', 122, 2000, false}, {'f', 144, 0, false},
    {'p', 66, 0, false},  {'q', 31, 0, true},    {'a', 31, 0, false},
};

// "q" waits for Enter before its parabola.
std::string keysfor(int key) { return key == 'q' ? "\n" : ""; }

}  // namespace

TEST(Constructions, PauseByTheDelayAndTheFixedWaits) {
    for (const constructionrow& c : constructions) {
        for (int16_t delay : {0, 100, 7}) {
            auto d = draw([&](conicsstate& params) { drawentry(params, c.key); }, [&] { plot().delayms = delay; }, keysfor(c.key));
            EXPECT_EQ(d.code, 0) << static_cast<char>(c.key);
            EXPECT_EQ(d.ms, c.perdelay * delay + c.fixed) << static_cast<char>(c.key) << " at " << delay;
        }
    }
}

TEST(Constructions, CurveInTheAuxiliaryColourMarksFiveAboveThePen) {
    for (const constructionrow& c : constructions) {
        auto colour = draw([&](conicsstate& params) { drawentry(params, c.key); }, noaxes, keysfor(c.key));
        EXPECT_TRUE(has(colour.pic, 15)) << static_cast<char>(c.key);
        EXPECT_TRUE(has(colour.pic, 14)) << static_cast<char>(c.key);
        EXPECT_EQ(has(colour.pic, 4), c.marks) << static_cast<char>(c.key);
        // A declared black-and-white monitor: everything in the pen colour.
        auto mono = draw([&](conicsstate& params) { drawentry(params, c.key); }, [] {
            noaxes();
            plot().colourflag = 0;
        }, keysfor(c.key));
        for (uint8_t px : mono.pic.pixels) ASSERT_TRUE(px == 0 || px == 15) << static_cast<char>(c.key) << " " << int(px);
        // Another pen: the curve one below it, the marks five above, modulo 16.
        auto pen = draw([&](conicsstate& params) { drawentry(params, c.key); }, [] {
            noaxes();
            plot().pencolour = 12;
        }, keysfor(c.key));
        EXPECT_TRUE(has(pen.pic, 11)) << static_cast<char>(c.key);
        EXPECT_EQ(has(pen.pic, 1), c.marks) << static_cast<char>(c.key);
    }
}

TEST(Constructions, LeaveParametersOriginAndPenAsTheyFoundThem) {
    for (const constructionrow& c : constructions) {
        draw([&](conicsstate& params) {
            params.axisa = 12;
            params.axisb = 5;
            drawentry(params, c.key);
            EXPECT_DOUBLE_EQ(params.axisa, 12) << static_cast<char>(c.key);
            EXPECT_DOUBLE_EQ(params.axisb, 5);
            EXPECT_DOUBLE_EQ(params.parp, 3);
            EXPECT_EQ(plot().originx, 320);
            EXPECT_EQ(plot().originy, 240);
            EXPECT_EQ(screenx(0), 320) << static_cast<char>(c.key);
            EXPECT_EQ(screeny(0), 240) << static_cast<char>(c.key);
            EXPECT_EQ(GetColor(), 15);
        }, [] {}, keysfor(c.key));
    }
}

TEST(Constructions, FiguresStandWhereTheirParametersPutThem) {
    // "p" with p = 3: directrix at x = −11.5, the parabola's vertex at (−10, 0).
    auto p = draw([](conicsstate& params) { drawentry(params, 'p'); }, noaxes);
    EXPECT_EQ(p.pic.at(90, 0), 15);
    EXPECT_EQ(p.pic.at(90, 479), 15);
    EXPECT_EQ(p.pic.at(120, 240), 14);
    // "g": the strings reach the vertices (±15, 0); "t": rods of 12 units end on the axes.
    auto g = draw([](conicsstate& params) { drawentry(params, 'g'); }, noaxes);
    EXPECT_NE(g.pic.at(20, 240), 0);
    EXPECT_NE(g.pic.at(620, 240), 0);
    auto t = draw([](conicsstate& params) { drawentry(params, 't'); }, noaxes);
    EXPECT_NE(t.pic.at(320, 240 - 230), 0);  // the first rod's top end at h = 11.5
    EXPECT_FALSE(inked(t.pic, 318, 0, 322, 9));
    // "f" with a = b: strings of length a from the centre, the ellipse a circle.
    auto f = draw([](conicsstate& params) { drawentry(params, 'f'); }, [](conicsstate& params) {
        noaxes();
        params.axisa = params.axisb = 6;
    });
    EXPECT_EQ(f.pic.at(440, 240), 14);
    EXPECT_EQ(f.pic.at(320, 120), 14);
    EXPECT_FALSE(inked(f.pic, 442, 0, 639, 479));
}

TEST(Constructions, EnvelopeWaitsForEnterBeforeItsParabola) {
    headlesshost h("x");  // a key that is no Enter, then the script ends
    int code = runprogram(h, info, [] {
        plotstart({});
        conicsstate params;
        graphstart();
        drawentry(params, 'q');
        return 0;
    });
    EXPECT_EQ(code, 3);  // still waiting for the end of the line
}

TEST(Constructions, ParametersFarFromTheRecommendedOnesDrawWithoutFault) {
    struct row {
        int key;
        double a, b, p;
        int16_t unit;
    };
    const row rows[] = {
        {'f', 1, 2, 3, 20},        // foci outside the ellipse: strings of infinite or negative length
        {'f', 5, 0, 3, 20},        // b = 0: one string has no length at all (0/0)
        {'w', 15, 8, 3, 32767},    // turtle steps of a million pixels
        {'t', 15, 8, 3, 32767},
        {'g', 0.001, 8, 3, 20},
        {'p', 15, 8, -3, 20},      // a parabola opening the other way
        {'q', 15, 8, 0.001, 20},
        {'a', 15, 8, -6, 32767},
        {'a', 15, 8, 1e-30, 20},
    };
    for (const row& r : rows) {
        auto d = draw([&](conicsstate& params) { drawentry(params, r.key); }, [&](conicsstate& params) {
            params.axisa = r.a;
            params.axisb = r.b;
            params.parp = r.p;
            params.parq = 0.5 / r.p;
            plot().unitx = plot().unity = r.unit;
            scaleabsolute();
        }, keysfor(r.key));
        EXPECT_EQ(d.code, 0) << static_cast<char>(r.key) << " " << r.a << " " << r.p;
    }
}

TEST(Constructions, GardenerOfAnEllipseFarBeyondTheScreenStillEnds) {
    // Half a unit apart, a = 500 has 2001 strings a half; wider ellipses keep
    // to that many, so that the drawing ends whatever a was typed.
    for (double a : {500.0, 1e5, 1e30}) {
        auto d = draw([&](conicsstate& params) { drawentry(params, 'g'); }, [&](conicsstate& params) {
            params.axisa = a;
            plot().delayms = 1;
        });
        EXPECT_EQ(d.code, 0) << a;
        EXPECT_EQ(d.ms, 2 * 2001 + 2000) << a;
    }
}
