// wireworld run through its executable as a user would, and its screens in-process.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "drives.h"
#include "platform/platform.h"
#include "testing.h"
#include "wireworld.h"

using mw::runbinary;
using mw::scriptedrun;
using mw::testing::count;
using namespace wireworld;
namespace fs = std::filesystem;

namespace {

std::string line(const std::string& screen, int row) {
    size_t pos = 0;
    for (int r = 1; r < row; ++r) pos = screen.find('\n', pos) + 1;
    return screen.substr(pos, screen.find('\n', pos) - pos);
}

std::string fresh() { return std::string(1716, static_cast<char>(wall)) + std::string(78, '\0'); }

char at(const std::string& field, int row, int column) { return field[(row - 1) * 78 + column - 1]; }

// The passes of a play in the transcript, each from its status line on.
std::vector<std::string> passes(const std::string& transcript) {
    const std::string status = "DRAHT_WELT_SPIEL        Zug ";
    std::vector<std::string> out;
    for (size_t at = transcript.find(status); at != std::string::npos;) {
        size_t next = transcript.find(status, at + 1);
        out.push_back(transcript.substr(at, next == std::string::npos ? std::string::npos : next - at));
        at = next;
    }
    return out;
}

// Line n of a pass: 0 its status line, 1 to 22 the field's rows.
std::string passline(const std::string& pass, int n) {
    size_t at = 0;
    for (int k = 0; k < n; ++k) at = pass.find('\n', at) + 1;
    return pass.substr(at, pass.find('\n', at) - at);
}

// The first characters of text, as many bytes as start has.
std::string begin(const std::string& text, const std::string& start) { return text.substr(0, start.size()); }

}  // namespace

TEST(Mainscreen, ShowsTheRulesAndTheMenuAndEndsOnZ) {
    scriptedrun r = runbinary(PROGRAM_BIN, "x9{f1}{#0}{#44}z");
    EXPECT_EQ(r.exitcode, 0);
    const std::vector<std::string> expected = {
        "DRAHTWELT",
        "",
        std::string(72, '*'),
        "Regeln: Es gibt vier Zelltypen, nämlich",
        "        Wand = ▓  Kopf = ■  Schwanz = ∙  Draht =  (schwarz)",
        "",
        "        Wand    bleibt  Wand",
        "        Kopf    wird    Schwanz",
        "        Schwanz wird    Draht",
        "        Draht   wird    Kopf   genau dann, wenn",
        "                               1 oder 2 Köpfe unter den 8 Nachbarn sind.",
        std::string(72, '*'),
        "",
        "-1- Feld editieren (Drahtwelt aufbauen oder weiterbauen)",
        "-2- Spielen",
        "-3- Feld laden tippe zB.  feld1.dat",
        "-4- Feld speichern",
        "-5- Quellrhythmus ändern",
        "-z- Programm verlassen",
        "",
    };
    for (size_t i = 0; i < expected.size(); ++i) EXPECT_EQ(line(r.screen, static_cast<int>(i + 1)), expected[i]);
    EXPECT_EQ(count(r.transcript, "\f"), 1);  // the keys that are no choice left it standing
    EXPECT_EQ(r.sound, "");
}

TEST(Mainscreen, LabelsAreBrightAndTextsDimButPlayStaysBright) {
    mw::headlesshost h;
    EXPECT_EQ(mw::runprogram(h, [] {
        mainscreen();
        return 0;
    }), 0);
    const mw::frame screen = h.screen();
    auto attr = [&](int column, int row) { return screen.text[(row - 1) * mw::textcols + column - 1].attr; };
    for (int row = 14; row <= 19; ++row) {
        EXPECT_EQ(attr(1, row), 15) << row;
        EXPECT_EQ(attr(5, row), row == 15 ? 15 : 7) << row;
    }
}

