// The plot cycle run in-process with key scripts: the stock menu, the picture
// for a key, the print step in its three forms, the hooks, and the sine.
#include "plotcycle.h"

#include <gtest/gtest.h>

#include "headless/headless.h"
#include "platform/screen/crt.h"
#include "platform/screen/graph.h"
#include "testing.h"
#include "turtle.h"

using namespace mw;

namespace {

const std::string sineline = "Sinus                                   <s>";

struct cyclerun {
    headlesshost host;
    std::vector<int> drawn, after;
    int code = 0;
};

// Runs the whole cycle from program start with the keys; the program's own
// steps record which keys they were given.
void runcycle(cyclerun& r, const std::string& keys, plotprogram p = {}, bool printalways = false) {
    r.host = headlesshost(keys);
    p.stock = {sineline};
    p.draw = [&](int key) { r.drawn.push_back(key); };
    p.afterpicture = [&](int key) { r.after.push_back(key); };
    r.code = runprogram(r.host, [&] {
        plotstart(p.coords);
        if (printalways) plot().printchoice = printing::always;
        plotcycle(p);
        return 0;
    });
}

constexpr long hardcopybytes = static_cast<long>(mw::testing::hardcopybytes(640, 480));

// Whether the print offer stands at the lower left of a picture.
bool offershown(const picture& pic) {
    for (int y = 469; y < 477; ++y)
        for (int x = 10; x < 170; ++x)
            if (pic.at(x, y) != 0) return true;
    return false;
}

}  // namespace

TEST(Stockmenu, WritesTheEntriesBetweenDashesAndReadsOneKey) {
    headlesshost h("q{up}");
    int first = -1, second = -1;
    EXPECT_EQ(runprogram(h, [&] {
        first = stockmenu({sineline, "DGL Beispiele                            <d> oder <╝>"_cp});
        second = stockmenu({});
        return 0;
    }), 0);
    EXPECT_EQ(first, 'q');
    EXPECT_EQ(second, 0);  // an extended key is one key, its scan code no choice
    const std::string dashes(43, '-');
    EXPECT_EQ(h.transcript.substr(0, h.transcript.find("Vorrat", 5)),
              "Vorrat an Funktionen:\n" + dashes + "\n" + sineline +
                  "\nDGL Beispiele                            <d> oder <╝>\n\n" + dashes +
                  "\nProgramm  beenden                       <e>\n");
}

TEST(Plotcycle, KeyWithoutEntryShowsTheAxesAndWaitsForEnter) {
    cyclerun r;
    runcycle(r, "\nx\nn\ne");
    EXPECT_EQ(r.code, 0);
    EXPECT_EQ(r.drawn, std::vector<int>{'x'});
    EXPECT_EQ(r.after, std::vector<int>{'x'});
    // The first picture is the brief start that learns the screen's size; "e" opens none.
    ASSERT_EQ(r.host.pictures.size(), 2u);
    const picture& pic = r.host.pictures[1];
    EXPECT_EQ(pic.at(0, 240), 2);
    EXPECT_TRUE(offershown(pic));
    EXPECT_TRUE(r.host.printer.empty());
    // The stock menu stands below the set-up dialog's cleared screen.
    EXPECT_NE(r.host.transcript.find("\fVorrat an Funktionen:"), std::string::npos);
}

TEST(Plotcycle, PrintsOnDWithTheOfferInThePicture) {
    cyclerun r;
    runcycle(r, "\ns\nd\ne");
    EXPECT_EQ(static_cast<long>(r.host.printer.size()), hardcopybytes);
    ASSERT_EQ(r.host.pictures.size(), 2u);
    EXPECT_TRUE(offershown(r.host.pictures[1]));
}

TEST(Plotcycle, PrintsEveryPictureAtOnceWhenAskedTo) {
    cyclerun r;
    runcycle(r, "\ns\n\ns\n\ne", {}, true);
    EXPECT_EQ(static_cast<long>(r.host.printer.size()), 2 * hardcopybytes);
    ASSERT_EQ(r.host.pictures.size(), 3u);
    EXPECT_FALSE(offershown(r.host.pictures[1]));
    EXPECT_FALSE(offershown(r.host.pictures[2]));
}

TEST(Plotcycle, WithoutTheOfferNothingPrintsUnlessAlways) {
    plotprogram p;
    p.printprompt = false;
    cyclerun r;
    runcycle(r, "\ns\n\ne", p);
    EXPECT_TRUE(r.host.printer.empty());
    EXPECT_FALSE(offershown(r.host.pictures[1]));
    cyclerun always;
    runcycle(always, "\ns\n\ne", p, true);
    EXPECT_EQ(static_cast<long>(always.host.printer.size()), hardcopybytes);
}

TEST(Plotcycle, HooksClearAndTurnTheChoice) {
    plotprogram p;
    p.clearbeforestock = true;
    int asked = 0;
    p.beforepicture = [&](int key) {
        ++asked;
        return key == 's' ? key : 'd';
    };
    cyclerun r;
    runcycle(r, "6\nq\nn\ns\nn\ne", p);
    EXPECT_EQ(r.drawn, (std::vector<int>{'d', 's'}));
    EXPECT_EQ(asked, 2);
    // After entry 6 the set-up text stands; the stock menu comes on a cleared screen.
    EXPECT_NE(r.host.transcript.find("<╝>\n\fVorrat an Funktionen:"), std::string::npos);
}

TEST(Plotcycle, EndsOnEWithoutOpeningGraphics) {
    cyclerun r;
    runcycle(r, "\ne");
    EXPECT_EQ(r.code, 0);
    EXPECT_EQ(r.host.pictures.size(), 1u);
    EXPECT_TRUE(r.drawn.empty());
    EXPECT_TRUE(r.after.empty());
}

TEST(Drawsine, FixedSpanRunsFromMinusFifteenToFifteen) {
    headlesshost h;
    EXPECT_EQ(runprogram(h, [] {
        plotstart({});
        graphstart();
        drawsine(sinespan::fixed);
        auto column = [](int x) {
            for (int y = 0; y <= 479; ++y)
                if (GetPixel(x, y)) return true;
            return false;
        };
        EXPECT_FALSE(column(19));
        EXPECT_TRUE(column(20));
        EXPECT_TRUE(column(620));
        EXPECT_FALSE(column(621));
        EXPECT_EQ(GetPixel(351, 40), 15);  // 10 sin(pi/2) at x = 1.55
        return 0;
    }), 0);
}

TEST(Drawsine, WindowSpanCoversTheVisibleWindow) {
    headlesshost h;
    EXPECT_EQ(runprogram(h, [] {
        plotstart({.unit = 100});
        graphstart();
        drawsine(sinespan::window);
        int first = -1, last = -1;
        for (int x = 0; x <= 639; ++x)
            for (int y = 0; y <= 479; ++y)
                if (GetPixel(x, y)) {
                    if (first < 0) first = x;
                    last = x;
                }
        EXPECT_EQ(first, 0);
        EXPECT_EQ(last, 639);
        EXPECT_EQ(GetPixel(320, 240), 15);
        return 0;
    }), 0);
}
