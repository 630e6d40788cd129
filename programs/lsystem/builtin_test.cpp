// The nine fractals that come with the program: each loads from the default
// data directory on a fresh disk and draws inside the screen at its stage.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <unistd.h>

#include "headless/headless.h"
#include "lsystem.h"
#include "platform/platform.h"
#include "turtle.h"

using namespace lsystem;

namespace {

struct bounds {
    int minx = 1 << 30, miny = 1 << 30, maxx = -(1 << 30), maxy = -(1 << 30);
    long steps = 0;
    void add(int x, int y) {
        minx = std::min(minx, x), maxx = std::max(maxx, x);
        miny = std::min(miny, y), maxy = std::max(maxy, y);
    }
};

// Draws the current fractal as the menu's key z does, noting every point the
// turtle reaches; returns the picture's pixels drawn in a colour other than 0.
long drawtracked(lsystemstate& st, bounds& b) {
    long lit = 0;
    mw::headlesshost h;
    EXPECT_EQ(mw::runprogram(h, [&] {
        if (!computesteps(st)) return 1;
        mw::graphstart();
        mw::SetColor(st.pena);
        mw::MoveTo(st.lin.startx, st.lin.starty);
        mw::setheading(st.lin.startdir);
        b.add(mw::GetX(), mw::GetY());
        // Blocks are opened here, so that the points inside them count too.
        std::function<void(std::string_view)> walk = [&](std::string_view piece) {
            for (char c : piece) {
                if (c >= 'A' && c <= 'D') {
                    walk(st.lin.block[c - 'A']);
                    continue;
                }
                drawsymbol(st, c);
                if (c == 'F' || c == 'V' || c == 'f' || c == 'v') ++b.steps;
                b.add(mw::GetX(), mw::GetY());
            }
        };
        expandwith(st.lin, st.stage, st.lin.axiom, walk);
        mw::CloseGraph();
        return 0;
    }), 0);
    if (h.pictures.empty()) return 0;
    for (uint8_t p : h.pictures[0].pixels) lit += p != 0;
    return lit;
}

struct freshdrive {
    std::string dir;
    freshdrive() {
        dir = (std::filesystem::temp_directory_path() / ("lsystem-fresh-" + std::to_string(getpid()))).string();
        std::filesystem::remove_all(dir);
        setenv("MW_DRIVE_C", dir.c_str(), 1);
    }
    ~freshdrive() {
        std::filesystem::remove_all(dir);
        unsetenv("MW_DRIVE_C");
    }
};

}  // namespace

TEST(builtin, EachLoadsOnAFreshDiskAndDrawsInsideTheScreen) {
    freshdrive fresh;
    const char* names[] = {"Koch", "zweig", "muster", "Kraut-f", "Dolde2f", "wedel", "buschen", "Drachen", "tribaumf"};
    for (const char* name : names) {
        lsystemstate st = freshstate();
        ASSERT_EQ(readlinfile("c:\\fraktale\\LinDaten\\" + std::string(name) + ".LIN", st.lin), loadresult::loaded) << name;
        EXPECT_TRUE(namesmatch(st.lin.filename, name)) << name;
        EXPECT_FALSE(st.lin.title.empty()) << name;
        st.stage = st.lin.savedstage;
        bounds b;
        long lit = drawtracked(st, b);
        EXPECT_GE(b.minx, 0) << name;
        EXPECT_GE(b.miny, 0) << name;
        EXPECT_LE(b.maxx, 639) << name;
        EXPECT_LE(b.maxy, 479) << name;
        // Well placed: the figure fills a good part of the screen and is not a speck.
        EXPECT_GE(b.maxx - b.minx, 150) << name;
        EXPECT_GE(b.maxy - b.miny, 120) << name;
        EXPECT_GE(lit, 1000) << name;
        EXPECT_TRUE(st.nodes.empty()) << name << ": every node it opens is closed";
        std::printf("%-9s stage %2d: x %3d..%3d  y %3d..%3d  %6ld steps %6ld pixels\n", name, st.stage, b.minx, b.maxx,
                    b.miny, b.maxy, b.steps, lit);
    }
}
