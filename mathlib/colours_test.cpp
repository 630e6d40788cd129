// The colour dialogs, driven by key scripts in-process.
#include "colours.h"

#include <gtest/gtest.h>

#include <functional>

#include "headless/headless.h"
#include "platform/screen/crt.h"
#include "testing.h"

using namespace mw;
using mw::testing::count;

namespace {

// The dialogs of four programs, as those programs declare them.
void colourdialoglsystem(std::string& mode, int16_t& background, int16_t& pena, int16_t& penb) {
    // Each question holds a reference to the caller's variable, so an answer lands there directly.
    // The number after it is assigned instead, with no question asked, when the mode answer means
    // black and white: here 0, 15, 15.
    colourdialog({.clear = true,
                  .intro = {"Im Modus SchwarzWeiß  ", "         <DRUCK> oder <SH><Druck> ein gedruckts Bild möglich."},
                  .modechoice = true,
                  .startline = "Anfangsbelegung    Hintergrund 0, Stift_a 5, Stift_b  2"},
                 {{"Hintergrundfarbe: ", background, 0}, {"Zeichenfarbe a   : ", pena, 15}, {"Zeichenfarbe b    : ", penb, 15}},
                 &mode);
}

void colourdialogodesolve(std::string& mode, int16_t& backcolour, int16_t& pencolour, int16_t& axescolour) {
    // The "" entries in the intro come out as empty lines, since each entry is written with its
    // own WriteLn.
    colourdialog({.clear = true,
                  .intro = {"Im Modus SchwarzWeiß  ist mit ", "         <DRUCK> oder <SH><Druck> ein gedruckts Bild möglich.", "",
                            "Im DGL-Programm lassen sich Zeichenfarben nicht abschalten.", ""},
                  .modechoice = true,
                  .startline = "Anfangsbelegung            Hintergrung 6, Stift 15, Achsen  2"},
                 {{"Hintergrundfarbe: ", backcolour, 0}, {"Zeichenfarbe    : ", pencolour, 15}, {"Achsenfarbe     : ", axescolour, 15}},
                 &mode);
}

void colourdialogconics(int16_t& backcolour, int16_t& pencolour, int16_t& axescolour) {
    // No mode pointer is passed. That works only because modechoice stays false: colourdialog then
    // takes colour as given and does not dereference the null default. Its monochrome values are
    // therefore not used.
    colourdialog({.intro = {"Farben für Schwarzweiß-Druck sind Hint.0, Stift 15, Achse 15  "},
                  .startline = "Anfangsbelegung            Hintergrung 6, Stift 15, Achsen  2",
                  .closinglines = 2},
                 {{"Hintergrundfarbe: ", backcolour, 0}, {"Zeichenfarbe    : ", pencolour, 15}, {"Achsenfarbe     : ", axescolour, 15}});
}

void colourdialoglife(int16_t& background, int16_t& cell, int16_t& infobar, int16_t& grid) {
    // The "anfangs" numbers are plain text and set nothing. The value shown after "eben war es" is
    // read from the referenced variable each time the line is asked.
    colourlinedialog({{"Wählen Sie die Hintergrundfarbe:  ", "anfangs 6, eben war es ", background},
                      {"Wählen Sie die Zellenfarbe        ", "anfangs 2, eben war es ", cell},
                      {"Wählen Sie die Farbe der Infoleiste  ", "anfangs 8, eben war es ", infobar},
                      {"Wählen Sie die Gitterfarbe:       ", "anfangs 15, eben war es ", grid}});
}

// The leading newline is the empty line colourlinedialog writes before the table, and the last of
// the two closing ones is the empty line that ends the table.
const std::string lifelist =
    "\nAls Farbnummern stehen 0 bis 15 zur Verfügung.\n"
    "0=Hintergr(Schwarz)4=rot        8=dunk.grau      12=hellrot\n"
    "1=blau             5=lila       9=hellblau       13=pink\n"
    "2=grün             6=ocker     10=hellgrün       14=gelb\n"
    "3=türkis           7=hellgrau  11=lichtblau      15=weiß\n\n";

}  // namespace

