/*
 * Checks word expansion, step lengths, turtle drawing, listing and printing of L-systems on a
 * headless host instead of a real screen. The expander is compared with plain whole-word
 * rewriting; the other tests build a state, run a piece of the program through the run helper with
 * scripted keys, and then probe pixels, transcript, tones or printer output on the host it
 * returns. The state lives outside the helper, so step lengths and open nodes can be read
 * afterwards or carried into a second run, while each run starts with a fresh host.
 */
#include <gtest/gtest.h>

#include <random>

#include "headless/headless.h"
#include "lsystem.h"
#include "platform/platform.h"
#include "turtle.h"

using namespace lsystem;

namespace {

// The rules as plain rewriting: every symbol replaced at once, n times.
std::string rewrite(const linrecord& lin, int n, std::string w) {
    // With n = 0 the loop is skipped and the word comes back unchanged, which is also what
    // expandwith does for stage 0.
    for (int k = 0; k < n; ++k) {
        std::string next;
        for (char c : w) {
            int r = ruleof(c);
            // A character without a rule, such as a bracket or a digit, stands for itself. A
            // symbol whose rule is empty vanishes.
            next += r < 0 ? std::string(1, c) : lin.rule[r];
        }
        w = next;
    }
    return w;
}

// The lambda returns nothing, so expandwith treats each call as "go on" and the whole word is
// collected.
std::string expanded(const linrecord& lin, int n, std::string_view w) {
    std::string out;
    expandwith(lin, n, w, [&](std::string_view piece) { out += piece; });
    return out;
}

// A default record has empty rules, which would erase every alphabet symbol at the first stage.
// Here each symbol becomes itself, so a test need only set the rules it is about. Sizes, angles
// and factor stay 0.
linrecord identityrules() {
    linrecord lin;
    for (int i = 0; i < rulecount; ++i) lin.rule[i] = std::string(1, rulesymbols[i]);
    return lin;
}

// Each F becomes four F at a third of the length, so stage n has 4^n steps.
linrecord koch() {
    linrecord lin = identityrules();
    lin.axiom = "F";
    lin.rule[ruleF] = "F+F--F+F";
    lin.anglea = 60;
    // Rounded to the 6-byte real, so the factor is the value a record read back from a file would
    // hold.
    lin.factor = roundreal(1.0 / 3);
    lin.startsize1 = lin.startsize2 = 270;
    return lin;
}

// Runs part of the program on a fresh headless platform with the given keys.
template <class F>
mw::headlesshost run(const std::string& keys, F&& body) {
    // The host is returned by value so that its pictures, tones and transcript outlive the run.
    mw::headlesshost h(keys);
    EXPECT_EQ(mw::runprogram(h, [&] {
        // The same rounding mode the program declares in its info; pixel positions are then
        // computed as in the real program.
        mw::turtle.rounding = mw::halfrounding::toeven;
        body();
        return 0;
    }), 0);
    return h;
}

}  // namespace

// The alphabet mixes rule symbols with characters that have none, such as brackets, digits, a
// blank and x. The fixed seed repeats the same 200 trials, and a failure prints its trial and
// stage. Words stay short: at most 5 * 4^4 = 1280 symbols.
TEST(expansion, GivesTheSameWordAsRewritingItWhole) {
    std::mt19937 random(7);
    const std::string alphabet = "Ff+-VvLRABCD()1290 x";
    for (int trial = 0; trial < 200; ++trial) {
        linrecord lin;
        // The length is drawn from 0 to most inclusive, so empty axioms occur as well as empty
        // rules.
        auto word = [&](int most) {
            std::string w;
            int n = static_cast<int>(random() % (most + 1));
            for (int i = 0; i < n; ++i) w += alphabet[random() % alphabet.size()];
            return w;
        };
        for (std::string& r : lin.rule) r = word(4);  // empty rules included
        lin.axiom = word(5);
        for (int n = 0; n <= 4; ++n) ASSERT_EQ(expanded(lin, n, lin.axiom), rewrite(lin, n, lin.axiom)) << trial << " " << n;
    }
}

