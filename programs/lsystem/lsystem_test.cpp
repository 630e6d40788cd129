// The program as a pupil meets it: started afresh in-process with a key
// script, on a drive C: of its own.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "headless/headless.h"
#include "lsystem.h"
#include "platform/platform.h"
#include "scriptedrun.h"

using namespace lsystem;
namespace fs = std::filesystem;

namespace {

// Checks the lsystem program from outside: key strings go in, and the recorded screen text,
// printer output, tones, pictures and saved .LIN files are compared with what is expected. The
// fixture points MW_DRIVE_C at a temporary directory before a test body runs, so the files the
// program writes can be read back through saved() and compared with builtin(). run() plays one key
// string to the end and hands back the host with its recordings. A key string has to answer the
// prompts in exactly the order they appear, so a prompt added to or dropped from the program
// shifts the keys after it. Two runs within one test share the same drive, and the last test
// starts the built binary instead of calling the program in-process.
struct program : ::testing::Test {
    fs::path c;
    void SetUp() override {
        // The process id keeps test processes that run at the same time apart. Ids are reused, so
        // a directory left by an aborted run is removed before the new one is made.
        c = fs::temp_directory_path() / ("lsystem-program-" + std::to_string(getpid()));
        fs::remove_all(c);
        fs::create_directories(c);
        setenv("MW_DRIVE_C", c.c_str(), 1);
    }
    void TearDown() override {
        fs::remove_all(c);
        unsetenv("MW_DRIVE_C");
    }
    // The key string must lead the program to its end. The check is an EXPECT because googletest's
    // ASSERT macros work only in functions returning void, and this one returns the host.
    static mw::headlesshost run(const std::string& keys) {
        mw::headlesshost h(keys);
        EXPECT_EQ(mw::runprogram(h, lsystem::info, lsystem::run), 0);
        return h;
    }
    // Reads the file from the disk and decodes it, so a test sees what was really written and not
    // what the program holds in memory. A missing file reads as zero bytes; the name is added to
    // the message when decoding fails.
    linrecord saved(const std::string& name) const {
        std::ifstream in(c / "fraktale" / "LinDaten" / (name + ".LIN"), std::ios::binary);
        std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        linrecord lin;
        EXPECT_TRUE(decoderecord(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), lin)) << name;
        return lin;
    }
    // The name is compared with its exact case, as in "Kraut-f". A name that is not in the table
    // gives a default record, not an error.
    static linrecord builtin(const char* name) {
        linrecord lin;
        for (int i = 0; i < builtincount; ++i)
            if (std::string(builtinfiles[i].name) == name) decoderecord(builtinfiles[i].bytes, linrecordsize, lin);
        return lin;
    }
    // Counts occurrences that do not overlap, because the search goes on behind the match: "aa" is
    // found once in "aaa". The text searched for must not be empty, or the position would stop
    // advancing and the loop would not end.
    static size_t count(const std::string& text, const std::string& what) {
        size_t n = 0;
        for (size_t at = 0; (at = text.find(what, at)) != std::string::npos; at += what.size()) ++n;
        return n;
    }
    // Counts the recorded tones of one pitch. The tests use 220 Hz, the tone that goes with a
    // refused entry.
    static size_t tones(const mw::headlesshost& h, int hz) {
        size_t n = 0;
        for (const mw::tone& t : h.tones) n += t.hz == hz;
        return n;
    }
};

// Title screen, directory kept, then the menu.
const std::string start = " \n";

}  // namespace