TEST(Editor, PlacesCellsAndItsCursorWrapsInAllFourDirections) {
    // From row 1, column 1: up to row 22, left to column 78; the cell keys move right, 78 to 1;
    // down from 22 to 1, and the letters H, P, K, M as the cursor keys.
    scriptedrun r = runbinary(PROGRAM_BIN, "1{up}{left}k.q{down}PKMH {#0}{#72}wm4feld1.dat\nz");
    ASSERT_EQ(r.exitcode, 0);
    std::string f = r.file("feld1.dat");  // where the program was started
    ASSERT_EQ(f.size(), 1794u);
    EXPECT_EQ(at(f, 22, 78), static_cast<char>(head));
    EXPECT_EQ(at(f, 22, 1), static_cast<char>(tail));
    EXPECT_EQ(at(f, 22, 2), 'Q');
    EXPECT_EQ(at(f, 1, 3), ' ');
    EXPECT_EQ(at(f, 22, 4), static_cast<char>(wall));
    std::string rest = f;
    for (auto [r, c] : {std::pair{22, 78}, {22, 1}, {22, 2}, {1, 3}}) rest[(r - 1) * 78 + c - 1] = static_cast<char>(wall);
    EXPECT_EQ(rest, fresh());
    // The editor's screen: its header, the rows from screen row 2, its footer.
    const std::string t = r.transcript;
    EXPECT_NE(t.find("AUFBAU: Draht:<Space> Kopf:<k> Schwanz:<.> Wand:<w> Quelle<q>\n"), std::string::npos);
    EXPECT_NE(t.find("SPIELEN:<s> Draht_Inhalt löschen:<l> alles löschen:<!>, zum Menue <m>"), std::string::npos);
}

TEST(Editor, ClearingTheWiresKeepsSourcesAndClearingAllStartsAgain) {
    // A head, a tail, a source and a wall; "l" makes the first three wire, the source stays one.
    scriptedrun r = runbinary(PROGRAM_BIN, "1k.qw l m4a.dat\n1kqq!k.m4b.dat\nz");
    ASSERT_EQ(r.exitcode, 0);
    std::string a = r.file("a.dat");
    EXPECT_EQ(a.substr(0, 5), std::string("  Q") + static_cast<char>(wall) + " ");
    // After "!" the field is walls again and the cursor back at row 1, column 1.
    std::string b = r.file("b.dat");
    std::string expected = fresh();
    expected[0] = static_cast<char>(head);
    expected[1] = static_cast<char>(tail);
    EXPECT_EQ(b, expected);
    EXPECT_EQ(count(r.transcript, "AUFBAU:"), 3);
}

TEST(Play, ShowsEachGenerationBeforeTheNextAndASourceFiringAsTheta) {
    // A source in column 3 with wire to its right; "s" plays, twelve keys make twelve more passes.
    scriptedrun r = runbinary(PROGRAM_BIN, "1{right}{right}q    s" + std::string(12, ' ') + "m2mz");
    ASSERT_EQ(r.exitcode, 0);
    std::vector<std::string> p = passes(r.transcript);
    ASSERT_EQ(p.size(), 13u + 1u);
    std::vector<int> firing;
    for (size_t k = 0; k < 13; ++k) {
        EXPECT_EQ(passline(p[k], 0),
                  "DRAHT_WELT_SPIEL        Zug " + std::to_string(k) + "<╜> " + std::string(23, ' ') + "zum Menue <m>");
        if (p[k].find("Θ") != std::string::npos) firing.push_back(static_cast<int>(k));
    }
    EXPECT_EQ(firing, (std::vector<int>{2, 7, 12}));
    // The head it sends out runs along the wire: at Zug 3 on the source, at Zug 4 beside it.
    EXPECT_EQ(begin(passline(p[2], 1), "▓▓Θ    ▓"), "▓▓Θ    ▓");
    EXPECT_EQ(begin(passline(p[3], 1), "▓▓■    ▓"), "▓▓■    ▓");
    EXPECT_EQ(begin(passline(p[4], 1), "▓▓Q■   ▓"), "▓▓Q■   ▓");
    std::string walls;
    for (int k = 0; k < 78; ++k) walls += "▓";
    EXPECT_EQ(passline(p[4], 2), walls);
    EXPECT_EQ(passline(p[4], 22), walls);
    // Playing again starts the count again, from the last generation.
    EXPECT_EQ(p[13].substr(0, 30), "DRAHT_WELT_SPIEL        Zug 0<");
    EXPECT_EQ(count(r.transcript, "▓bleibt▓  ■ wird ∙  ∙ wird Draht  Draht wird ■ <-->( ■ oder■■ unter 8 Nachbarn)\n"), 2);
}