// The start size 270 is multiplied by 1/3 twice, giving 30, although the stored factor is not
// exactly a third. One F grows to 4 and then to 16.
TEST(expansion, KochStageTwoHasSixteenStepsOfThirty) {
    lsystemstate st = freshstate();
    st.lin = koch();
    st.stage = 2;
    auto h = run("", [&] { ASSERT_TRUE(computesteps(st)); });
    EXPECT_EQ(st.stepf, 30);
    EXPECT_EQ(st.stepv, 30);
    std::string w = expanded(st.lin, 2, st.lin.axiom);
    EXPECT_EQ(w, "F+F--F+F+F+F--F+F--F+F--F+F+F+F--F+F");
    EXPECT_EQ(std::count(w.begin(), w.end(), 'F'), 16);
}

// The two start sizes differ, so the end of the line at 100 + 40 + 25 = 165 shows that F and V
// each use their own length. The Koch rules are present but must not be applied at stage 0.
TEST(expansion, StageZeroDrawsTheAxiomWithTheStartSizes) {
    lsystemstate st = freshstate();
    st.lin = koch();
    st.lin.startsize1 = 40;
    st.lin.startsize2 = 25;
    st.lin.axiom = "FV";
    st.lin.startx = 100, st.lin.starty = 200;
    st.stage = 0;
    auto h = run("\n", [&] { drawpicture(st); });
    EXPECT_EQ(st.stepf, 40);
    EXPECT_EQ(st.stepv, 25);
    ASSERT_EQ(h.pictures.size(), 1u);
    const mw::picture& p = h.pictures[0];
    EXPECT_EQ(p.at(100, 200), 13);  // pen colour a
    EXPECT_EQ(p.at(165, 200), 13);  // 40 + 25 to the right
    // One pixel past the end must still be background; otherwise a step that came out too long
    // would pass.
    EXPECT_EQ(p.at(166, 200), 0);
}

// The case 2.5 tells the roundings apart: away from zero gives 3, ties to even would give 2. A
// result of 0, or one that does not fit 16 bits, leaves the step at 0 and returns false.
TEST(expansion, StepLengthsRoundHalvesAwayFromZeroAndWarnAtZero) {
    struct {
        int16_t size;
        double factor;
        int stage;
        int16_t step;
        bool drawable;
    } cases[] = {
        {100, 0.5, 7, 1, true},        // 0.78
        {100, 0.5, 8, 0, false},       // 0.39
        {3, 0.5, 1, 2, true},          // 1.5
        {5, 0.5, 1, 3, true},          // 2.5
        {-3, 0.5, 1, -2, true},        // -1.5
        {1, 0.5, 1, 1, true},          // exactly one half still draws
        {30000, 2, 1, 0, false},       // 60000 does not fit 16 bits
        {32767, 1, 30000, 32767, true},
        {270, 1.0 / 3, 2, 30, true},
    };
    for (const auto& c : cases) {
        // No case expects -99, so a call that left the step unwritten would be noticed.
        int16_t step = -99;
        EXPECT_EQ(steplength(c.size, c.stage, c.factor, step), c.drawable) << c.size << " " << c.stage;
        EXPECT_EQ(step, c.step) << c.size << " " << c.stage;
    }
}

