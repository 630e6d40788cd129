// The field without a screen: the rules, the sources and the field files.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <vector>

#include "testing.h"
#include "wireworld.h"

using namespace wireworld;
namespace fs = std::filesystem;

namespace {

// Wire along the given cells of a fresh field.
wireworldstate withwire(const std::vector<std::pair<int, int>>& cells) {
    wireworldstate s = freshstate();
    for (auto [r, c] : cells) place(s, r, c, cellkind::wire);
    return s;
}

int count(const board& b, uint8_t cell) {
    int n = 0;
    for (int i = 1; i <= fieldrows; ++i)
        for (int j = 1; j <= fieldcolumns; ++j) n += b.at(i, j) == cell;
    return n;
}

bool samefield(const board& a, const board& b) {
    for (int i = 1; i <= fieldrows; ++i)
        for (int j = 1; j <= fieldcolumns; ++j)
            if (a.at(i, j) != b.at(i, j)) return false;
    return true;
}

// The steps of a play at which the source in the given place is shown firing.
std::vector<uint32_t> firingsteps(wireworldstate s, int row, int column, uint32_t upto) {
    std::vector<uint32_t> at;
    for (s.steps = 1; s.steps <= upto;) {
        if (shown(s, row, column) == firing) at.push_back(s.steps);
        generation(s);
    }
    return at;
}

std::string text(const fieldbytes& b) { return std::string(b.begin(), b.end()); }

// A drive A: of its own, and the environment put back after it.
struct drivea : ::testing::Test {
    mw::testing::tempdir dir{"wireworld"};
    void SetUp() override { setenv("MW_DRIVE_A", dir.path.c_str(), 1); }
    void TearDown() override { unsetenv("MW_DRIVE_A"); }
    void put(const std::string& name, const std::string& bytes) const {
        std::ofstream(dir.path + "/" + name, std::ios::binary) << bytes;
    }
};

}  // namespace

// --- the rules ---

TEST(Rules, AnElectronCirculatesInALoopAndDiesAtAWireEnd) {
    // A ring of eight cells, each touching two others, with the electron heading right.
    wireworldstate s = withwire({{2, 3}, {2, 4}, {2, 5}, {3, 2}, {3, 6}, {4, 3}, {4, 4}, {4, 5}});
    place(s, 2, 3, cellkind::tail);
    place(s, 2, 4, cellkind::head);
    const board start = s.now();
    for (int g = 1; g <= 8; ++g) {
        generation(s);
        EXPECT_EQ(count(s.now(), head), 1) << g;
        EXPECT_EQ(count(s.now(), tail), 1) << g;
    }
    EXPECT_TRUE(samefield(s.now(), start));
    EXPECT_EQ(s.now().at(2, 5), wire);
    generation(s);
    EXPECT_EQ(s.now().at(2, 5), head);

    // On a straight wire it runs to the end and is gone.
    std::vector<std::pair<int, int>> line;
    for (int c = 2; c <= 10; ++c) line.push_back({10, c});
    s = withwire(line);
    place(s, 10, 2, cellkind::tail);
    place(s, 10, 3, cellkind::head);
    for (int g = 0; g < 7; ++g) generation(s);
    EXPECT_EQ(s.now().at(10, 10), head);
    generation(s);
    EXPECT_EQ(s.now().at(10, 10), tail);
    generation(s);
    EXPECT_EQ(count(s.now(), head) + count(s.now(), tail), 0);
    EXPECT_EQ(count(s.now(), wire), 9);
}

TEST(Rules, AWireBecomesAHeadWithOneOrTwoHeadsAround) {
    const std::pair<int, int> around[] = {{4, 9}, {4, 10}, {4, 11}, {5, 9}};
    const uint8_t expected[] = {wire, head, head, wire, wire};
    for (int n = 0; n <= 4; ++n) {
        wireworldstate s = withwire({{5, 10}});
        for (int k = 0; k < n; ++k) place(s, around[k].first, around[k].second, cellkind::head);
        EXPECT_EQ(headsaround(s.now(), 5, 10), n);
        generation(s);
        EXPECT_EQ(s.now().at(5, 10), expected[n]) << n << " heads";
        for (int k = 0; k < n; ++k) EXPECT_EQ(s.now().at(around[k].first, around[k].second), tail);
    }
}