TEST(Play, AnExtendedKeyIsOnePassAndItsScanCodeNoM) {
    scriptedrun r = runbinary(PROGRAM_BIN, "2{#0}{#109}{f1}mz");
    ASSERT_EQ(r.exitcode, 0);
    EXPECT_EQ(passes(r.transcript).size(), 3u);
}

TEST(Play, ASourceClearedWithTheWiresIsWireOnceAndFiresAgain) {
    // Rhythm 5 without phase shift: the source in column 1 fires at Zug 4; "l" after Zug 5
    // leaves it wire for the first pass of the next play, then "Q", and it fires at Zug 4 again.
    scriptedrun r = runbinary(PROGRAM_BIN, "55\nn1qm2     m1lm2     mz");
    ASSERT_EQ(r.exitcode, 0);
    std::vector<std::string> p = passes(r.transcript);
    ASSERT_EQ(p.size(), 12u);
    EXPECT_EQ(begin(passline(p[4], 1), "Θ▓"), "Θ▓");
    EXPECT_EQ(begin(passline(p[5], 1), "■▓"), "■▓");
    EXPECT_EQ(begin(passline(p[6], 1), " ▓"), " ▓");  // wire, then a source again
    EXPECT_EQ(begin(passline(p[7], 1), "Q▓"), "Q▓");
    EXPECT_EQ(begin(passline(p[10], 1), "Θ▓"), "Θ▓");
}

TEST(Fieldfiles, ForeignBytesAreShownAsGlyphsAndComeBackWhenSaved) {
    mw::testing::tempdir d("wireworld");
    std::string f = fresh();
    const std::string foreign = std::string("\x07\x08\x0A\x0D\x00\x1B", 6);
    f.replace(0, 6, foreign);
    f[1716] = 'Q';
    std::ofstream(d.path + "/alt.dat", std::ios::binary) << f;
    scriptedrun r = runbinary(PROGRAM_BIN, "3a:\\ALT.DAT\n1m4a:\\neu.dat\nz", {"MW_DRIVE_A=" + d.path});
    ASSERT_EQ(r.exitcode, 0);
    EXPECT_EQ(r.sound, "");
    EXPECT_EQ(d.file("neu.dat"), f);
    // The editor's row 1 holds the six glyphs where the bytes are.
    EXPECT_NE(r.transcript.find("\n•◘◙♪ ←▓▓▓"), std::string::npos);
}

TEST(Fieldfiles, WhatCannotBeReadOrWrittenIsReportedAndTheFieldStays) {
    mw::testing::tempdir d("wireworld");
    std::string f = fresh();
    f[0] = static_cast<char>(head);
    std::ofstream(d.path + "/kurz.dat", std::ios::binary) << f.substr(0, 1793);
    std::ofstream(d.path + "/alt.dat", std::ios::binary) << "alt";
    std::ofstream(d.path + "/datei", std::ios::binary) << "keine Mappe";
    scriptedrun r = runbinary(PROGRAM_BIN, "1q m3a:\\kurz.dat\nx3a:\\nichtda\nx4a:\\datei\\x.dat\nx4a:\\neu.dat\nz", {"MW_DRIVE_A=" + d.path});
    ASSERT_EQ(r.exitcode, 0);
    EXPECT_NE(r.transcript.find("Name :\na:\\kurz.dat\nDie Datei a:\\kurz.dat kann nicht gelesen werden.\n"),
              std::string::npos);
    EXPECT_NE(r.transcript.find("Die Datei a:\\nichtda kann nicht gelesen werden.\n"), std::string::npos);
    EXPECT_NE(r.transcript.find("Die Datei a:\\datei\\x.dat kann nicht geschrieben werden.\n"), std::string::npos);
    std::string expected = fresh();
    expected[0] = 'Q';
    expected[1] = ' ';
    EXPECT_EQ(d.file("neu.dat"), expected);
    EXPECT_EQ(d.file("datei"), "keine Mappe");
}