// 100 * 0.5^8 is 0.39, which rounds to 0 for both step types. The warning and its tone still come
// only once, not once for each type.
TEST(expansion, WarningNamesTheTooSmallStepAndWaitsForAKey) {
    lsystemstate st = freshstate();
    st.lin = koch();
    st.lin.startsize1 = st.lin.startsize2 = 100;
    st.lin.factor = 0.5;
    st.stage = 8;
    bool drawable = true;
    auto h = run("x", [&] { drawable = computesteps(st); });
    EXPECT_FALSE(drawable);
    ASSERT_EQ(h.tones.size(), 1u);
    EXPECT_EQ(h.tones[0].hz, 440);
    EXPECT_EQ(h.tones[0].ms, 200);
    // The transcript is searched, not compared whole, so other screen output around the warning
    // does not matter.
    EXPECT_NE(h.transcript.find("~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~\n"
                                "Achtung: mind. eine der Schrittweiten ist zu klein geworden.\n"
                                "Faktor oder Startgröße ändern,\n"
                                "       oder kleinere Stufe wählen.\n"
                                "~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~bel. Taste~~~~~~~\n"),
              std::string::npos)
        << h.transcript;
    EXPECT_EQ(h.exitcode, 0);  // the one key was taken

    // A start size of 0 for type 2 stops the picture even when no V is drawn.
    st.stage = 1;
    st.lin.startsize2 = 0;
    auto h2 = run("x", [&] { drawpicture(st); });
    // The step check comes before the drawing: no picture is opened at all, although the F step of
    // 100 * 0.5 = 50 would be fine.
    EXPECT_TRUE(h2.pictures.empty());
    EXPECT_EQ(h2.tones.size(), 1u);
}

// A ")" with no open node must leave the turtle where it is. Of the four in this word only the
// third finds a node, so the message comes three times.
TEST(expansion, EachSurplusCloseWritesTheMessageAndDrawingGoesOn) {
    lsystemstate st = freshstate();
    st.lin = identityrules();
    st.lin.axiom = "F)(F))F)";
    st.lin.startsize1 = st.lin.startsize2 = 10;
    st.lin.factor = 1;
    st.lin.startx = 50, st.lin.starty = 50;
    auto h = run("\n", [&] { drawpicture(st); });
    size_t count = 0;
    // Moving on by one character after each hit keeps the search from finding the same message
    // again.
    for (size_t at = 0; (at = h.transcript.find("Zugriff auf leeren Keller\n", at)) != std::string::npos; ++at) ++count;
    EXPECT_EQ(count, 3u);
    ASSERT_EQ(h.pictures.size(), 1u);
    // F from 50 to 60, node at 60, F to 70, back to 60, F to 70 again.
    EXPECT_EQ(h.pictures[0].at(70, 50), 13);
    // Had the matched ")" not gone back to 60, the last F would have run on from 70 to 80 and
    // painted this pixel.
    EXPECT_EQ(h.pictures[0].at(71, 50), 0);
}

// The node stack belongs to the state, not to a picture, so a second drawing with the same state
// finds the nodes the first left open.
TEST(expansion, OpenNodesStayForTheNextPicture) {
    lsystemstate st = freshstate();
    st.lin = identityrules();
    st.lin.startsize1 = st.lin.startsize2 = 20;
    st.lin.factor = 1;
    st.lin.axiom = "F(F(F(";  // three nodes left open, at x = 120, 140, 160
    st.lin.startx = 100, st.lin.starty = 100;
    // The returned host is not needed; this run is there for the nodes it leaves in the state.
    run("\n", [&] { drawpicture(st); });
    ASSERT_EQ(st.nodes.size(), 3u);
    EXPECT_EQ(st.nodes.back().x, 160);

    // The next picture starts elsewhere; its surplus ")" go back to the old nodes.
    st.lin.axiom = "))+F";
    st.lin.anglea = 90;
    st.lin.startx = 300, st.lin.starty = 300;
    auto h = run("\n", [&] { drawpicture(st); });
    ASSERT_EQ(h.pictures.size(), 1u);
    // The two ")" took the nodes at 160 and 140, newest first, and the one at 120 remains.
    EXPECT_EQ(st.nodes.size(), 1u);
    // From (140,100), a turn left: up the screen by 20.
    EXPECT_EQ(h.pictures[0].at(140, 80), 13);
    EXPECT_EQ(h.pictures[0].at(140, 100), 13);
    // The turtle was taken away from the new start point before its first step, so nothing is
    // painted there.
    EXPECT_EQ(h.pictures[0].at(300, 300), 0);
    EXPECT_EQ(h.transcript.find("Zugriff"), std::string::npos);
}

