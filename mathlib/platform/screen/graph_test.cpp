// The graphics screen: exact pixels for what the programs rely on.
#include "graph.h"

#include <gtest/gtest.h>

#include <functional>

#include "crt.h"
#include "fonts.h"
#include "headless/headless.h"
#include "render.h"
#include "state.h"

using namespace mw;

namespace {

// Runs body on a freshly opened 640x480 screen; returns the host to read the results from.
headlesshost drawn(const std::function<void()>& body, int mode = VGAHi) {
    headlesshost h;
    EXPECT_EQ(runprogram(h, [&] {
        int driver = VGA, m = mode;
        InitGraph(driver, m, "");
        body();
        return 0;
    }), 0);
    return h;
}

int setpixels(const picture& p) {
    int n = 0;
    for (uint8_t v : p.pixels) n += v != 0;
    return n;
}

}  // namespace

TEST(Graph, InitGraphLeavesTheDocumentedState) {
    int driver = Detect, mode = 0;
    DetectGraph(driver, mode);
    EXPECT_EQ(driver, VGA);
    EXPECT_EQ(mode, VGAHi);
    headlesshost h = drawn([] {
        EXPECT_EQ(GetMaxX(), 639);
        EXPECT_EQ(GetMaxY(), 479);
        EXPECT_EQ(GetColor(), 15);
        EXPECT_EQ(GetX(), 0);
        EXPECT_EQ(GetY(), 0);
        ViewPortType v;
        GetViewSettings(v);
        EXPECT_EQ(v.x1, 0);
        EXPECT_EQ(v.y1, 0);
        EXPECT_EQ(v.x2, 639);
        EXPECT_EQ(v.y2, 479);
        EXPECT_TRUE(v.clip);
        LineTo(3, 0);  // solid and one pixel wide
    });
    ASSERT_EQ(h.pictures.size(), 1u);
    EXPECT_EQ(setpixels(h.pictures[0]), 4);
    for (int x = 0; x <= 3; ++x) EXPECT_EQ(h.pictures[0].at(x, 0), 15);
    EXPECT_EQ(h.pictures[0].at(0, 1), 0);
}

TEST(Graph, LinesIncludeBothEndsAndMoveOnlyWithLineTo) {
    headlesshost h = drawn([] {
        Line(10, 10, 20, 15);
        EXPECT_EQ(GetX(), 0);
        Line(100, 100, 100, 100);
        MoveTo(200, 50);
        LineTo(200, 60);
        EXPECT_EQ(GetY(), 60);
        LineRel(5, 0);
        EXPECT_EQ(GetX(), 205);
    });
    const picture& p = h.pictures[0];
    EXPECT_EQ(p.at(10, 10), 15);
    EXPECT_EQ(p.at(20, 15), 15);
    EXPECT_EQ(p.at(100, 100), 15);
    EXPECT_EQ(p.at(200, 50), 15);
    EXPECT_EQ(p.at(205, 60), 15);
    EXPECT_EQ(setpixels(p), 11 + 1 + 11 + 5);
}

TEST(Graph, ColoursUseTheirLowFourBits) {
    headlesshost h = drawn([] {
        SetColor(20);
        EXPECT_EQ(GetColor(), 4);
        PutPixel(0, 0, 16);
        PutPixel(1, 0, -1);
        PutPixel(2, 0, 20);
        Line(3, 0, 3, 0);
        SetBkColor(3);
        EXPECT_EQ(GetPixel(1, 0), 15);
        EXPECT_EQ(GetPixel(0, 0), 0);
        EXPECT_EQ(GetPixel(50, 50), 0);
    });
    const picture& p = h.pictures[0];
    EXPECT_EQ(p.at(0, 0), 0);
    EXPECT_EQ(p.at(1, 0), 15);
    EXPECT_EQ(p.at(2, 0), 4);
    EXPECT_EQ(p.at(3, 0), 4);
    EXPECT_EQ(p.bkcolour, 3);
}