TEST_F(program, StartsWithMusterAndShowsTheMenu) {
    auto h = run(start + "e");
    EXPECT_EQ(h.exitcode, 0);
    EXPECT_NE(h.transcript.find("           * Taste  ╝  drücken                            *\n"), std::string::npos);
    EXPECT_NE(h.transcript.find("Der Pfad für die Lin-Dateien *.LIN ist      \n" + std::string(39, ' ') +
                                "c:\\fraktale\\LinDaten\\\n<╝>   Einstellung beibehalten\n"),
              std::string::npos);
    // The lines for fractal, stage and colour mode show the state right after the start: muster
    // loaded, stage 6, colour on.
    const char* menu =
        "****************************   MENÜ   *****************************\n"
        "\n"
        "Auswahl des Fraktals                      Es gilt Fraktal Sierpinski-Muster .\n"
        "    <k> Kochkurve\n"
        "    <i> Zweig farbig\n"
        "    <m> Muster\n"
        "    <+> weitere Fraktale\n"
        "    <#> EIGENE ERFINDUNG oder Variation des jetzigen Fraktals\n"
        "\n"
        "<g> Anpassen der Größe an den Bildschirm\n"
        "<ä> Änderung der Stufe ,          gewählt ist Stufe = 6\n"
        "\n"
        "<z> ZEICHNEN\n"
        "<w> Wort für das FRAKTAL anzeigen.\n"
        "<d> Druck der Parameter und der ersten drei Worte\n"
        "<s> Speichern der Parameter dieses Fraktals\n"
        "<l> Laden der Parameter eines anderen Fraktals\n"
        "\n"
        "<f> Farbenwahl bzw  Bilder in  schwarz-weiß\n"
        "                          gewählt ist der Modus farbig\n"
        "<x> Gitter überlagern\n"
        "\n"
        "<e> Ende\n";
    // Only the beginning of the screen is compared, over the length of the menu text, so whatever
    // stands below the menu does not matter.
    EXPECT_EQ(h.screentext().substr(0, std::string(menu).size()), menu);
}

// Runs the program once per case. The keys of a case stand for what is pressed in the menu; a
// leading + opens the second list, where the next key chooses.
TEST_F(program, EveryBuiltInIsOfferedAndDrawn) {
    struct {
        const char* keys;
        const char* file;
    } cases[] = {
        {"k", "Koch"},    {"i", "zweig"},   {"m", "muster"},  {"+r", "Kraut-f"}, {"+d", "Dolde2f"},
        {"+w", "wedel"},  {"+b", "buschen"}, {"+c", "Drachen"}, {"+3", "tribaumf"}, {"+i", "zweig"}, {"+k", "Koch"},
    };
    for (const auto& k : cases) {
        // The first k loads Koch, so the cases start from the same fractal. After z, Enter closes
        // the picture, and e ends the program.
        auto h = run(start + "k" + k.keys + "z\ne");
        EXPECT_EQ(h.exitcode, 0) << k.file;
        EXPECT_NE(h.transcript.find("Es gilt Fraktal " + mw::cp437toutf8(builtin(k.file).title) + " ."), std::string::npos)
            << k.file;
        // ASSERT leaves the test at the first case without exactly one picture; the title check
        // before it lets the run go on.
        ASSERT_EQ(h.pictures.size(), 1u) << k.file;
    }
    // Another key in "weitere Fraktale" loads nothing.
    auto h = run(start + "+xe");
    // The menu appears once at the start and once after the useless key, both times with muster:
    // two occurrences.
    EXPECT_EQ(count(h.transcript, "Es gilt Fraktal Sierpinski-Muster ."), 2u);
}

// The dialog takes 1 + 8 + 1 + 2 + 1 + 2 = 15 Enters. After s, one more Enter keeps the title, and
// "kopie" is the file name.
TEST_F(program, EnterEverywhereInTheInventDialogChangesNothing) {
    // Muster has no blocks and a fraction: axiom, 8 rules, blocks question,
    // 2 angles, fraction question, numerator and denominator.
    auto h = run(start + "#" + std::string(15, '\n') + "s\nkopie\ne");
    EXPECT_EQ(h.exitcode, 0);
    linrecord expected = builtin("muster");
    // The file name is part of the record, so it is the one field that has to differ from the
    // built-in.
    expected.filename = "kopie";
    EXPECT_EQ(saved("kopie"), expected);
    EXPECT_NE(h.transcript.find("Welcher Winkelschritt in Grad für Typ a    +,-            \nEs gilt 60.000 "),
              std::string::npos);
    EXPECT_NE(h.transcript.find("Verkleinerungsfaktor pro Stufe ist: 1 / 2 bzw: 0.5000\n"), std::string::npos);
}