// Five nodes more than the limit are opened, so numbers 0 to 4 must be dropped from the front.
// Each position encodes its number as x = i % 1000 and y = i / 1000; the last, 1048580, is
// therefore at (580, 1048).
TEST(expansion, NodeStackKeepsTheNewestWhenFull) {
    lsystemstate st = freshstate();
    run("", [&] {
        for (size_t i = 0; i < maxnodes + 5; ++i) {
            // An opening bracket stores the current pen position, so the pen has to be moved
            // before each one.
            mw::MoveTo(static_cast<int>(i % 1000), static_cast<int>(i / 1000));
            drawsymbol(st, '(');
        }
    });
    EXPECT_EQ(st.nodes.size(), maxnodes);
    size_t last = maxnodes + 4;
    EXPECT_EQ(st.nodes.back().x, static_cast<int>(last % 1000));
    EXPECT_EQ(st.nodes.back().y, static_cast<int>(last / 1000));
    EXPECT_EQ(st.nodes.front().x, 5);
}

TEST(expansion, NodeKeepsThePositionOnlyNotTheHeading) {
    // (F)+F: back at the node after the first step, still heading right; only + turns.
    lsystemstate st = freshstate();
    st.lin = identityrules();
    st.lin.axiom = "(F)+F";
    st.lin.anglea = 90;
    st.lin.factor = 1;
    st.lin.startsize1 = st.lin.startsize2 = 10;
    st.lin.startx = 200, st.lin.starty = 200;
    auto h = run("\n", [&] { drawpicture(st); });
    ASSERT_EQ(h.pictures.size(), 1u);
    EXPECT_EQ(h.pictures[0].at(210, 200), 13);
    EXPECT_EQ(h.pictures[0].at(200, 190), 13);  // turned left: up the screen
    // Screen y grows downwards, so a turn to the wrong side would have painted here.
    EXPECT_EQ(h.pictures[0].at(200, 210), 0);
}

// Each digit comes before one step of 4 pixels, so step i runs from 10 + 4 * i to 14 + 4 * i.
// Digits 2 to 6 give the colour of the same number, 1 gives 11 and 9 gives 15.
TEST(expansion, ColourDigitsSetThePen) {
    lsystemstate st = freshstate();
    st.lin = identityrules();
    st.lin.axiom = "1F2F3F4F5F6F9F7F0F";
    st.lin.factor = 1;
    st.lin.startsize1 = st.lin.startsize2 = 4;
    st.lin.startx = 10, st.lin.starty = 10;
    auto h = run("\n", [&] { drawpicture(st); });
    ASSERT_EQ(h.pictures.size(), 1u);
    const int colours[] = {11, 2, 3, 4, 5, 6, 15, 15, 15};  // 7 and 0 change nothing
    // The middle of a step is sampled because its end pixels are shared with the neighbouring
    // steps. Step 0 is read at x = 12, step 8 at x = 44.
    for (int i = 0; i < 9; ++i) EXPECT_EQ(h.pictures[0].at(10 + 4 * i + 2, 10), colours[i]) << i;
}

// The rule works on the block letter, turning A into A+A, and only the finished word has its
// letters replaced by FF. The packed listing shows the letters, the full one what is drawn.
TEST(expansion, BlocksAreDrawnAndListedInFullButPackedAsLetters) {
    lsystemstate st = freshstate();
    st.lin = identityrules();
    st.lin.hasblocks = "j";
    st.lin.block[0] = "FF";
    st.lin.rule[ruleA] = "A+A";
    st.lin.axiom = "A";
    st.stage = 1;
    auto h = run("\n", [&] { showword(st); });
    EXPECT_NE(h.transcript.find("Stufe 1 gepackt:\nA+A\nStufe 1\nFF+FF\n"), std::string::npos) << h.transcript;

    // Without the flag only the full word is listed, and the blocks are still used.
    st.lin.hasblocks = "n";
    auto h2 = run("\n", [&] { showword(st); });
    EXPECT_EQ(h2.transcript, "Stufe 1\nFF+FF\n");

    // Drawn: F F + F F, one turn by anglea.
    st.lin.anglea = 90;
    // Listing needs no step lengths, so factor and sizes could stay 0 until now. Drawing would
    // stop with the warning.
    st.lin.factor = 1;
    st.lin.startsize1 = st.lin.startsize2 = 10;
    st.lin.startx = 100, st.lin.starty = 100;
    auto h3 = run("\n", [&] { drawpicture(st); });
    ASSERT_EQ(h3.pictures.size(), 1u);
    EXPECT_EQ(h3.pictures[0].at(120, 100), 13);
    EXPECT_EQ(h3.pictures[0].at(120, 80), 13);
    EXPECT_EQ(h3.pictures[0].at(121, 100), 0);
    EXPECT_EQ(h3.pictures[0].at(120, 79), 0);
}