TEST(Graph, ViewportIsRelativeAndClipsOnlyWhenAsked) {
    headlesshost h = drawn([] {
        SetViewPort(100, 100, 199, 149, true);
        PutPixel(0, 0, 2);
        Line(-10, 10, 200, 10);  // clipped to the viewport's 100 columns
        EXPECT_EQ(GetPixel(0, 0), 2);
        SetViewPort(300, 300, 309, 309, false);
        PutPixel(20, 0, 5);  // outside the viewport, drawn without clipping
        PutPixel(400, 400, 5);  // outside the screen: nothing
    });
    const picture& p = h.pictures[0];
    EXPECT_EQ(p.at(100, 100), 2);
    EXPECT_EQ(p.at(99, 110), 0);
    EXPECT_EQ(p.at(100, 110), 15);
    EXPECT_EQ(p.at(199, 110), 15);
    EXPECT_EQ(p.at(200, 110), 0);
    EXPECT_EQ(p.at(320, 300), 5);
    EXPECT_EQ(setpixels(p), 1 + 100 + 1);
}

// A row drawn at once is what its pixels drawn one by one are: on the
// screen and in the page's record of its drawing, through a viewport with
// and without clipping, across its edges and the screen's.
TEST(Graph, PixelRowIsItsPixels) {
    struct rowcase {
        int vx1, vy1, vx2, vy2;
        bool clip;
        int x, y, n;
    } cases[] = {
        {0, 0, 639, 479, true, 0, 0, 640},        // a whole row
        {0, 0, 639, 479, true, -5, 479, 20},      // begins left of the screen, on its last row
        {0, 0, 639, 479, false, 630, 10, 20},     // runs out of the screen
        {100, 50, 199, 99, true, -10, 3, 130},    // clipped at both ends of the viewport
        {100, 50, 199, 99, true, 0, 60, 10},      // a row below the viewport: nothing
        {100, 50, 199, 99, false, -10, 60, 130},  // drawn beyond the viewport without clipping
        {0, 0, 639, 479, true, 0, 480, 5},        // below the screen: nothing
        {0, 0, 639, 479, true, 3, 3, 0},          // no pixels
    };
    std::vector<uint8_t> colours(700);
    for (size_t i = 0; i < colours.size(); ++i) colours[i] = static_cast<uint8_t>(i * 7 + i / 16);  // past 15 too
    for (const rowcase& c : cases) {
        // Many rows, so that the record holds them as a layer, and one row alone, as a list.
        for (int rows : {1, 300}) {
            std::vector<uint8_t> page[2];
            std::vector<pixelrun> runs[2];
            for (int way = 0; way < 2; ++way)
                drawn([&] {
                    SetViewPort(c.vx1, c.vy1, c.vx2, c.vy2, c.clip);
                    for (int r = 0; r < rows; ++r) {
                        const int y = c.y + (rows > 1 ? r - 150 : 0);
                        if (way == 0)
                            putpixelrow(c.x, y, colours.data() + r % 16, c.n);
                        else
                            for (int k = 0; k < c.n; ++k) PutPixel(c.x + k, y, colours[r % 16 + k]);
                    }
                    page[way] = plat.g.pages[0];
                    for (const drawitem& it : plat.g.drawings[0].items)
                        if (it.kind == drawkind::pixels) runs[way].push_back(plat.g.drawings[0].runs[it.e]);
                });
            const std::string what = "row at " + std::to_string(c.x) + "," + std::to_string(c.y) + " of " +
                                     std::to_string(c.n) + ", " + std::to_string(rows) + " rows";
            EXPECT_TRUE(page[0] == page[1]) << what;
            ASSERT_EQ(runs[0].size(), runs[1].size()) << what;
            for (size_t r = 0; r < runs[0].size(); ++r) {
                const pixelrun &a = runs[0][r], &b = runs[1][r];
                EXPECT_TRUE(a.x1 == b.x1 && a.y1 == b.y1 && a.x2 == b.x2 && a.y2 == b.y2) << what;
                EXPECT_TRUE(a.few == b.few && a.layer == b.layer) << what;
            }
        }
    }
}

TEST(Graph, ClearViewPortFillsItWithZeroAndGoesHome) {
    headlesshost h = drawn([] {
        SetFillStyle(SolidFill, 9);
        Bar(0, 0, 639, 479);
        SetViewPort(10, 20, 29, 39, true);
        MoveTo(5, 5);
        ClearViewPort();
        EXPECT_EQ(GetX(), 0);
        EXPECT_EQ(GetY(), 0);
    });
    const picture& p = h.pictures[0];
    EXPECT_EQ(p.at(10, 20), 0);
    EXPECT_EQ(p.at(29, 39), 0);
    EXPECT_EQ(p.at(9, 20), 9);
    EXPECT_EQ(p.at(30, 39), 9);
    EXPECT_EQ(640 * 480 - setpixels(p), 20 * 20);
}