// Four different targets get four numbers, so a swapped reference in the question list would show
// up here.
TEST(Colourdialoglife, TakesFourNumbersInTheirOrder) {
    int16_t background = 6, cell = 2, infobar = 8, grid = 15;
    outcome o = run("4\n1\n8\n15\n", [&] { colourdialoglife(background, cell, infobar, grid); });
    EXPECT_EQ(o.code, 0);
    EXPECT_EQ(background, 4);
    EXPECT_EQ(cell, 1);
    EXPECT_EQ(infobar, 8);
    EXPECT_EQ(grid, 15);
    // The current value is padded to three places and followed by five blanks, then comes the
    // typed text: 6 answered with 4 gives "  6     4". Every question ends with an empty line, and
    // the dialog adds one more after the last.
    EXPECT_EQ(o.transcript,
              lifelist +
                  "Wählen Sie die Hintergrundfarbe:  \nanfangs 6, eben war es   6     4\n\n"
                  "Wählen Sie die Zellenfarbe        \nanfangs 2, eben war es   2     1\n\n"
                  "Wählen Sie die Farbe der Infoleiste  \nanfangs 8, eben war es   8     8\n\n"
                  "Wählen Sie die Gitterfarbe:       \nanfangs 15, eben war es  15     15\n\n\n");
    EXPECT_TRUE(o.tones.empty());
}

TEST(Colourdialoglife, StartTextsStayFixedWhateverTheCurrentValues) {
    // The black-and-white program starts from 0, 15, 0, 15 and still says "anfangs 6".
    int16_t background = 0, cell = 15, infobar = 0, grid = 15;
    outcome o = run("0\n15\n0\n15\n", [&] { colourdialoglife(background, cell, infobar, grid); });
    EXPECT_NE(o.transcript.find("anfangs 6, eben war es   0     0\n"), std::string::npos);
    EXPECT_NE(o.transcript.find("anfangs 8, eben war es   0     0\n"), std::string::npos);
}

TEST(Colourdialoglife, TextThatIsNoWholeNumberIsRefusedAndAskedAgain) {
    // Only blanks around a number are allowed, so "3 4" fails on its inner blank. 40000 is a whole
    // number but exceeds 32767, the largest value the 16-bit variable holds.
    const char* refused[] = {"x", "1.5", "3 4", "4a", "40000", "1,"};
    for (const char* typed : refused) {
        int16_t background = 6, cell = 2, infobar = 8, grid = 15;
        // The second line answers the same question again. Were the refused line to use up a
        // question, 9 would land in cell instead of background.
        outcome o = run(std::string(typed) + "\n 9  \n1\n8\n15\n",
                        [&] { colourdialoglife(background, cell, infobar, grid); });
        EXPECT_EQ(o.code, 0) << typed;
        EXPECT_EQ(background, 9) << typed;
        EXPECT_EQ(cell, 1) << typed;
        ASSERT_EQ(o.tones.size(), 1u) << typed;
        EXPECT_EQ(o.tones[0].hz, 220);
        EXPECT_EQ(o.tones[0].ms, 200);
        // The question is put again with the value that still holds.
        EXPECT_EQ(count(o.transcript, "anfangs 6, eben war es   6     "), 2) << typed;
    }
}

TEST(Colourdialoglife, EnterKeepsEachShownValue) {
    int16_t background = 0, cell = 15, infobar = 8, grid = 15;
    // The second answer is two blanks. Trailing blanks are stripped before the test for an empty
    // line, so it keeps the value just as a bare Enter does.
    outcome o = run("\n  \n\n3\n", [&] { colourdialoglife(background, cell, infobar, grid); });
    EXPECT_EQ(o.code, 0);
    EXPECT_TRUE(o.tones.empty());
    EXPECT_EQ(background, 0);
    EXPECT_EQ(cell, 15);
    EXPECT_EQ(infobar, 8);
    EXPECT_EQ(grid, 3);
    // One prompt for each question: no kept value caused a repeat.
    EXPECT_EQ(count(o.transcript, "eben war es"), 4);
}

// The dialog checks only the 16-bit range, not 0 to 15, so -1 and 20 pass through to the caller.
// "$F" is read as hexadecimal 15, and a leading plus sign is accepted.
TEST(Colourdialoglife, NumbersOutsideTheColoursAreKeptAsTyped) {
    int16_t background = 6, cell = 2, infobar = 8, grid = 15;
    run("-1\n20\n$F\n+3\n", [&] { colourdialoglife(background, cell, infobar, grid); });
    EXPECT_EQ(background, -1);
    EXPECT_EQ(cell, 20);
    EXPECT_EQ(infobar, 15);
    EXPECT_EQ(grid, 3);
}