TEST(Rules, TheFieldDoesNotWrap) {
    wireworldstate s = withwire({{1, 1}, {1, 78}, {22, 40}});
    for (auto [r, c] : {std::pair{22, 1}, {22, 78}, {1, 77}, {2, 77}}) place(s, r, c, cellkind::head);
    place(s, 21, 40, cellkind::head);
    place(s, 1, 40, cellkind::head);
    EXPECT_EQ(headsaround(s.now(), 1, 1), 0);   // row 22 and column 78 are far away
    EXPECT_EQ(headsaround(s.now(), 1, 78), 2);  // only rows 1 and 2
    EXPECT_EQ(headsaround(s.now(), 22, 40), 1); // row 1 is not below row 22
    generation(s);
    EXPECT_EQ(s.now().at(1, 1), wire);
    EXPECT_EQ(s.now().at(1, 78), head);
    EXPECT_EQ(s.now().at(22, 40), head);
    // Walls stay walls in both boards.
    EXPECT_EQ(count(s.now(), wall), 1716 - 9);
}

// --- sources ---

TEST(Sources, FireByRhythmFromTheirColumnOrAllTogether) {
    wireworldstate s = freshstate();
    place(s, 5, 3, cellkind::source);
    place(s, 8, 40, cellkind::source);
    EXPECT_EQ(firingsteps(s, 5, 3, 15), (std::vector<uint32_t>{3, 8, 13}));
    EXPECT_EQ(firingsteps(s, 8, 40, 50), (std::vector<uint32_t>{40, 45, 50}));
    s.phaseshift = 'n';
    EXPECT_EQ(firingsteps(s, 5, 3, 15), (std::vector<uint32_t>{5, 10, 15}));
    EXPECT_EQ(firingsteps(s, 8, 40, 15), (std::vector<uint32_t>{5, 10, 15}));
    s.phaseshift = 'J';  // only "j" is on
    s.rhythm = 2;
    EXPECT_EQ(firingsteps(s, 5, 3, 6), (std::vector<uint32_t>{2, 4, 6}));
}

TEST(Sources, ASourceShowsFiringThenAsAHeadThenAsQAndFeedsItsWire) {
    wireworldstate s = withwire({{5, 4}, {5, 5}, {5, 6}});
    place(s, 5, 3, cellkind::source);
    std::string seen;
    std::string wire4;
    for (s.steps = 1; s.steps <= 10;) {
        seen += static_cast<char>(shown(s, 5, 3));
        wire4 += static_cast<char>(shown(s, 5, 4));
        generation(s);
    }
    const char Q = 'Q', F = static_cast<char>(firing), H = static_cast<char>(head);
    const char T = static_cast<char>(tail), W = ' ';
    EXPECT_EQ(seen, (std::string{Q, Q, F, H, Q, Q, Q, F, H, Q}));
    // The wire beside it sees the head of step 4 and carries it on.
    EXPECT_EQ(wire4, (std::string{W, W, W, W, H, T, W, W, W, H}));
}

TEST(Sources, AfterClearingTheWiresASourceIsWireOnceAndThenFiresAgain) {
    wireworldstate s = freshstate();
    s.phaseshift = 'n';
    place(s, 5, 3, cellkind::source);
    for (s.steps = 1; s.steps <= 5;) generation(s);  // fired at step 5: a head now
    ASSERT_EQ(s.now().at(5, 3), head);
    clearwires(s);
    EXPECT_TRUE(s.issource(5, 3));
    s.steps = 1;
    std::string seen;
    while (s.steps <= 10) {
        seen += static_cast<char>(shown(s, 5, 3));
        generation(s);
    }
    EXPECT_EQ(seen, std::string(" QQQ") + static_cast<char>(firing) + static_cast<char>(head) + "QQQ" +
                        static_cast<char>(firing));
}

// --- field files ---

TEST(Fieldfiles, AFreshFieldIsWallsAndARowOfZeros) {
    fieldbytes b = encodefield(freshstate());
    EXPECT_EQ(text(b), std::string(1716, static_cast<char>(wall)) + std::string(78, '\0'));
}

TEST(Fieldfiles, AnyBytesComeBackAsTheyWereLoaded) {
    std::mt19937 random(15);
    for (int round = 0; round < 20; ++round) {
        fieldbytes in;
        for (uint8_t& c : in) c = random() % 4 == 0 ? 'Q' : static_cast<uint8_t>(random());
        wireworldstate s = freshstate();
        decodefield(s, in);
        EXPECT_EQ(text(encodefield(s)), text(in));
        EXPECT_EQ(s.boards[0].at(23, 5), in[22 * 78 + 4]);
        EXPECT_EQ(s.boards[1].at(23, 5), in[22 * 78 + 4]);
    }
}

TEST(Fieldfiles, ASavedSourceIsWhereItsFlagIs) {
    // Typed over in the editor: the other board still holds its "Q", but the source is gone.
    wireworldstate s = freshstate();
    place(s, 5, 3, cellkind::source);
    place(s, 5, 3, cellkind::wire);
    ASSERT_EQ(s.next().at(5, 3), source);
    EXPECT_EQ(encodefield(s)[4 * 78 + 2], wire);

    // Cleared with "l" one pass after it fired: neither board holds a "Q", yet it stays a source.
    s = freshstate();
    s.phaseshift = 'n';
    place(s, 5, 3, cellkind::source);
    for (s.steps = 1; s.steps <= 6;) generation(s);
    ASSERT_EQ(s.now().at(5, 3), source);
    ASSERT_EQ(s.next().at(5, 3), head);
    clearwires(s);
    EXPECT_EQ(encodefield(s)[4 * 78 + 2], source);
}