TEST_F(program, InventingANewFractal) {
    // In the size dialog after g come two start sizes, the kind of factor, the factor, x, y and
    // direction. The empty line after "r" therefore keeps the decimal factor typed earlier.
    std::string keys = start + "#" +
                       "F--F--F\n"               // axiom
                       "F+F--F+F\n\n\n\n"        // F f + -
                       "\n\n\n\n"                // V v L R
                       "n\n"                     // no blocks
                       "60\n0\n"                 // angles
                       "r\n0.3333333333\n"       // decimal factor
                       "g270\n270\nr\n\n100\n150\n0\n"
                       "\xC3\xA4" "3\n"          // ä: stage 3
                       "sSchneeflocke\nflocke\ne";
    auto h = run(keys);
    EXPECT_EQ(h.exitcode, 0);
    linrecord lin = saved("flocke");
    EXPECT_EQ(lin.title, "Schneeflocke");
    EXPECT_EQ(lin.axiom, "F--F--F");
    EXPECT_EQ(lin.rule[ruleF], "F+F--F+F");
    EXPECT_EQ(lin.hasblocks, "n");
    EXPECT_EQ(lin.factorkind, "r");
    // The typed decimal is expected in the form roundreal gives it, so the literal goes through
    // the same rounding before the comparison.
    EXPECT_EQ(lin.factor, roundreal(0.3333333333));
    EXPECT_EQ(lin.anglea, 60);
    EXPECT_EQ(lin.startsize1, 270);
    EXPECT_EQ(lin.startx, 100);
    EXPECT_EQ(lin.starty, 150);
    EXPECT_EQ(lin.startdir, 0);
    EXPECT_EQ(lin.savedstage, 3);
    // The limits in the prompts are the last pixel of a 640 by 480 screen, counted from 0.
    EXPECT_NE(h.transcript.find("Gib die x-Koordinate ein  (bis 639 )\n"), std::string::npos);
    EXPECT_NE(h.transcript.find("Gib die y-Koordinate ein  (bis 479 )\n"), std::string::npos);
}

TEST_F(program, UnusableNumbersAreRefusedWithTheToneAndAskedAgain) {
    // A refused entry uses up its line of keys and the same question comes again, so the good
    // answer follows directly behind the bad one.
    std::string keys = start +
                       "\xC3\xA4" "-1\n3\n"                 // stage: -1 refused
                       "xj\n0\n7\n"                         // grid width: 0 refused
                       "g\n\nq\n\n0\n4\n\n\n\n"             // denominator: 0 refused
                       "d\n\n-1\n0\n"                        // print stage: -1 refused
                       "s\nneu\ne";
    auto h = run(keys);
    EXPECT_EQ(h.exitcode, 0);
    // One tone for each refused entry: stage -1, grid width 0, denominator 0 and print stage -1.
    EXPECT_EQ(tones(h, 220), 4u);
    // Only stage 0 is printed; the refused -1 leaves nothing on the printer.
    EXPECT_EQ(count(h.printer, "\r\nStufe "), 1u);
    EXPECT_NE(h.printer.find("\r\nStufe 0\r\nF\r\n"), std::string::npos);  // stage 0 of muster
    linrecord lin = saved("neu");
    EXPECT_EQ(lin.savedstage, 3);
    EXPECT_EQ(lin.numerator, 1);
    EXPECT_EQ(lin.denominator, 4);
    EXPECT_EQ(lin.factor, 0.25);
    // The second prompt still offers 2. A refused 0 must not become the value that Enter would
    // then keep.
    EXPECT_NE(h.transcript.find("Nenner Es gilt 2 , bitte neue Integer-Zahl   oder ╝   0\n"
                                "Nenner Es gilt 2 , bitte neue Integer-Zahl   oder ╝   4\n"),
              std::string::npos)
        << h.transcript;
}