TEST(Graph, TextStandsAtItsTopLeftHorizontallyAndReadsUpwardsVertically) {
    headlesshost h = drawn([] {
        OutTextXY(100, 50, "A\x84");  // A and a-umlaut
        SetTextStyle(DefaultFont, VertDir, 1);
        OutTextXY(300, 0, "AB");
    });
    const picture& p = h.pictures[0];
    for (int gy = 0; gy < 8; ++gy) {
        for (int gx = 0; gx < 8; ++gx) {
            bool a = font8x8['A'][gy] & (0x80 >> gx);
            bool ae = font8x8[0x84][gy] & (0x80 >> gx);
            bool b = font8x8['B'][gy] & (0x80 >> gx);
            EXPECT_EQ(p.at(100 + gx, 50 + gy) != 0, a);
            EXPECT_EQ(p.at(108 + gx, 50 + gy) != 0, ae);
            // Turned a quarter turn counter-clockwise: the first letter at the bottom of the
            // 8x16 box, each glyph's top row along the box's left edge.
            EXPECT_EQ(p.at(300 + gy, 15 - gx) != 0, a);
            EXPECT_EQ(p.at(300 + gy, 7 - gx) != 0, b);
        }
    }
    int outside = 0;
    for (int y = 0; y < 480; ++y)
        for (int x = 0; x < 640; ++x)
            if (p.at(x, y) && !((x >= 100 && x < 116 && y >= 50 && y < 58) || (x >= 300 && x < 308 && y < 16))) ++outside;
    EXPECT_EQ(outside, 0);
}

TEST(Graph, CircleArcAndEllipseKeepTheirRadiiAndAngles) {
    headlesshost h = drawn([] {
        Circle(100, 100, 20);
        Arc(300, 100, 0, 90, 20);  // the quarter up and to the right, as seen
        Ellipse(500, 100, 0, 360, 30, 10);
    });
    const picture& p = h.pictures[0];
    for (auto [x, y] : {std::pair{120, 100}, {80, 100}, {100, 80}, {100, 120}}) EXPECT_EQ(p.at(x, y), 15);
    EXPECT_EQ(p.at(100, 100), 0);
    EXPECT_EQ(p.at(320, 100), 15);
    EXPECT_EQ(p.at(300, 80), 15);
    EXPECT_EQ(p.at(280, 100), 0);
    EXPECT_EQ(p.at(300, 120), 0);
    for (auto [x, y] : {std::pair{530, 100}, {470, 100}, {500, 90}, {500, 110}}) EXPECT_EQ(p.at(x, y), 15);
}

TEST(Graph, FillPolyFillsWithThePatternAndOutlinesInTheLineColour) {
    headlesshost h = drawn([] {
        PointType square[4] = {{10, 10}, {41, 10}, {41, 41}, {10, 41}};
        SetColor(14);
        SetFillStyle(SolidFill, 2);
        FillPoly(4, square);
        PointType other[4] = {{100, 10}, {131, 10}, {131, 41}, {100, 41}};
        SetFillStyle(XHatchFill, 2);
        FillPoly(4, other);
    });
    const picture& p = h.pictures[0];
    EXPECT_EQ(p.at(10, 10), 14);
    EXPECT_EQ(p.at(41, 41), 14);
    EXPECT_EQ(p.at(25, 41), 14);
    int inside = 0, hatched = 0;
    for (int y = 11; y <= 40; ++y)
        for (int x = 11; x <= 40; ++x) inside += p.at(x, y) == 2, hatched += p.at(x + 90, y) == 2;
    EXPECT_EQ(inside, 30 * 30);
    EXPECT_GT(hatched, 30 * 30 / 8);
    EXPECT_LT(hatched, 30 * 30 / 2);
}

