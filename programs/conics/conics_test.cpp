// The whole program as a pupil keys it: the title and its answer, the stock
// menu, keys as typed, what "y" and "z" leave in the parameter dialog, and a
// scripted run of the executable that prints.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "conicstest.h"
#include "pointerwatch.h"
#include "platform/media/png.h"
#include "scriptedrun.h"
#include "testing.h"

using namespace mw;
using namespace conics;
using mw::testing::count;

namespace {

struct programrun {
    headlesshost host;
    int code = -1;
};

// The program from its start; each picture key is followed by Enter and a key
// for the print offer ("n": no print), each set-up dialog by its keys.
void runconics(programrun& r, const std::string& keys) {
    r.host = headlesshost(keys);
    r.code = runprogram(r.host, info, conics::run);
}

std::string pic(char key) { return std::string("\n") + key + "\nn"; }

const char* const stocktext =
    "Vorrat an Funktionen:\n"
    "-------------------------------------------\n"
    "Sinus                                   <s>\n"
    "Muster aus Ringen                       <r>\n"
    "konzentrische Kreise                    <k>\n"
    "Hyperbeln, alle                         <y>\n"
    "konzentrische Kreise mit Hyperbeln      <z>\n"
    "Hyperbel Fadenkonstruktion              <w>\n"
    "Hyperbel                                <h>\n"
    "Ellipse                                 <l>\n"
    "Ellipse Stangenkonstruktion a=8,b=4     <t>\n"
    "Ellipse Gärtnerkonstruktion(unecht)     <g>\n"
    "Ellipse Fadenkonstruktion  (echt)       <f>\n"
    "Parabel Leitgeradenkonstruktion         <p>\n"
    "Parabel Hüllkonstruktion                <q>\n"
    "Parabel mit Reflexion (aufrecht)        <a>\n"
    "\n"
    "-------------------------------------------\n"
    "Programm  beenden                       <e>\n";

}  // namespace

TEST(Conics, TitleAnswerDecidesTheMonitor) {
    struct row {
        const char* key;
        int colourflag, banners;
    };
    const row rows[] = {{"s", 0, 1}, {"\n", 1, 1}, {"x", 1, 1}, {"S", 1, 1}, {"{up}", 1, 2}, {"{#0}s", 1, 2}};
    for (const row& r : rows) {
        programrun p;
        runconics(p, std::string(r.key) + "\ne");
        EXPECT_EQ(p.code, 0) << r.key;
        EXPECT_EQ(plot().colourflag, r.colourflag) << r.key;
        EXPECT_EQ(count(p.host.transcript, "K e g e l s c h n i t t e"), r.banners) << r.key;
    }
    programrun p;
    runconics(p, "\n\ne");
    const std::string& t = p.host.transcript;
    // Every banner line is 56 characters, indented by 8 blanks.
    const std::string last = "drücken  *\n";
    size_t start = t.find("        *****"), end = t.find(last);
    ASSERT_NE(end, std::string::npos);
    std::string banner = t.substr(start, end + last.size() - start);
    int lines = 0;
    for (size_t at = 0, nl; (nl = banner.find('\n', at)) != std::string::npos; at = nl + 1, ++lines)
        EXPECT_EQ(utf8tocp437(banner.substr(at, nl - at)).size(), 56u) << banner.substr(at, nl - at);
    EXPECT_EQ(lines, 22);
}

TEST(Conics, StockMenuFollowsTheSetupAndEndsOnE) {
    programrun p;
    runconics(p, "\n\ne");
    EXPECT_EQ(p.code, 0);
    EXPECT_NE(p.host.transcript.find(std::string("\f") + stocktext), std::string::npos) << p.host.transcript;
    // The start learns the screen once; "e" opens no graphics screen.
    EXPECT_EQ(p.host.pictures.size(), 1u);
}

TEST(Conics, KeysAreTakenAsTyped) {
    programrun p;
    runconics(p, std::string("\n") + pic('x') + pic('L') + pic('l') + "\ne");
    EXPECT_EQ(p.code, 0);
    ASSERT_EQ(p.host.pictures.size(), 4u);
    EXPECT_EQ(p.host.pictures[1].pixels, p.host.pictures[2].pixels);
    EXPECT_NE(p.host.pictures[2].pixels, p.host.pictures[3].pixels);
}

TEST(Conics, AllHyperbolasChangeAAndBForTheDialogWithCirclesTheyStay) {
    // After the picture, entry 9 of the set-up dialog: five Enters keep every value.
    const std::string dialog = "9\n\n\n\n\n";
    programrun y;
    runconics(y, std::string("\n") + pic('y') + dialog + "\ne");
    EXPECT_EQ(y.code, 0);
    EXPECT_NE(y.host.transcript.find("große  Halbachse a : Es gilt 4.00 "), std::string::npos);
    EXPECT_NE(y.host.transcript.find("kleine Halbachse b : Es gilt 1.94 "), std::string::npos);
    programrun z;
    runconics(z, std::string("\n") + pic('z') + dialog + "\ne");
    EXPECT_NE(z.host.transcript.find("große  Halbachse a : Es gilt 15.00 "), std::string::npos);
    EXPECT_NE(z.host.transcript.find("kleine Halbachse b : Es gilt 8.00 "), std::string::npos);
}