TEST_F(program, APrintStageWhoseWordsCouldNeverBePrintedIsRefused) {
    // Koch's curve: stage 32767 would print for ever, 20 for days; 1 is printed.
    auto h = run(start + "kd\n\n32767\n20\n1\ne");
    EXPECT_EQ(h.exitcode, 0);
    // 32767 and 20 are refused, 1 is taken. The printout then holds stages 0 and 1, hence two
    // headings.
    EXPECT_EQ(tones(h, 220), 2u);
    EXPECT_EQ(count(h.printer, "\r\nStufe "), 2u);
    EXPECT_NE(h.printer.find("\r\nStufe 1\r\n"), std::string::npos);
    // The measure grows with the stage and stops counting past its cap.
    linrecord koch = builtin("Koch");
    // Koch's rule F+F--F+F turns one F into four, so stage 1 has 4 of them, stage 2 has 16, and
    // stage 20 already has 4^20, about 1.1 million million.
    EXPECT_LT(printoutwork(koch, 1, maxprintoutwork), printoutwork(koch, 2, maxprintoutwork));
    EXPECT_LE(printoutwork(koch, 5, maxprintoutwork), maxprintoutwork);
    // The third argument limits the work of measuring itself. The full length at this stage, with
    // 4^32767 F, fits no integer type, so the call has to give up once the cap is passed.
    EXPECT_GT(printoutwork(koch, 32767, maxprintoutwork), maxprintoutwork);
}

TEST_F(program, InventWithoutBlocksKeepsThemAndCapitalQIsDecimal) {
    // Kraut has blocks; "n" skips them and the A to D rules. Q is not q, so the
    // factor is asked as a decimal.
    std::string keys = start + "+r#" + std::string(9, '\n') +
                       "n\n"              // no blocks this time
                       "30\n\n"           // angle a; angle b kept
                       "Q\n0.6\n"         // decimal factor
                       "s\nkraut3\ne";
    auto h = run(keys);
    EXPECT_EQ(h.exitcode, 0);
    // The absent prompts show that the block part was left out. Had one of them appeared, it would
    // have taken the 30 meant for the angle.
    EXPECT_EQ(h.transcript.find("Baustein A:"), std::string::npos);
    EXPECT_EQ(h.transcript.find("A_Regel:"), std::string::npos);
    EXPECT_NE(h.transcript.find("Faktor als Dezimalzahl: Es gilt 0.5000 , bitte neue real-Zahl   oder ╝   0.6\n"),
              std::string::npos);
    // Starting from the built-in record also checks what must stay: the blocks and the rules A to
    // D are kept although hasblocks is now "n", and so are numerator and denominator although the
    // factor is decimal.
    linrecord expected = builtin("Kraut-f");
    expected.filename = "kraut3";
    expected.hasblocks = "n";
    expected.anglea = 30;
    // The letter is stored as typed, with its case.
    expected.factorkind = "Q";
    expected.factor = roundreal(0.6);
    EXPECT_EQ(saved("kraut3"), expected);
}

TEST_F(program, StageZeroFromTheMenuDrawsTheAxiom) {
    // Muster's axiom is one step of its start size 384, from (128, 420) to the right.
    auto h = run(start + "\xC3\xA4" "0\nz\ne");
    ASSERT_EQ(h.pictures.size(), 1u);
    const mw::picture& p = h.pictures[0];
    EXPECT_EQ(p.at(128, 420), 13);
    // 128 + 384 = 512 is the last lit pixel, and 513 must be dark. Both ends belong to the line,
    // which makes 385 pixels.
    EXPECT_EQ(p.at(512, 420), 13);
    EXPECT_EQ(p.at(513, 420), 0);
    long lit = 0;
    // Counting over the whole picture also catches pixels drawn away from the line.
    for (uint8_t px : p.pixels) lit += px != 0;
    EXPECT_EQ(lit, 385);
}