TEST(Graph, TwoPagesIn640x350) {
    headlesshost h = drawn(
        [] {
            EXPECT_EQ(GetMaxY(), 349);
            SetActivePage(1);
            PutPixel(1, 1, 12);
            SetVisualPage(0);
            RestoreCrtMode();  // the visual page 0 is dumped: empty
            SetGraphMode(VGAMed);
            SetActivePage(1);
            SetVisualPage(1);
            PutPixel(2, 2, 12);
        },
        VGAMed);
    ASSERT_EQ(h.pictures.size(), 2u);
    EXPECT_EQ(h.pictures[0].height, 350);
    EXPECT_EQ(setpixels(h.pictures[0]), 0);
    EXPECT_EQ(h.pictures[1].at(2, 2), 12);
    EXPECT_EQ(setpixels(h.pictures[1]), 1);  // SetGraphMode cleared the pages
}

TEST(Graph, DrawingOutsideGraphicsEndsTheProgramWithTheMessage) {
    struct row {
        std::function<void()> before;
        const char* message;
    };
    const row rows[] = {
        {[] {}, "BGI Error: Graphics not initialized (use InitGraph)\n"},
        {[] {
             int d = VGA, m = VGAHi;
             InitGraph(d, m, "");
             CloseGraph();
         },
         "BGI Error: Graphics not initialized (use InitGraph)\n"},
        {[] {
             int d = VGA, m = VGAHi;
             InitGraph(d, m, "");
             RestoreCrtMode();
         },
         "BGI Error:  Not in graphics mode\n"},
    };
    for (const row& r : rows) {
        headlesshost h;
        int code = runprogram(h, [&] {
            r.before();
            PutPixel(1, 1, 1);
            return 0;
        });
        EXPECT_EQ(code, 1);
        EXPECT_EQ(h.transcript, r.message);
    }
}

TEST(Graph, LeavingGraphicsShowsACleanTextScreen) {
    headlesshost h;
    EXPECT_EQ(runprogram(h, [] {
        Write("Titel");
        int d = VGA, m = VGAHi;
        InitGraph(d, m, "");
        Write("versteckt");  // typed text in graphics goes to the hidden text screen
        PutPixel(0, 0, 1);
        CloseGraph();
        EXPECT_EQ(WhereX(), 1);
        EXPECT_EQ(WhereY(), 1);
        return 0;
    }), 0);
    EXPECT_EQ(h.screentext(), std::string(25, '\n'));
    ASSERT_EQ(h.pictures.size(), 1u);
    EXPECT_EQ(setpixels(h.pictures[0]), 1);
}

TEST(Graph, LineStylesAndThickness) {
    headlesshost h = drawn([] {
        SetLineStyle(DottedLn, 0, NormWidth);
        Line(0, 10, 15, 10);
        SetLineStyle(SolidLn, 0, ThickWidth);
        Line(0, 20, 15, 20);
    });
    const picture& p = h.pictures[0];
    int dotted = 0, thick = 0;
    for (int x = 0; x < 16; ++x) dotted += p.at(x, 10) != 0;
    for (int y = 19; y <= 21; ++y)
        for (int x = 0; x < 16; ++x) thick += p.at(x, y) != 0;
    EXPECT_EQ(dotted, 8);
    EXPECT_EQ(thick, 48);
}

TEST(Graph, FarAwayShapesCostNoMoreThanVisibleOnes) {
    // End points and radii far beyond the screen: only the visible part is walked.
    headlesshost h = drawn([] {
        Line(-1000000000, 100, 1000000000, 100);
        Line(320, -2000000000, 320, 2000000000);
        MoveTo(0, 0);
        LineTo(1000000000, 1000000000);
        Circle(320, 240, 1000000000);
        Circle(320, 1000000000, 999999800);  // its top just reaches row 200
    });
    const picture& p = h.pictures[0];
    for (int x = 0; x < 640; ++x) EXPECT_EQ(p.at(x, 100), 15);
    for (int y = 0; y < 480; ++y) EXPECT_EQ(p.at(320, y), 15);
    for (int i = 0; i < 480; ++i) EXPECT_EQ(p.at(i, i), 15);
    EXPECT_EQ(p.at(320, 200), 15);
    EXPECT_EQ(p.at(0, 200), 15);
}

TEST(Graph, LinePixelsAreTheNearestOnTheMinorAxis) {
    headlesshost h = drawn([] { Line(0, 0, 10, 3); });
    const picture& p = h.pictures[0];
    // y = round(3x/10), halves away from the start: 0,0,1,1,1,2,2,2,2,3,3
    const int ys[] = {0, 0, 1, 1, 1, 2, 2, 2, 2, 3, 3};
    for (int x = 0; x <= 10; ++x) EXPECT_EQ(p.at(x, ys[x]), 15) << x;
    EXPECT_EQ(setpixels(p), 11);
}