// The given word stands in for the block's entry in the table, so a word can be tested before it
// is stored.
TEST(expansion, BlocksThatContainThemselvesAreFoundAndStillEndWhenDrawn) {
    std::array<std::string, blockcount> blocks = {"F", "FA", "", "C"};
    struct {
        int block;
        const char* word;
        bool contains;
    } cases[] = {
        {0, "FAF", true},   // directly
        {0, "B", true},     // through B, which names A
        {2, "B", false},    // B -> A -> nothing further
        {2, "DD", true},    // D names C
        {3, "F", false},
        {1, "FF", false},
    };
    for (const auto& c : cases) EXPECT_EQ(blockcontainsitself(blocks, c.block, c.word), c.contains) << c.block << c.word;

    // A file may bring such blocks all the same: the picture still ends.
    lsystemstate st = freshstate();
    st.lin = identityrules();
    // A and B name each other, so replacing letters until none is left would never finish.
    st.lin.block = {"FB", "FA", "", ""};
    st.lin.axiom = "A";
    st.lin.factor = 1;
    st.lin.startsize1 = st.lin.startsize2 = 1;
    auto h = run("\n", [&] { drawpicture(st); });
    EXPECT_EQ(h.pictures.size(), 1u);
    std::string text;
    auto h2 = run("\n", [&] { showword(st); });
    // Each level adds one F and passes on to the other block; the nesting is cut after four
    // levels, A, B, A, B.
    EXPECT_EQ(h2.transcript, "Stufe 0\nFFFF\n");
}

// The axiom has 165 characters, 15 of them zeros. The line break must count the characters
// printed, not those read, or the first line would hold fewer than 70 F.
TEST(expansion, PrintedWordsBreakAfterSeventyCharacters) {
    lsystemstate st = freshstate();
    st.lin = identityrules();
    // 150 listed symbols with others between them, which the full print leaves out.
    std::string axiom;
    for (int i = 0; i < 150; ++i) axiom += i % 10 == 0 ? "F0" : "F";
    auto h = run("", [&] {
        expand(st, 0, axiom, outputmode::printfull);
        // The last ten symbols are still in the line buffer after the expansion; the caller has to
        // write out this unfinished line.
        mw::LstWriteLn(st.printline);
    });
    EXPECT_EQ(h.printer, std::string(70, 'F') + "\r\n" + std::string(70, 'F') + "\r\n" + std::string(10, 'F') + "\r\n");
}

// The expander keeps one small frame per stage in a vector, so 30000 stages cost heap memory and
// not call stack. With identity rules and factor 1 the result is one step of 5, from x = 10 to 15.
TEST(expansion, DeepStagesNeedNoDeepRecursion) {
    // One level per stage: 30000 stages of a word that stays one step long.
    lsystemstate st = freshstate();
    st.lin = identityrules();
    st.lin.axiom = "F";
    st.lin.factor = 1;
    st.lin.startsize1 = st.lin.startsize2 = 5;
    st.lin.startx = 10, st.lin.starty = 10;
    st.stage = 30000;
    auto h = run("\n", [&] { drawpicture(st); });
    ASSERT_EQ(h.pictures.size(), 1u);
    EXPECT_EQ(h.pictures[0].at(15, 10), 13);
    EXPECT_EQ(h.pictures[0].at(16, 10), 0);
}