TEST_F(program, GridIsLaidOverThePicture) {
    // j with width 100 turns the grid on for the first picture; n turns it off again before the
    // second.
    auto h = run(start + "xj\n100\nz\nxn\nz\ne");
    ASSERT_EQ(h.pictures.size(), 2u);
    // The grid's vertical lines stand at x = 10, 110, ...; the second picture has none.
    int onfirst = 0, onsecond = 0;
    // Column 110 is the second grid line, 10 + 100. The loop covers 469 rows, so more than 460 lit
    // pixels mean an almost unbroken line, while the fractal alone may light a few.
    for (int y = 10; y < 479; ++y) onfirst += h.pictures[0].at(110, y) != 0, onsecond += h.pictures[1].at(110, y) != 0;
    EXPECT_GT(onfirst, 460);
    EXPECT_LT(onsecond, 100);
}

// A block letter is replaced by the block's text when the full word is made. A text holding its
// own letter would bring the letter back with every replacement, so "A" and "FA" are refused. The
// rule for A may contain A, because a rule is applied once per stage.
TEST_F(program, ABlockThatContainsItselfIsRefused) {
    // Kraut has blocks: axiom, 8 rules, the question kept at "j", then block A.
    std::string keys = start + "+r#" + std::string(10, '\n') +
                       "A\nFA\nVV\n"        // A itself, A through nothing else, then a word without it
                       "\n\n\n" +           // B C D
                       std::string(4, '\n') +  // the rules of A to D
                       "\n\n\n\n\n"           // angles, fraction, numerator, denominator
                       "s\nkraut2\ne";
    auto h = run(keys);
    EXPECT_EQ(h.exitcode, 0);
    EXPECT_EQ(tones(h, 220), 2u);
    linrecord expected = builtin("Kraut-f");
    expected.filename = "kraut2";
    expected.block[0] = "VV";
    EXPECT_EQ(saved("kraut2"), expected);
}

TEST_F(program, PrintoutOfTheParametersAndTheFirstWords) {
    // After d, the first Enter agrees to print, the second keeps the title, and 1 is the highest
    // stage printed.
    auto h = run(start + "kd\n\n1\ne");
    EXPECT_EQ(h.exitcode, 0);
    // The printer text is compared in the code page form that _cp produces, while the transcript
    // in the other tests is searched as UTF-8.
    std::string expected =
        "########## Fraktal ####################################\r\n"
        "Kochkurve\r\n"
        "########## erstellt mit dem Lindenmayer-System ########\r\n"
        "AXIOM   F\r\n"
        "Ersetzungsregeln :\r\n"
        "F_regel:  F+F--F+F\r\n"
        "f_Regel:  f\r\n"
        "+_Regel:  +\r\n"
        "-_Regel:  -\r\n"
        "\r\n"
        "V_Regel:  V\r\n"
        "v_Regel:  v\r\n"
        "L_Regel:  L\r\n"
        "R_Regel:  R\r\n"
        "\r\n"
        "Winkelschritt  für Typ a    +,-            60.00\r\n"
        "Winkelschritt  für Typ b    L,R            0.00\r\n"
        "~~~~~~~~~~~~~~~  Verkleinerung   ~~~~~~~~~~~~~~~~~~~~~~~~~\r\n"
        "Verkleinerungsfaktor pro Stufe :  1 / 3 = 0.3333\r\n"
        "~~~~~   Größe angepasst~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~\r\n"
        "Startgröße  für Typ 1  F  486\r\n"
        "Startgröße  für Typ 2  V  486\r\n"
        "\r\n"
        "***********************************************+++++++++++*\r\n"
        "\r\n"
        "Startpunkt  ( 77 / 310 )\r\n"
        "Startrichtung der Turtle  0\r\n"
        "---> =0   v=90   ^ = - 90  usw.\r\n"
        "\r\n"
        "Stufe 0\r\n"
        "F\r\n"
        "\r\n"
        "\r\n"
        "Stufe 1\r\n"
        "F+F--F+F\r\n"
        "\r\n"
        "\r\n"_cp;
    // The whole printout is compared, so blank lines, order and line ends count too.
    EXPECT_EQ(h.printer, expected);

    // n keeps the printer quiet.
    auto h2 = run(start + "kdne");
    EXPECT_TRUE(h2.printer.empty());
}