TEST(Graphcursor, ShownByTheHostsAloneNeverInThePicture) {
    frame during, after;
    int read = -1;
    headlesshost h = drawn([&] {
        SetFillStyle(SolidFill, 2);
        Bar(200, 150, 210, 160);
        graphcursor(209, 159, 201, 151);  // corners in any order
        read = GetPixel(205, 155);
        snapshot(during);
        CloseGraph();
        snapshot(after);
    });
    EXPECT_EQ(read, 2);
    EXPECT_TRUE(during.marked());
    EXPECT_EQ(during.markx1, 201);
    EXPECT_EQ(during.marky2, 159);
    EXPECT_FALSE(after.marked());
    ASSERT_EQ(h.pictures.size(), 1u);
    EXPECT_EQ(h.pictures[0].at(205, 155), 2);
    // The window inverts the box while the cursor is shown; the frame without it stays the picture.
    std::vector<uint32_t> shown, plain;
    int w = 0, hh = 0;
    renderframe(during, true, shown, w, hh);
    renderframe(during, false, plain, w, hh);
    const auto at = [&](const std::vector<uint32_t>& px, int x, int y) { return px[static_cast<size_t>(y) * w + x]; };
    EXPECT_EQ(at(shown, 205, 155), at(plain, 205, 155) ^ 0xFFFFFFu);
    EXPECT_EQ(at(shown, 200, 150), at(plain, 200, 150));
    EXPECT_EQ(renderindexed(during).at(205, 155), 2);
}

TEST(Textcursor, InvertsTheLowerHalfOfItsCellOnEveryGlyph) {
    // A wall of shading in the same grey as the text, a blank, a full block,
    // bright text: in each, every pixel of the lower half changes, none above.
    for (uint8_t glyph : {uint8_t(178), uint8_t(176), uint8_t(' '), uint8_t(219), uint8_t('A')}) {
        for (uint8_t attr : {uint8_t(7), uint8_t(15)}) {
            frame f;
            f.text[(12 - 1) * textcols + (37 - 1)] = textcell{glyph, attr};
            f.cursorx = 37, f.cursory = 12;
            std::vector<uint32_t> on, off;
            int w = 0, h = 0;
            renderframe(f, true, on, w, h);
            renderframe(f, false, off, w, h);
            int changed = 0, above = 0;
            for (int y = 0; y < h; ++y)
                for (int x = 0; x < w; ++x) {
                    const size_t i = static_cast<size_t>(y) * w + x;
                    if (on[i] == off[i]) continue;
                    const bool incell = x / cellwidth == 36 && y / cellheight == 11;
                    if (incell && y % cellheight >= cursortop) ++changed;
                    else ++above;
                }
            EXPECT_EQ(changed, cellwidth * (cellheight - cursortop)) << int(glyph) << " " << int(attr);
            EXPECT_EQ(above, 0) << int(glyph);
        }
    }
}

