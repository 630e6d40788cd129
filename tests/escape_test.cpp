// Escape stops every long drawing, listing, printout and computation of the
// suite: each case starts one with a parameter that would keep it going for
// hours, then types Escape (some with other keys in front of it). The run must
// end as the keys after the Escape ask, with exit code 0, what was drawn in
// its dump, and the keys in front of the Escape answering the questions after
// the drawing in their order.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/media/png.h"
#include "scriptedrun.h"
#include "testing.h"

namespace {

struct box {
    int x1 = 0, y1 = 0, x2 = -1, y2 = -1;  // none when empty
};

struct escapecase {
    const char* name;
    const char* program;
    std::string keys;
    bool picture;            // the drawing's picture is the last one in the dump and has ink
    const char* transcript;  // what the questions after the drawing must have shown or echoed
    box undrawn{};           // where a whole drawing would have drawn and the stopped one has not
    int absent = -1;         // a colour only the end of a whole drawing would have drawn
};

// A little of the work is done before the Escape comes: it waits behind looks that find no key.
const std::string escape = "{idle 20}{esc}";

// lsystem's Sierpinski pattern with the reduction 1/1 (its steps never
// shrink) at stage 30: 3^30 steps.
const std::string lsystemstage30 = " \n#" + std::string(10, '\n') + "\n\n\n1\n1\n" + "ä30\n";

const escapecase cases[] = {
    {"lsystem_drawing", "lsystem", lsystemstage30 + "z" + escape + "\ne", true, "<e> Ende"},
    {"lsystem_drawing_keys_in_front", "lsystem", lsystemstage30 + "zxy{up}" + escape + "\ne", true, "<e> Ende"},
    {"lsystem_word", "lsystem", lsystemstage30 + "w" + escape + "\ne", false, "Stufe 30\n"},
    {"lsystem_printout", "lsystem", lsystemstage30 + "d\n\n17\n" + escape + "e", false, "<e> Ende"},
    {"recfrac", "recfrac", "a132767\n" + escape + "xze", true, "<e>    Ende"},
    {"recfrac_keys_in_front", "recfrac", "a132767\n{up}{up}{up}" + escape + "ze", true, "<e>    Ende"},
    // The "Januar" recursion near its boundary: many seconds on every core.
    {"mandel_picture", "mandel", "x5ab\n\n0.05\n\n32767\n\n\n " + escape + "we", true, "<e>", {0, 300, 639, 460}},
    // The tracking of a sequence, one step a key: three Enters typed in front of the Escape go to the menu.
    {"mandel_orbit_keys_in_front", "mandel", "xv\n\na\n\n\n \n\n\n{esc}e", true, "<e> Ende"},
    {"logistic_keys_in_front", "logistic", "3.7\nn{esc}e", true, "r"},
    // The trammel ellipse ends with the finished curve in the auxiliary colour, 14.
    {"conics_construction", "conics", "\n\nt" + escape + "\n \ne", true, "<e>", {}, 14},
    // Five of the circles round (-4, 0): the largest reaches up to row 20 above it.
    {"conics_family", "conics", "\n\nk{idle 5}{esc}\n \ne", true, "<e>", {235, 15, 245, 25}},
    {"bifurcation_logistic", "bifurcation", "fnn2.9\n4\n2147483647\n" + escape + "\nn", true, "nochmal",
     {160, 60, 639, 470}},
    {"bifurcation_waterdrop_keys_in_front", "bifurcation", "fjwn2.9\n4\n0\n1\n2147483647\nab\n" + escape + "n",
     true, "ab\nnochmal", {160, 60, 639, 479}},
};

void PrintTo(const escapecase& c, std::ostream* os) { *os << c.name; }

std::string bin(const char* program) { return std::string(PROGRAMS_DIR) + "/" + program; }

class Escape : public ::testing::TestWithParam<escapecase> {};

}  // namespace

TEST_P(Escape, StopsTheWorkAndTheProgramGoesOn) {
    const escapecase& c = GetParam();
    if (!std::filesystem::exists(bin(c.program))) GTEST_SKIP() << c.program << " is not built";
    mw::testing::tempdir drives;
    const mw::scriptedrun r = mw::runbinary(bin(c.program), c.keys,
                                            {"MW_DRIVE_A=" + drives.path, "MW_DRIVE_B=" + drives.path,
                                             "MW_DRIVE_C=" + drives.path, "MW_THREADS=2"});
    EXPECT_EQ(r.exitcode, 0) << r.screen;
    EXPECT_NE(r.transcript.find(c.transcript), std::string::npos) << r.screen;
    // Nothing ran on after the Escape: the transcript holds the dialogs and a few looks' worth of a listing.
    EXPECT_LT(r.transcript.size(), 1000000u);
    if (c.picture) {
        ASSERT_GE(r.picturecount, 1);
        char name[32];
        std::snprintf(name, sizeof name, "/picture-%03d.png", r.picturecount);
        mw::pngimage img;
        ASSERT_TRUE(mw::readpng(r.dir + name, img));
        long ink = 0, undrawn = 0;
        for (int y = 0; y < img.height; ++y)
            for (int x = 0; x < img.width; ++x) {
                const bool inked = img.pixels[static_cast<size_t>(y) * img.width + x] != 0;
                ink += inked;
                undrawn += inked && x >= c.undrawn.x1 && x <= c.undrawn.x2 && y >= c.undrawn.y1 && y <= c.undrawn.y2;
            }
        EXPECT_GT(ink, 0);
        EXPECT_EQ(undrawn, 0);
        EXPECT_EQ(std::count(img.pixels.begin(), img.pixels.end(), c.absent), 0);
    }
}

INSTANTIATE_TEST_SUITE_P(Suite, Escape, ::testing::ValuesIn(cases),
                         [](const ::testing::TestParamInfo<escapecase>& i) { return std::string(i.param.name); });