TEST_F(program, PrintoutWithBlocksGivesPackedWordsFirst) {
    // Here a typed title, "Kraut", replaces the stored one for the printout, and 2 is the highest
    // stage.
    auto h = run(start + "+rd\nKraut\n2\ne");
    const std::string& p = h.printer;
    EXPECT_NE(p.find("Kraut\r\n########## erstellt"), std::string::npos);
    EXPECT_NE(p.find("A-Baustein:  2V(+V-)(-V+)\r\nB_Baustein:  \r\nC_Baustein:  \r\nD_Baustein:  \r\n\r\nErsetzungsregeln"),
              std::string::npos);
    EXPECT_NE(p.find("R_Regel:  R\r\n\r\nA_Regel:  6F(+A-)6F(-A+)(A)\r\nB_Regel:  B\r\nC_Regel:  C\r\nD_Regel:  D\r\n\r\nWinkel"),
              std::string::npos);
    EXPECT_NE(p.find("Stufe 0 gepackt:\r\nA\r\n\r\nStufe 1 gepackt:\r\n6F(+A-)6F(-A+)(A)\r\n\r\nStufe 2 gepackt:\r\n"),
              std::string::npos);
    // In the full words the block text stands in place of A: the packed 6F(+A-) becomes
    // 6F(+2V(+V-)(-V+)-).
    EXPECT_NE(p.find("Stufe 0\r\n2V(+V-)(-V+)\r\n\r\n\r\nStufe 1\r\n6F(+2V(+V-)(-V+)-)"), std::string::npos);
    EXPECT_EQ(count(p, "gepackt:"), 3u);
    // Stages 0 to 2 are printed packed and then again in full, 3 + 3 = 6 headings.
    EXPECT_EQ(count(p, "\r\nStufe "), 6u);
    // Full lines are 70 characters long.
    size_t at = p.find("Stufe 2\r\n") + 9;
    // The 9 skipped characters are "Stufe 2" and its line end. The packed heading has a blank
    // after the 2, so the search lands on the full word, which is long enough to fill its first
    // line.
    EXPECT_EQ(p.find("\r\n", at) - at, 70u);
}

TEST_F(program, SavingUnderAnExistingNameAsksAgainOrReplaces) {
    // The first "muster" meets the existing file, and x asks for the name again. The second one
    // meets it too, and e leaves the dialog; the last e ends the program.
    auto h = run(start + "s\nmuster\nxmuster\ne" "e");
    EXPECT_EQ(h.exitcode, 0);
    EXPECT_EQ(count(h.transcript, "Die Datei gibt es schon, denke dir einen neuen Namen aus!\n"
                                  "Ausstieg mit <e> , sonst beliebige Taste\n"),
              2u);
    EXPECT_EQ(count(h.transcript, "(max 8 Buchst.,ohne Erweiterung .LIN)"), 2u);
    EXPECT_EQ(saved("muster"), builtin("muster"));
    EXPECT_NE(h.transcript.find("      muster.LIN"), std::string::npos);  // the listing, 16 wide
}

TEST_F(program, LoadingAMissingNameGivesASecondChance) {
    // The empty line confirms the message about the missing file. The second name is typed in
    // capitals and still has to find Koch.LIN.
    auto h = run(start + "lgibtsnicht\n\nKOCH\ne");
    EXPECT_EQ(h.exitcode, 0);
    EXPECT_EQ(count(h.transcript, "Die Datei gibt es nicht. Lies die Liste genauer.  <╝>\n"), 1u);
    EXPECT_EQ(count(h.transcript, "Gib den Dateinamen ein, Muster:    kraut \n    ohne Pfad und .LIN             "), 2u);
    EXPECT_NE(h.transcript.find("Es gilt Fraktal Kochkurve ."), std::string::npos);

    // Two misses keep the fractal that was there.
    auto h2 = run(start + "lnein\n\nnein\n\ne");
    // The dialog gives up after the second miss. The menu then shows muster again, which makes two
    // menus with the same title.
    EXPECT_EQ(count(h2.transcript, "Die Datei gibt es nicht."), 2u);
    EXPECT_EQ(count(h2.transcript, "Es gilt Fraktal Sierpinski-Muster ."), 2u);
}

