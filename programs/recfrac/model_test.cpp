// The model: step lengths of the set-ups and of the attachment levels, and
// pictures drawn on the headless screen, checked at the vertices the turtle
// must reach.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "headless/headless.h"
#include "platform/platform.h"
#include "recfrac.h"
#include "testing.h"
#include "turtle.h"

using namespace recfrac;
using mw::picture;

namespace {

struct step {
    double length;
    int x, y, colour;
};

struct entry {
    procedure p;
    int level, length;
};

// What one drawing did: its steps, the levels it entered, its picture.
struct drawing {
    std::vector<step> steps;
    std::vector<entry> entries;
    picture pic;
    double heading = 0;
    bool finished = false;
    mw::PointType start{};
};

// Draws the fractal at the stage as the frame does, from a cleared screen.
drawing draw(fractal f, int16_t stage, int stopafter = -1) {
    drawing d;
    // A key that waits and is no Escape: the drawing goes on to its end.
    mw::headlesshost h("x");
    EXPECT_EQ(mw::runprogram(h, info, [&] {
        mw::graphstart();
        mw::clearhome();
        drawhooks hooks;
        hooks.entered = [&](procedure p, int level, int length) { d.entries.push_back({p, level, length}); };
        hooks.stepped = [&](double length, int x, int y, int colour) { d.steps.push_back({length, x, y, colour}); };
        int looks = 0;
        if (stopafter >= 0) hooks.stop = [&] { return looks++ >= stopafter; };
        const picturestate p = setup(f, stage, mw::GetMaxX(), mw::GetMaxY());
        d.finished = drawfractal(p, hooks);
        d.heading = mw::turtle.heading;
        mw::CloseGraph();
        return 0;
    }), 0);
    d.pic = h.pictures.back();
    return d;
}

struct xy {
    int x, y;
    bool operator==(const xy&) const = default;
};

std::vector<xy> vertices(const drawing& d) {
    std::vector<xy> v;
    for (const step& s : d.steps) v.push_back({s.x, s.y});
    return v;
}

}  // namespace

TEST(Setup, StepLengthsFollowTheRulesOfEachFractalInTheirOrder) {
    struct row {
        fractal f;
        int16_t stage, L;
    };
    const row rows[] = {
        // The base length: a third per stage, 8 and 2 at stages 4 and 5, nothing from stage 7.
        {fractal::koch, 1, 193}, {fractal::koch, 2, 64}, {fractal::koch, 3, 21}, {fractal::koch, 4, 8},
        {fractal::koch, 5, 2}, {fractal::koch, 6, 1}, {fractal::koch, 7, 0}, {fractal::koch, 32767, 0},
        // 8 times 1.7 is 13.6; 2 times 1.7 twice is 3.4, then 5.1; 1 times 1.7, then 1.4: 2, then 2.8.
        {fractal::dolde1, 3, 21}, {fractal::dolde1, 4, 14}, {fractal::dolde1, 5, 5}, {fractal::dolde1, 6, 3},
        {fractal::dolde2, 4, 14}, {fractal::dolde2, 5, 9}, {fractal::dolde2, 6, 1},
        // 0.6 of the base, then fixed values.
        {fractal::schneeflocke, 1, 116}, {fractal::schneeflocke, 2, 38}, {fractal::schneeflocke, 3, 10},
        {fractal::schneeflocke, 4, 4}, {fractal::schneeflocke, 5, 2}, {fractal::schneeflocke, 6, 1},
        // Divisions with whole numbers, and the fixed values after them.
        {fractal::wedel, 1, 96}, {fractal::wedel, 3, 10}, {fractal::wedel, 4, 8}, {fractal::wedel, 5, 3},
        {fractal::wedel, 6, 0},
        {fractal::tanne, 1, 48}, {fractal::tanne, 2, 16}, {fractal::tanne, 3, 6}, {fractal::tanne, 4, 2},
        {fractal::tanne, 5, 0},
        {fractal::kreuz1, 1, 64}, {fractal::kreuz1, 3, 7}, {fractal::kreuz2, 4, 2}, {fractal::kreuz2, 5, 1},
        {fractal::varnekquadro, 1, 96}, {fractal::varnekquadro, 3, 8}, {fractal::varnekquadro, 4, 2},
        {fractal::busch, 1, 96}, {fractal::busch, 2, 32}, {fractal::busch, 3, 21}, {fractal::busch, 4, 14},
        {fractal::busch, 5, 6}, {fractal::blatt, 4, 5}, {fractal::nadelbaum, 5, 5},
        // A table per stage up to 6, the base length beyond it.
        {fractal::kocheng, 4, 25}, {fractal::kocheng, 5, 13}, {fractal::kocheng, 7, 0},
        {fractal::kochengquadrat, 4, 23}, {fractal::kochengquadrat, 1, 200},
        // G of the comb and of the line figure.
        {fractal::kamm, 3, 50}, {fractal::linie, 1, 320}, {fractal::linie, 9, 320},
    };
    for (const row& r : rows) {
        picturestate p = setup(r.f, r.stage, 639, 479);
        EXPECT_EQ(p.L, r.L) << static_cast<int>(r.f) << " stage " << r.stage;
    }
    EXPECT_EQ(baselength(0, 639), 579);
    EXPECT_EQ(setup(fractal::wedel, 1, 639, 479).A, 22);
    EXPECT_EQ(setup(fractal::quadrokoch, 1, 639, 479).A, 90);
    EXPECT_EQ(setup(fractal::koch, 1, 639, 479).A, 40);
    EXPECT_DOUBLE_EQ(setup(fractal::runderzweig, 2, 639, 479).d, 10.0 / 9);
}

