// Escape stops every long drawing, listing, printout and computation of the
// suite: each case starts one with a parameter that would keep it going for
// hours, then types Escape (some with other keys in front of it). The run must
// end as the keys after the Escape ask, with exit code 0, what was drawn in
// its dump, and the keys in front of the Escape answering the questions after
// the drawing in their order.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "png.h"
#include "scriptedrun.h"
#include "testing.h"

namespace {

struct escapecase {
    const char* name;
    const char* program;
    std::string keys;
    bool picture;            // the drawing's picture is the last one in the dump and has ink
    const char* transcript;  // what the questions after the drawing must have shown or echoed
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
    {"lsystem_printout", "lsystem", lsystemstage30 + "d\n\n18\n" + escape + "e", false, "<e> Ende"},
    {"recfrac", "recfrac", "a132767\n" + escape + "xze", true, "<e>    Ende"},
    {"recfrac_keys_in_front", "recfrac", "a132767\n{up}{up}{up}" + escape + "ze", true, "<e>    Ende"},
    {"mandel_picture", "mandel", "xab-0.743\n0.11\n0.003\n\n32767\n\n\n " + escape + "we", true, "<e>"},
    {"bifurcation_logistic", "bifurcation", "fnn2.9\n4\n2147483647\n" + escape + "\nn", true, "nochmal"},
    {"bifurcation_waterdrop_keys_in_front", "bifurcation", "fjwn2.9\n4\n0\n1\n2147483647\nab\n" + escape + "n",
     true, "nochmal"},
};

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
    // Nothing runs on to fill the transcript: it holds the dialogs and no more than a few screens of work.
    EXPECT_LT(r.transcript.size(), 100000u);
    if (c.picture) {
        ASSERT_GE(r.picturecount, 1);
        char name[32];
        std::snprintf(name, sizeof name, "/picture-%03d.png", r.picturecount);
        mw::pngimage img;
        ASSERT_TRUE(mw::readpng(r.dir + name, img));
        long ink = 0;
        for (uint8_t p : img.pixels) ink += p != 0;
        EXPECT_GT(ink, 0);
    }
}

INSTANTIATE_TEST_SUITE_P(Suite, Escape, ::testing::ValuesIn(cases),
                         [](const ::testing::TestParamInfo<escapecase>& i) { return std::string(i.param.name); });