TEST(Colourdialogmode, AnswerDecidesBetweenColourAndBlackAndWhite) {
    using dialog = std::function<void(std::string&, int16_t&, int16_t&, int16_t&)>;
    const dialog lsystem = colourdialoglsystem, odesolve = colourdialogodesolve;
    // The last three fields are the expected colours after the dialog, in the order background,
    // first pen, second pen or axes.
    struct row {
        const char* name;
        dialog fn;
        std::string modebefore;
        const char* keys;
        std::string modeafter;
        int16_t a, b, c;
    };
    // Only a lower-case "f" or the full text "farbig" means colour, so "F" falls to black and
    // white. Enter leaves the shown mode as the answer, which is why the same key gives colour in
    // one row and black and white in another. In "f\n1\n\n3\n" the first line picks the mode, 1
    // and 3 replace the outer colours and the empty line keeps 7.
    const row rows[] = {
        {"lsystem s", lsystem, modecolour, "s\n", modemonochrome, 0, 15, 15},
        {"lsystem F", lsystem, modecolour, "F\n", modemonochrome, 0, 15, 15},
        {"lsystem f", lsystem, modemonochrome, "f\n1\n\n3\n", modecolour, 1, 7, 3},
        {"lsystem Enter in colour", lsystem, modecolour, "\n\n\n\n", modecolour, 4, 7, 9},
        {"lsystem Enter in b/w", lsystem, modemonochrome, "\n", modemonochrome, 0, 15, 15},
        {"odesolve s", odesolve, modecolour, "s\n", modemonochrome, 0, 15, 15},
        {"odesolve f", odesolve, modecolour, "f\n\n12\n\n", modecolour, 4, 12, 9},
        {"odesolve farbig", odesolve, modemonochrome, "farbig\n\n\n\n", modecolour, 4, 7, 9},
    };
    for (const row& r : rows) {
        std::string mode = r.modebefore;
        // Three distinct values, none equal to a monochrome 0 or 15, tell a kept colour from an
        // overwritten or swapped one.
        int16_t a = 4, b = 7, c = 9;
        outcome o = run(r.keys, [&] { r.fn(mode, a, b, c); });
        EXPECT_EQ(o.code, 0) << r.name;
        EXPECT_EQ(mode, r.modeafter) << r.name;
        EXPECT_EQ(a, r.a) << r.name;
        EXPECT_EQ(b, r.b) << r.name;
        EXPECT_EQ(c, r.c) << r.name;
        // Both dialogs set clear, and the cleared screen appears in the transcript as a form feed.
        EXPECT_EQ(o.transcript.substr(0, 1), "\f") << r.name;
        // The mode prompt and each colour prompt say "Es gilt " once: 1 + 3 = 4 in colour, and
        // just the mode prompt in black and white.
        EXPECT_EQ(count(o.transcript, "Es gilt "), r.modeafter == modecolour ? 4 : 1) << r.name;
    }
}

TEST(Colourdialogmode, LsystemShowsItsColourQuestions) {
    std::string mode = modemonochrome;
    int16_t background = 0, pena = 13, penb = 2;
    outcome o = run("f\n\n\n\n", [&] { colourdialoglsystem(mode, background, pena, penb); });
    // The mode is stored in code page 437 but compared here as UTF-8, as the transcript gives it.
    // The prompt must show the mode that held before "f" was typed.
    EXPECT_NE(o.transcript.find("Schwarzweiß <s>\nEs gilt  schwarz-weiß , bitte neue Zeichenkette   oder ╝   f\n"
                                "Anfangsbelegung    Hintergrund 0, Stift_a 5, Stift_b  2\n\n"
                                "Hintergrundfarbe: Es gilt 0 , bitte neue Integer-Zahl   oder ╝   \n\n"
                                "Zeichenfarbe a   : Es gilt 13 "),
              std::string::npos)
        << o.transcript;
    // Without lifetable the table names colour 12 "rosa"; the Life table says "hellrot".
    EXPECT_NE(o.transcript.find("12=rosa\n"), std::string::npos);
}

TEST(Colourdialogconics, ContinuesAtTheCursorAndAsksThreeColours) {
    int16_t back = 0, pen = 15, axes = 2;
    outcome o = run("1\n\n\n", [&] {
        WriteLn("davor");
        colourdialogconics(back, pen, axes);
    });
    EXPECT_EQ(o.code, 0);
    EXPECT_EQ(back, 1);
    EXPECT_EQ(pen, 15);
    EXPECT_EQ(axes, 2);
    // Searching backwards from position 0 can match only at the very start, so this proves that
    // "davor" was not cleared away and no empty line precedes the table.
    EXPECT_EQ(o.transcript.rfind("davor\nAls Farbnummern stehen 0 bis 15 zur Verfügung.\n0=Schwarz ", 0), 0u);
    EXPECT_NE(o.transcript.find("Farben für Schwarzweiß-Druck sind Hint.0, Stift 15, Achse 15  \n"
                                "Anfangsbelegung            Hintergrung 6, Stift 15, Achsen  2\n\n"
                                "Hintergrundfarbe: Es gilt 0 , bitte neue Integer-Zahl   oder ╝   1\n\n\n"),
              std::string::npos)
        << o.transcript;
    // Two newlines follow the last answer in askcolour, and closinglines = 2 adds two more.
    EXPECT_EQ(o.transcript.substr(o.transcript.size() - 4), "\n\n\n\n");
}