// The page's record keeps lines that go on from one another in one style and
// clip as one polyline, and starts another where anything of that changed
// between them, whichever way it changed.
TEST(Pagedrawing, LinesGoOnAsOnePolylineOnlyInOneStyleAndClip) {
    const uint64_t a = packpoint(0, 0), b = packpoint(10, 10), e = packpoint(20, 5);
    const std::vector<uint64_t> one = {a, b, e}, two = {a, b, b, e};
    struct polylines {
        const char* name;
        std::function<void()> between;  // between Line(0, 0, 10, 10) and Line(10, 10, 20, 5)
        std::vector<int> counts;       // the points of page 0's items, 0 for an item not a line
        std::vector<uint64_t> points;  // the lines' points in order
    };
    const std::vector<polylines> cases = {
        {"nothing", [] {}, {3}, one},
        {"another colour", [] { SetColor(4); }, {2, 2}, two},
        {"another colour and back", [] { SetColor(4), SetColor(15); }, {3}, one},
        {"the same colour", [] { SetColor(15); }, {3}, one},
        {"a colour's high bits only", [] { SetColor(31); }, {3}, one},
        {"dashed", [] { SetLineStyle(DashedLn, 0, NormWidth); }, {2, 2}, two},
        {"another pattern", [] { SetLineStyle(UserBitLn, 0x5555, NormWidth); }, {2, 2}, two},
        {"thick", [] { SetLineStyle(SolidLn, 0, ThickWidth); }, {2, 2}, two},
        {"the same style", [] { SetLineStyle(SolidLn, 0, NormWidth); }, {3}, one},
        {"clipped to a part", [] { SetViewPort(0, 0, 300, 300, true); }, {2, 2}, two},
        {"unclipped: cut by the screen as before", [] { SetViewPort(0, 0, 639, 349, false); }, {3}, one},
        {"a pixel", [] { PutPixel(100, 100, 3); }, {2, 0, 2}, two},
        {"a text", [] { OutTextXY(100, 100, "a"); }, {2, 0, 2}, two},
        {"a circle", [] { Circle(100, 100, 5); }, {2, 0, 2}, two},
        {"a line elsewhere", [] { Line(50, 50, 60, 60); }, {2, 2, 2}, {a, b, packpoint(50, 50), packpoint(60, 60), b, e}},
        {"on the other page", [] { SetActivePage(1), Line(30, 30, 40, 40), SetActivePage(0); }, {3}, one},
        {"a colour on the other page and back",
         [] { SetActivePage(1), SetColor(4), Line(30, 30, 40, 40), SetColor(15), SetActivePage(0); }, {3}, one},
        {"a colour on the other page",
         [] { SetActivePage(1), SetColor(4), Line(30, 30, 40, 40), SetActivePage(0); }, {2, 2}, two},
        {"cleared", [] { ClearDevice(); }, {2}, {b, e}},
    };
    for (const polylines& c : cases) {
        std::vector<int> counts;
        std::vector<uint64_t> points;
        headlesshost h;
        runprogram(h, [&] {
            int driver = VGA, mode = VGAMed;
            InitGraph(driver, mode, "");
            // The room of an earlier picture, as a program's next picture finds it.
            for (int i = 0; i < 64; ++i) LineTo(i, i & 1);
            ClearDevice();
            Line(0, 0, 10, 10);
            c.between();
            Line(10, 10, 20, 5);
            const drawing& d = plat.g.drawings[0];
            for (size_t i = 0; i < d.items.size(); ++i) {
                const bool line = d.items[i].kind == drawkind::line;
                counts.push_back(line ? d.count(i) : 0);
                for (int k = 0; line && k < d.count(i); ++k) points.push_back(d.points[d.items[i].e + k]);
            }
            return 0;
        });
        EXPECT_EQ(counts, c.counts) << c.name;
        EXPECT_EQ(points, c.points) << c.name;
    }
}

// The room of a record's points grows up to the bound and the one point over
// it that tells the record to give up, no further: doubling past it would
// take twice the memory a page may hold just before the record is dropped.
TEST(Pagedrawing, ThePointsRoomStopsAtTheBound) {
    const size_t most = drawinglimit / sizeof(uint64_t);
    pointlist points;
    for (size_t i = 0; i <= most; ++i) points.push_back(i);
    EXPECT_EQ(points.size(), most + 1);
    EXPECT_EQ(points.capacity(), most + 1);
    EXPECT_EQ(points[most], most);
    EXPECT_EQ(points[most / 2], most / 2);
}

// A polyline that grows past the record's bound gives the record up (the page
// exports as its pixels); once cleared, the page is recorded afresh.
TEST(Pagedrawing, APolylinePastTheBoundGivesUpTheRecord) {
    headlesshost h;
    bool full = false, heldwithin = false, again = false;
    runprogram(h, [&] {
        int driver = VGA, mode = VGAHi;
        InitGraph(driver, mode, "");
        const drawing& d = plat.g.drawings[0];
        MoveTo(0, 0);
        for (int i = 1; !d.full && i < 20000000; ++i) LineTo(i & 1, 0);
        full = d.full;
        heldwithin = d.held() <= drawinglimit;
        LineTo(5, 5);
        full = full && d.items.empty();
        ClearDevice();
        MoveTo(0, 0);
        LineTo(5, 5);
        LineTo(6, 7);
        again = !d.full && d.items.size() == 1 && d.count(0) == 3 && d.points[2] == packpoint(6, 7);
        return 0;
    });
    EXPECT_TRUE(full);
    EXPECT_TRUE(heldwithin);
    EXPECT_TRUE(again);
}