TEST(Attachments, EveryLevelShrinksTheLengthItWasHanded) {
    // 120 times 0.49 is 58.8, and 59 times 0.49 is 28.91.
    drawing h = draw(fractal::hfraktal, 3);
    ASSERT_EQ(h.entries.size(), 1u + 4 + 16);
    for (const entry& e : h.entries) EXPECT_EQ(e.length, e.level == 3 ? 120 : e.level == 2 ? 59 : 29);
    // The comb hands down a third; its bars keep G = 50 at every level.
    drawing k = draw(fractal::kamm, 2);
    ASSERT_EQ(k.entries.size(), 3u);
    EXPECT_EQ(k.entries[0].length, 210);
    EXPECT_EQ(k.entries[1].length, 70);
    EXPECT_EQ(k.entries[2].length, 70);
    EXPECT_EQ(k.steps.front().length, 50);  // the first bar of level 2
    int g = 0;
    for (const step& s : k.steps) {
        EXPECT_TRUE(s.length == 50 || s.length == 70 || s.length == 210) << s.length;
        g += s.length == 50;
    }
    EXPECT_EQ(g, 2 + 2 * 2);
}

TEST(PathFractals, KochGeneratorEndsOnItsStartRowWithEqualSlantedSteps) {
    drawing d = draw(fractal::koch, 1);
    ASSERT_EQ(d.steps.size(), 4u);
    const std::vector<xy> v = vertices(d);
    EXPECT_EQ(v[0], (xy{205, 303}));
    EXPECT_EQ(v[3].y, 303);
    // The same horizontal part, opposite vertical parts.
    EXPECT_EQ(v[1].x - v[0].x, v[2].x - v[1].x);
    EXPECT_EQ(v[1].y - v[0].y, -(v[2].y - v[1].y));
    EXPECT_EQ(v[3].x - v[2].x, 193);
    EXPECT_EQ(d.pic.at(12, 303), 15);
    EXPECT_EQ(d.pic.at(v[1].x, v[1].y), 15);
}

TEST(PathFractals, ZweigWalksItsGeneratorAcrossTheScreen) {
    drawing d = draw(fractal::zweig, 1);
    const std::vector<xy> v = vertices(d);
    ASSERT_EQ(v.size(), 7u);
    EXPECT_EQ(v[0], (xy{203, 239}));
    EXPECT_EQ(v[1], (xy{351, 363}));  // 193 at 40 degrees: 147.85 and 124.06
    EXPECT_EQ(v[2], (xy{203, 239}));
    EXPECT_EQ(v[6], (xy{589, 239}));
    // At stage 2 every step is the whole branch again.
    drawing two = draw(fractal::zweig, 2);
    EXPECT_EQ(two.steps.size(), 49u);
}

TEST(PathFractals, SparzweigDrawsItsTwigsInTheirColours) {
    drawing d = draw(fractal::sparzweig, 1);
    std::vector<int> colours;
    for (const step& s : d.steps) colours.push_back(s.colour);
    EXPECT_EQ(colours, (std::vector<int>{2, 3, 2, 4, 2}));
    // Each twig goes back to where it began: the stem ends 3 steps from the start.
    EXPECT_EQ(d.pic.at(d.steps[1].x, d.steps[1].y), 3);
    EXPECT_EQ(d.pic.at(d.steps[3].x, d.steps[3].y), 4);
}

TEST(PathFractals, UmbelsTakeTheirStemByTheParityOfTheLevel) {
    drawing even = draw(fractal::dolde1, 2);
    ASSERT_GE(even.entries.size(), 2u);
    EXPECT_EQ(even.entries[1].p, procedure::dolde1);
    EXPECT_EQ(even.entries[1].level, 1);
    EXPECT_EQ(even.steps[0].colour, 5);
    drawing odd = draw(fractal::dolde1, 3);
    ASSERT_GE(odd.entries.size(), 3u);
    EXPECT_EQ(odd.entries[1].p, procedure::sparzweig);
    EXPECT_EQ(odd.entries[1].level, 2);
    EXPECT_EQ(odd.entries[2].p, procedure::sparzweig);
    EXPECT_EQ(odd.steps[0].colour, 2);
    // The second umbel the other way round.
    EXPECT_EQ(draw(fractal::dolde2, 2).entries[1].p, procedure::sparzweig);
    EXPECT_EQ(draw(fractal::dolde2, 3).entries[1].p, procedure::dolde2);
}