TEST_F(program, ADamagedFileIsRefusedAndTheSetStays) {
    fs::create_directories(c / "fraktale" / "LinDaten");
    // 100 bytes are too few for a record, so the file is listed but cannot be decoded.
    std::ofstream(c / "fraktale" / "LinDaten" / "kurz.LIN", std::ios::binary) << std::string(100, 'x');
    // The directory exists before the program starts, with only the short file in it. Loading
    // zweig at the second try shows that the built-in files are still put there.
    auto h = run(start + "lkurz\n\nzweig\ne");
    EXPECT_NE(h.transcript.find("Die Datei ist unvollständig oder nicht lesbar.  <╝>\n"), std::string::npos);
    EXPECT_NE(h.transcript.find("Es gilt Fraktal Zweig farbig ."), std::string::npos);
}

TEST_F(program, AnEntryThatCannotBeLookedAtIsUnreadableAndTheProgramGoesOn) {
    fs::path dir = c / "fraktale" / "LinDaten";
    fs::create_directories(dir);
    // A link that points to itself exists as a directory entry, but following it fails with an
    // error. That is a different case from a missing file and from a short one.
    fs::create_symlink("muster.LIN", dir / "muster.LIN");
    fs::create_symlink("Koch.LIN", dir / "Koch.LIN");
    // At the start, then through "k" and "l".
    auto h = run(start + "\nzweig\nk\n\nwedel\nlkoch\n\nwedel\ne");
    EXPECT_EQ(h.exitcode, 0);
    // One message each for muster at the start, Koch through k and koch through l. After each,
    // Enter confirms it and the second try names a readable file.
    EXPECT_EQ(count(h.transcript, "Die Datei ist unvollständig oder nicht lesbar.  <╝>\n"), 3u);
    EXPECT_NE(h.transcript.find("Es gilt Fraktal Zweig farbig ."), std::string::npos);
    EXPECT_NE(h.transcript.find("Es gilt Fraktal Wedel"), std::string::npos);
}

TEST_F(program, StartsEvenWhenMusterCannotBeFound) {
    // A typed directory where there is nothing, and a wrong name at the second try.
    auto h = run(" 6c:\\nirgends\\\n\nnix\n\nz e");
    EXPECT_EQ(h.exitcode, 0);
    EXPECT_EQ(count(h.transcript, "Die Datei gibt es nicht. Lies die Liste genauer."), 2u);
    // The two blanks before the full stop enclose an empty title.
    EXPECT_NE(h.transcript.find("Es gilt Fraktal  .\n"), std::string::npos);
    EXPECT_NE(h.transcript.find("Achtung: mind. eine der Schrittweiten ist zu klein geworden."), std::string::npos);
    // drawpicture returns before it opens the graphics screen when the steps cannot be computed,
    // so no picture is recorded.
    EXPECT_TRUE(h.pictures.empty());
}