TEST(Conics, ScriptedRunDrawsTheSineAndPrintsOnD) {
    scriptedrun r = runbinary(PROGRAM_BIN, "\n\ns\nd\ne");
    EXPECT_EQ(r.exitcode, 0);
    EXPECT_EQ(r.printer.size(), mw::testing::hardcopybytes(640, 480));
    EXPECT_EQ(r.picturecount, 2);
    EXPECT_EQ(r.sound, "");
    // Text that is no number in the set-up dialog: the tone, and the question again.
    scriptedrun bad = runbinary(PROGRAM_BIN, "\n4abc\n30\n\n\ne");
    EXPECT_EQ(bad.exitcode, 0);
    EXPECT_EQ(bad.sound, "220 200\n");
}

TEST(Conics, AScriptedFilmOfTheStringConstructionEndsOnTheRunsLastPicture) {
    // The string construction at the default pace of 100 ms: 72 positions of
    // the string, each shown for two pauses (the turn between them draws
    // nothing), then the finished ellipse and the prompt below it, a still of
    // a second each while the program waits for Enter.
    scriptedrun r = runbinary(PROGRAM_BIN, "\n\nf\n\n\ne", {"MW_FILM=film.gif"});
    EXPECT_EQ(r.exitcode, 0);
    ASSERT_EQ(r.picturecount, 2);
    mw::testing::film film = mw::testing::readfilm(r.dir + "/film.gif");
    ASSERT_TRUE(film.read) << film.error;
    EXPECT_EQ(film.frames.size(), 72u + 2);
    EXPECT_EQ(film.totalcentiseconds(), (72 * 2 * 100 + 2 * 1000) / 10);
    for (size_t i = 0; i < 72; ++i) EXPECT_EQ(film.frames[i].centiseconds, 20) << i;
    pngimage last;
    ASSERT_TRUE(readpng(r.dir + "/picture-002.png", last));
    ASSERT_EQ(film.width, last.width);
    ASSERT_EQ(film.height, last.height);
    EXPECT_TRUE(mw::testing::coloursof(film.frames.back().screen, film.palette) == mw::testing::coloursof(last, last.palette));
    // Only what changed is written: no position of the string after the first is the whole screen.
    for (size_t i = 1; i < 72; ++i)
        EXPECT_LT(film.frames[i].width * film.frames[i].height, 640 * 480 / 2) << i;
}

// A screenshot's file says what its picture was drawn from: the rod and the
// hyperbola's string their own semi-axes, not the dialog's (a = 15, b = 8,
// p = 3, centre (0 / 0) by default), "h" a third of the dialog's.
TEST(Conics, AScreenshotSaysTheValuesItsPictureIsDrawnFrom) {
    const struct {
        char key;
        const char* said;
    } cases[] = {
        {'t', "Ellipse Stangenkonstruktion a=8,b=4\nHalbachse a = 8, Halbachse b = 4\n"},
        {'w', "Hyperbel Fadenkonstruktion\nHalbachse a = 5, Halbachse b = 3\n"},
        {'h', "Hyperbel\nHalbachse a = 5, Halbachse b = 2.66667\nMittelpunkt (0 / 0)\n"},
        {'l', "Ellipse\nHalbachse a = 15, Halbachse b = 8\nMittelpunkt (0 / 0)\n"},
        {'g', "Ellipse Gärtnerkonstruktion(unecht)\nHalbachse a = 15, Halbachse b = 8\n"},
        {'q', "Parabel Hüllkonstruktion\nParameter p = 3\n"},
        {'a', "Parabel mit Reflexion (aufrecht)\nParameter p = 3\nScheitelpunkt (0 / 0)\n"},
        {'y', "Hyperbeln, alle\nBrennpunkte (-4 / 0) und (4 / 0)\n"},
        {'s', "Sinus\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(1, c.key));
        scriptedrun r = runbinary(PROGRAM_BIN, std::string("\n\n") + c.key + "{shot}", {"MW_BILDFORMAT=png"});
        pngimage shot;
        ASSERT_TRUE(readpng(r.dir + "/bild-001.png", shot));
        std::string described;
        for (const auto& [key, value] : shot.texts)
            if (key == "Description") described = value;
        EXPECT_EQ(described, c.said);
    }
}

TEST(Conics, ThePointerShowsTheUnitsOfItsPixelOverThePictureOnly) {
    struct row {
        std::string setup;  // the set-up dialog's keys before its Enter
        int x, y;
        std::string shown;
    };
    const row rows[] = {
        {"", 330, 200, "x = 0.50000  y = 2.00000"},
        {"", 0, 479, "x = -16.00000  y = -11.95000"},
        // The window -10 ... 10 by -5 ... 5: 32 and 48 pixels to the unit, the origin at (320, 239).
        {"2-10\n10\n-5\n5\n", 352, 191, "x = 1.00000  y = 1.00000"},
        // With the y axis turned down.
        {"5u", 330, 200, "x = 0.50000  y = -2.00000"},
    };
    for (const row& r : rows) {
        headlesshost inner("\n" + r.setup + pic('s') + "\ne");
        mw::testing::pointerwatch h(inner, r.x, r.y);
        ASSERT_EQ(runprogram(h, info, conics::run), 0) << r.setup;
        // Shown while the picture waits for Enter and for the print offer, and nowhere else.
        std::vector<std::string> shown;
        for (const std::string& t : h.texts)
            if (!t.empty()) shown.push_back(t);
        EXPECT_EQ(shown, std::vector<std::string>(2, r.shown)) << r.setup;
    }
}