TEST_F(drivea, AFieldFileIsReadWholeOrNotAtAll) {
    fieldbytes b = encodefield(freshstate());
    b[100] = 'Q';
    const std::string bytes = text(b);
    put("genau.dat", bytes);
    put("lang.dat", bytes + "mehr");
    put("kurz.dat", bytes.substr(0, 1793));
    fs::create_directory(dir.path + "/ordner.dat");
    ASSERT_EQ(mkfifo((dir.path + "/rohr.dat").c_str(), 0600), 0);  // must not wait for a writer
    ASSERT_TRUE(readfield("a:\\GENAU.DAT"));
    EXPECT_EQ(text(*readfield("a:\\GENAU.DAT")), bytes);
    EXPECT_EQ(text(*readfield("a:lang.dat")), bytes);
    for (const char* name : {"a:\\kurz.dat", "a:\\ordner.dat", "a:\\rohr.dat", "a:\\nichtda.dat", "q:\\x.dat", "",
                             "a:\\genau.dat\\", "a:\\genau.dat\\."})
        EXPECT_FALSE(readfield(name)) << name;
}

TEST_F(drivea, ASaveReplacesTheFileWholeOrLeavesItAsItWas) {
    wireworldstate s = freshstate();
    place(s, 1, 1, cellkind::source);
    ASSERT_TRUE(writefield("a:\\neu\\Feld1.dat", encodefield(s)));
    EXPECT_EQ(dir.file("neu/Feld1.dat"), text(encodefield(s)));
    // An existing name is replaced whatever its case.
    ASSERT_TRUE(writefield("a:\\NEU\\feld1.DAT", encodefield(freshstate())));
    EXPECT_EQ(dir.file("neu/Feld1.dat"), text(encodefield(freshstate())));
    EXPECT_EQ(std::distance(fs::directory_iterator(dir.path + "/neu"), fs::directory_iterator()), 1);

    // A disk that takes only part of the file: the write fails after 1000 bytes.
    put("alt.dat", "die alte Datei");
    signal(SIGXFSZ, SIG_IGN);
    rlimit old;
    getrlimit(RLIMIT_FSIZE, &old);
    rlimit small = old;
    small.rlim_cur = 1000;
    setrlimit(RLIMIT_FSIZE, &small);
    bool written = writefield("a:\\alt.dat", encodefield(s));
    setrlimit(RLIMIT_FSIZE, &old);
    signal(SIGXFSZ, SIG_DFL);
    EXPECT_FALSE(written);
    EXPECT_EQ(dir.file("alt.dat"), "die alte Datei");
    EXPECT_EQ(std::distance(fs::directory_iterator(dir.path), fs::directory_iterator()), 2);  // neu, alt.dat

    // A name that ends in a directory makes no file of the directory's name.
    for (const char* name : {"a:\\mappe\\", "a:\\mappe/", "a:\\mappe\\.", "a:\\mappe\\x\\..", "a:", "a:\\mappe\\ ", "  "})
        EXPECT_FALSE(writefield(name, encodefield(s))) << name;
    EXPECT_FALSE(fs::exists(dir.path + "/mappe"));

    put("datei", "keine Mappe");
    EXPECT_FALSE(writefield("a:\\datei\\x.dat", encodefield(s)));
    EXPECT_FALSE(writefield("a:\\neu", encodefield(s)));
    EXPECT_FALSE(writefield("q:\\x.dat", encodefield(s)));
    EXPECT_EQ(dir.file("datei"), "keine Mappe");
}

// --- the editor under the pointer ---

TEST(Pointer, AStrokeCrossesTheFieldsCellsFromTheSecondScreenRowOn) {
    struct row {
        int x1, y1, x2, y2;
        std::vector<fieldplace> cells;
    };
    const row rows[] = {
        {0, 16, 0, 16, {{1, 1}}},
        {623, 367, 623, 367, {{22, 78}}},
        {4, 4, 4, 4, {}},          // the editor's heading
        {4, 370, 4, 370, {}},      // its key line
        {630, 20, 630, 20, {}},    // the screen's last two columns
        {4, 20, 30, 20, {{1, 1}, {1, 2}, {1, 3}, {1, 4}}},
        {12, 10, 12, 40, {{1, 2}, {2, 2}}},
    };
    for (const row& r : rows) EXPECT_EQ(fieldstroke(r.x1, r.y1, r.x2, r.y2), r.cells) << r.x1 << "," << r.y1;
}