TEST_F(program, AFileThatCannotBeWrittenIsReported) {
    // A plain file stands where the typed path expects a directory, so nothing can be created
    // below it.
    std::ofstream(c / "datei") << "keine Mappe";
    auto h = run(" 6c:\\datei\\\n\nx\n\ns\nneu\n\ne");
    EXPECT_EQ(h.exitcode, 0);
    EXPECT_NE(h.transcript.find("Die Datei konnte nicht geschrieben werden. Laufwerk und Pfad prüfen.  <╝>\n"),
              std::string::npos);
    std::ifstream in(c / "datei");
    std::string kept((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The attempt to save must leave the file in the way unchanged.
    EXPECT_EQ(kept, "keine Mappe");
}

TEST_F(program, DirectoryChoicesAndTheGluedName) {
    // Key 6 with a directory lacking its backslash: the name is glued to it.
    fs::create_directories(c / "fraktale" / "LinDaten");
    auto h = run(" 6c:\\x\n\nmuster\n\ns\nkoch\ne");
    // The typed "c:\x" and the name "koch" join to "c:\xkoch.LIN", a file in the root of the drive
    // and not in a directory x.
    EXPECT_TRUE(fs::exists(c / "xkoch.LIN"));
    // Key a: drive A:, which is empty here.
    std::string a = (c / "a").string();
    setenv("MW_DRIVE_A", a.c_str(), 1);
    auto h2 = run(" a\nmuster\n\ne");
    // TearDown clears only MW_DRIVE_C, so drive A: must be cleared here or it would still be set
    // for later tests in this process.
    unsetenv("MW_DRIVE_A");
    EXPECT_NE(h2.transcript.find("Die Datei gibt es nicht."), std::string::npos);
}

TEST_F(program, BlackAndWhiteDrawsInWhite) {
    auto h = run(start + "fs\nz\ne");
    EXPECT_NE(h.transcript.find("gewählt ist der Modus schwarz-weiß\n"), std::string::npos);
    ASSERT_EQ(h.pictures.size(), 1u);
    const mw::picture& p = h.pictures[0];
    // The same pixel has colour 13 in the coloured picture of stage 0.
    EXPECT_EQ(p.at(128, 420), 15);  // muster's start point
}

TEST_F(program, AnExtendedKeyIsOneKeyWhereverOneKeyIsRead) {
    // The second code of an extended key must not count as a key of its own:
    // Alt+M (0, 50) would be "2" (drive B:), Ctrl+F8 (0, 101) "e" (the end),
    // Alt+F4 (0, 107) "k" (Koch), Up (0, 72) "H" typed into the title; the
    // title screen and the directory choice each take an Alt+M.
    auto h = run("{#0}{#50}{#0}{#50}{#0}{#101}+{#0}{#107}d{#0}{#72}\n\nz\ne");
    EXPECT_EQ(h.exitcode, 0);
    EXPECT_EQ(h.transcript.find("Die Datei gibt es nicht."), std::string::npos);
    // The menu comes up at the start and after Ctrl+F8, the second list, the printout and the
    // picture: five times, with muster still loaded.
    EXPECT_EQ(count(h.transcript, "Es gilt Fraktal Sierpinski-Muster ."), 5u);
    EXPECT_NE(h.printer.find("####\r\nSierpinski-Muster\r\n####"), std::string::npos);
    EXPECT_EQ(h.pictures.size(), 1u);

    // The same at the warning's "any key" and the question before replacing a file.
    // Alt+1 (0, 120) would be "x" (the grid dialog).
    auto h2 = run(start + "\xC3\xA4" "30\n{#0}{#120}s\nmuster\n{#0}{#101}x\ne");
    EXPECT_EQ(h2.exitcode, 0);
    EXPECT_NE(h2.transcript.find("zu klein geworden."), std::string::npos);
    EXPECT_EQ(h2.transcript.find("Einfügung eines Gitters"), std::string::npos);
    EXPECT_TRUE(fs::exists(c / "fraktale" / "LinDaten" / "x.LIN"));
    // If the extended key counted as two, its first code would answer the question and the "e"
    // would be typed in front of the x.
    EXPECT_FALSE(fs::exists(c / "fraktale" / "LinDaten" / "ex.LIN"));
}

TEST(programbinary, RunsHeadlessFromStartToEnd) {
    fs::path c = fs::temp_directory_path() / ("lsystem-binary-" + std::to_string(getpid()));
    // The drive is passed in the environment of the child process, so this test needs no fixture
    // and leaves its own environment alone.
    mw::scriptedrun r = mw::runbinary(PROGRAM_BIN, " \nz\ne", {"MW_DRIVE_C=" + c.string()});
    EXPECT_EQ(r.exitcode, 0);
    EXPECT_EQ(r.picturecount, 1);
    // Two directories have to go: the one the scripted run reports and the drive given to the
    // program.
    fs::remove_all(r.dir);
    fs::remove_all(c);
}