TEST(Rhythm, OnlyWholeNumbersFrom1To255AreTaken) {
    scriptedrun r = runbinary(PROGRAM_BIN, "5\n0\n256\nabc\n3.5\n255\nj5 7\nnz");
    ASSERT_EQ(r.exitcode, 0);
    EXPECT_EQ(r.sound, "220 200\n220 200\n220 200\n220 200\n220 200\n");
    const std::string t = r.transcript;
    EXPECT_NE(t.find("Eine Quelle Q gibt z.Z. nach 5 Takten neue Köpfe aus.\nNeuer Quellrhythmus: \n"), std::string::npos);
    EXPECT_EQ(count(t, "Neuer Quellrhythmus: "), 6 + 1);
    EXPECT_NE(t.find("Eine Quelle Q gibt z.Z. nach 255 Takten neue Köpfe aus."), std::string::npos);
    EXPECT_NE(t.find("Die Quellen fangen entsprechend ihrer x-Stellung an zu pumpen.\n"
                     "Soll diese Phasenverschiebung wirksam sein? j/n "),
              std::string::npos);
}

TEST(Fieldfiles, AFileSizeLimitFailsTheSaveAsAFullDiskWould) {
    mw::testing::tempdir d("wireworld");
    std::ofstream(d.path + "/feld.dat", std::ios::binary) << "alt";
    // In a child, as after ulimit -f 1: the field does not fit.
    pid_t child = fork();
    if (child == 0) {
        mw::preparehostprocess();
        rlimit small{1024, 1024};
        setrlimit(RLIMIT_FSIZE, &small);
        setenv("MW_DRIVE_A", d.path.c_str(), 1);
        mw::headlesshost h("1q m4a:\\feld.dat\nxz");
        int code = mw::runprogram(h, wireworld::info, wireworld::run);
        bool said = h.transcript.find("Die Datei a:\\feld.dat kann nicht geschrieben werden.\n") != std::string::npos;
        if (code != 0 || !said) std::fprintf(stderr, "exit code %d, the screen:\n%s", code, h.screentext().c_str());
        _exit(code == 0 && said ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << WTERMSIG(status);
    EXPECT_EQ(WEXITSTATUS(status), 0) << "the run did not go on to its end with the message";
    EXPECT_EQ(d.names(), std::vector<std::string>{"feld.dat"});
    EXPECT_EQ(d.file("feld.dat"), "alt");
}

TEST(Editor, APointerPutsTheElementLastChosenAndADragDrawsAWireOfIt) {
    // A click at first puts wire (row 2, column 13), and the cursor stays
    // there: "k" makes it a head and chooses the head. A drag draws heads
    // along row 6 from column 2 to 11; "q" at the cursor, on its last cell,
    // makes a source, and the next click one more. The editor's heading and
    // key line are no field: beside their hints a click does nothing.
    scriptedrun r = runbinary(PROGRAM_BIN, "1{click 100 40}k{drag 8 100 80 100}q{click 400 300}{click 600 4}{click 600 380}"
                                           "m4f.dat\nz");
    ASSERT_EQ(r.exitcode, 0);
    std::string f = r.file("f.dat");
    ASSERT_EQ(f.size(), 1794u);
    std::string want = fresh();
    auto put = [&](int row, int column, uint8_t c) { want[(row - 1) * 78 + column - 1] = static_cast<char>(c); };
    put(2, 13, head);
    for (int c = 2; c <= 10; ++c) put(6, c, head);
    put(6, 11, 'Q');
    put(18, 51, 'Q');
    EXPECT_EQ(f, want);
}

TEST(Shippedfields, EachCircuitRunsAsItShould) {
    // Where heads come by in the first 300 generations, with their period
    // (0: any), and where none may come: a diode each way, two clocks, three
    // OR and three XOR gates fed with A alone, B alone and both.
    struct cell {
        int row, column, period;
    };
    struct row {
        const char* name;
        std::vector<cell> heads;
        std::vector<cell> none;
    };
    const row rows[] = {
        {"feld1.dat", {{4, 76, 12}}, {{16, 76, 0}}},
        {"diode.dat", {{6, 76, 5}}, {{16, 76, 0}}},
        {"takt.dat", {{6, 76, 10}, {16, 76, 22}}, {}},
        {"oder.dat", {{11, 26, 5}, {11, 52, 5}, {11, 78, 5}}, {{13, 4, 0}, {9, 30, 0}}},
        {"xoder.dat", {{11, 26, 5}, {11, 52, 5}}, {{11, 78, 0}, {14, 4, 0}, {8, 30, 0}}},
    };
    for (const row& r : rows) {
        std::optional<std::string> bytes = mw::readhostfile(fs::path(FELDER_DIR) / r.name, fieldfilesize + 1);
        ASSERT_TRUE(bytes && bytes->size() == fieldfilesize) << r.name;
        fieldbytes f;
        std::copy(bytes->begin(), bytes->end(), f.begin());
        wireworldstate s = freshstate();
        decodefield(s, f);
        std::vector<std::vector<int>> seen(r.heads.size()), unwanted(r.none.size());
        for (int g = 1; g <= 300; ++g) {
            generation(s);
            for (size_t k = 0; k < r.heads.size(); ++k)
                if (s.now().at(r.heads[k].row, r.heads[k].column) == head) seen[k].push_back(g);
            for (size_t k = 0; k < r.none.size(); ++k)
                if (s.now().at(r.none[k].row, r.none[k].column) == head) unwanted[k].push_back(g);
        }
        for (size_t k = 0; k < r.heads.size(); ++k) {
            ASSERT_GE(seen[k].size(), 3u) << r.name << " " << r.heads[k].row << "," << r.heads[k].column;
            for (size_t i = 1; i < seen[k].size(); ++i)
                EXPECT_EQ(seen[k][i] - seen[k][i - 1], r.heads[k].period) << r.name << " " << r.heads[k].column;
        }
        for (size_t k = 0; k < r.none.size(); ++k)
            EXPECT_TRUE(unwanted[k].empty()) << r.name << " " << r.none[k].row << "," << r.none[k].column;
    }
}

TEST(Shippedfields, CopiedIntoTheWorkingFolderAndLoadedByName) {
    mw::testing::tempdir home("wireworld");
    const std::string work = home.path + "/Dokumente/Mathe-Werkstatt";
    fs::create_directories(work);
    std::ofstream(work + "/takt.dat") << "mein eigenes";
    const std::vector<std::string> env = {"HOME=" + home.path, "XDG_CONFIG_HOME=" + home.path + "/config",
                                          "XDG_DOCUMENTS_DIR=" + home.path + "/Dokumente"};
    auto inwork = [&](const std::string&) {
        if (chdir(work.c_str()) != 0) _exit(99);
    };
    // Loaded as the menu suggests it, and played: the clock's first head.
    scriptedrun r = runbinary(PROGRAM_BIN, "3feld1.dat\n2mz", env, inwork);
    ASSERT_EQ(r.exitcode, 0);
    EXPECT_EQ(r.transcript.find("kann nicht gelesen werden"), std::string::npos);
    const std::vector<std::string> p = passes(r.transcript);
    ASSERT_EQ(p.size(), 1u);
    EXPECT_EQ(begin(passline(p[0], 9), "▓▓▓∙■"), "▓▓▓∙■");
    for (const char* name : {"feld1.dat", "diode.dat", "oder.dat", "xoder.dat"})
        EXPECT_EQ(fs::file_size(work + "/" + name), fieldfilesize) << name;
    std::ifstream kept(work + "/takt.dat");
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(kept), {}), "mein eigenes");
    // Anywhere else nothing is copied.
    scriptedrun elsewhere = runbinary(PROGRAM_BIN, "3feld1.dat\nxz", env);
    EXPECT_NE(elsewhere.transcript.find("Die Datei feld1.dat kann nicht gelesen werden."), std::string::npos);
    EXPECT_FALSE(fs::exists(elsewhere.dir + "/feld1.dat"));
}