TEST(PathFractals, RoundBranchTurnsByTwiceItsCorrection) {
    drawing r = draw(fractal::runderzweig, 1);
    EXPECT_NEAR(r.heading, 2 * 10.0 / 3, 1e-9);
    drawing m = draw(fractal::runderzweig2, 1);
    ASSERT_EQ(r.steps.size(), m.steps.size());
    // The same generator, 40 rows lower.
    for (size_t i = 0; i < r.steps.size(); ++i) {
        EXPECT_EQ(m.steps[i].x, r.steps[i].x) << i;
        EXPECT_EQ(m.steps[i].y, r.steps[i].y + 40) << i;
    }
    // Every running level turns by 2d, and no level gives its turn back:
    // stage 2 turns by its own 2d and that of its five branches.
    drawing two = draw(fractal::runderzweig, 2);
    EXPECT_NEAR(two.heading, 6 * 2 * 10.0 / 9, 1e-9);
}

TEST(Attachments, BinaryTreeForksUpToBothSides) {
    drawing d = draw(fractal::baum, 1);
    EXPECT_EQ(vertices(d), (std::vector<xy>{{190, 343}, {490, 343}}));
    EXPECT_EQ(d.pic.at(190, 343), 2);
    drawing right = draw(fractal::baum90, 1);
    ASSERT_EQ(right.steps.size(), 2u);
    EXPECT_EQ(right.steps[0].x, 340 - 150);  // 212 at -135 degrees: 149.9
    EXPECT_EQ(right.steps[1].x, 340 + 150);
}

TEST(Attachments, NaturalTreeRoundsItsStepsAwayFromZero) {
    drawing d = draw(fractal::naturbaum, 3);
    // 70 hands down 55 and 33, 55 hands down 43 and 26, and 26 times 2.25 is 58.5.
    bool found = false;
    for (const step& s : d.steps) {
        EXPECT_NE(s.length, 58.5);
        EXPECT_NE(s.length, 58);
        found = found || s.length == 59;
    }
    EXPECT_TRUE(found);
    std::vector<int> lengths;
    for (const entry& e : d.entries) lengths.push_back(e.length);
    EXPECT_EQ(lengths, (std::vector<int>{70, 55, 43, 26, 33, 26, 16}));
    // Key 5 is the first variant every time.
    EXPECT_TRUE(mw::testing::rowsequal(d.pic, draw(fractal::naturbaum, 3).pic, 0, 479));
}

TEST(Attachments, HouseIsDrawnInOneStrokeWithItsRoofToTheRight) {
    for (int16_t stage : {1, 7}) {
        drawing d = draw(fractal::linie, stage);
        EXPECT_EQ(vertices(d), (std::vector<xy>{{333, 53}, {610, 213}, {333, 373}, {13, 373}, {13, 53},
                                                {333, 373}, {333, 53}, {13, 373}}));
    }
    drawing area = draw(fractal::flaeche, 3);
    EXPECT_TRUE(mw::testing::inked(area.pic, 303, 43, 310, 50));  // the hatched square
    EXPECT_FALSE(mw::testing::inked(area.pic, 320, 20, 600, 42));
    EXPECT_TRUE(mw::testing::inked(area.pic, 15, 100, 20, 300));  // the arc's left side
}

TEST(DeepStages, KochAtStageTenLightsAtMostItsStartPixel) {
    drawing d = draw(fractal::koch, 10);
    EXPECT_TRUE(d.finished);
    EXPECT_EQ(d.steps.size(), 1u << 20);
    EXPECT_LE(mw::testing::inkedpixels(d.pic), 1);
    EXPECT_FALSE(mw::testing::inked(d.pic, 0, 0, 11, 479));
    EXPECT_FALSE(mw::testing::inked(d.pic, 13, 0, 639, 479));
}

TEST(DeepStages, TheDeepestStageStartsAndStopsWhenAsked) {
    for (fractal f : {fractal::koch, fractal::dolde1, fractal::hfraktal, fractal::naturbaumzufall}) {
        drawing d = draw(f, 32767, 40);
        EXPECT_FALSE(d.finished);
        // The levels went down as far as the looks allowed, one frame each.
        ASSERT_FALSE(d.entries.empty());
        EXPECT_EQ(d.entries.front().level, 32767);
        EXPECT_LT(d.entries.back().level, 32767 - 1000);
    }
    // A stop between the snowflake's sides ends the whole picture.
    drawing s = draw(fractal::schneeflocke, 12, 0);
    EXPECT_FALSE(s.finished);
    EXPECT_EQ(s.entries.front().p, procedure::koch);
    int sides = 0;
    for (const entry& e : s.entries) sides += e.level == 12;
    EXPECT_EQ(sides, 1);
}
