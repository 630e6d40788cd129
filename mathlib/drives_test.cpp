// DOS paths on the host drives, and whole files read and replaced there.
#include "drives.h"

#include <gtest/gtest.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <random>

#include "headless/headless.h"
#include "platform/files/folders.h"
#include "testing.h"

using namespace mw;
namespace fs = std::filesystem;

namespace {

// Drives A: and C: of their own for each test, run from a current directory of
// its own, and the environment put back after it.
struct drives : ::testing::Test {
    fs::path base, c, a, cwd;
    void SetUp() override {
        base = fs::temp_directory_path() / ("mw-drives-" + std::to_string(getpid()));
        fs::remove_all(base);
        c = base / "c";
        a = base / "a";
        fs::create_directories(c);
        fs::create_directories(a);
        fs::create_directories(base / "here");
        setenv("MW_DRIVE_C", c.c_str(), 1);
        setenv("MW_DRIVE_A", a.c_str(), 1);
        cwd = fs::current_path();
        fs::current_path(base / "here");
    }
    void TearDown() override {
        fs::current_path(cwd);
        fs::remove_all(base);
        unsetenv("MW_DRIVE_C");
        unsetenv("MW_DRIVE_A");
    }
    static void put(const fs::path& p, const std::string& bytes) {
        fs::create_directories(p.parent_path());
        std::ofstream(p, std::ios::binary) << bytes;
    }
    static std::string get(const fs::path& p) {
        std::ifstream in(p, std::ios::binary);
        return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    }
};

// Whether p names root itself or something below it, by its names alone.
bool inside(const fs::path& p, const fs::path& root) {
    fs::path rel = p.lexically_normal().lexically_relative(root.lexically_normal());
    if (root == ".") rel = p.lexically_normal();
    return !rel.empty() && *rel.begin() != "..";
}

}  // namespace

TEST_F(drives, PathsMapToTheDriveDirectories) {
    EXPECT_EQ(*hostpath("c:\\fraktale\\LinDaten\\meinWeg.LIN"), c / "fraktale" / "LinDaten" / "meinWeg.LIN");
    EXPECT_EQ(*hostpath("A:\\x.LIN"), a / "x.LIN");
    EXPECT_EQ(*hostpath("c:/x/y.LIN"), c / "x" / "y.LIN");
    EXPECT_EQ(*hostpath("\\x.LIN"), c / "x.LIN");                          // the root of C:
    EXPECT_EQ(*hostpath("sub\\x.LIN"), fs::path(".") / "sub" / "x.LIN");  // the current directory
    EXPECT_EQ(*hostpath("feld1.dat"), fs::path(".") / "feld1.dat");
    // The directory c:\x typed without its backslash is glued to the name.
    EXPECT_EQ(*hostpath(std::string("c:\\x") + "koch" + ".LIN"), c / "xkoch.LIN");
    // Blanks at the end of a name are no part of it, as on a DOS disk: a slip of
    // the space bar makes no file that a name typed without it never finds.
    EXPECT_EQ(*hostpath("feld1.dat "), fs::path(".") / "feld1.dat");
    EXPECT_EQ(*hostpath("c:\\daten  \\x.LIN  "), c / "daten" / "x.LIN");
    EXPECT_EQ(*hostpath("c:\\ x"), c / " x");
    EXPECT_EQ(*hostpath("   "), fs::path("."));
    EXPECT_FALSE(hostpath("q:\\x.LIN"));  // a drive nobody set up
    EXPECT_FALSE(hostpath(std::string("c:\\a\0b.LIN", 10)));
}

TEST_F(drives, NamesMatchWithoutRegardToCase) {
    put(c / "FRAKTALE" / "linDaten" / "MEINWEG.lin", "x");
    EXPECT_EQ(*hostpath("c:\\fraktale\\LinDaten\\meinWeg.LIN"), c / "FRAKTALE" / "linDaten" / "MEINWEG.lin");
    put(c / "Über" / "Äste.LIN", "x");
    EXPECT_EQ(*hostpath("c:\\\x9A" "BER\\\x84STE.LIN"), c / "Über" / "Äste.LIN");  // ÜBER\äSTE in code page 437
    // A new name keeps the spelling it was typed in.
    EXPECT_EQ(*hostpath("c:\\FRAKTALE\\Neu.dat"), c / "FRAKTALE" / "Neu.dat");
    // A name without a spelling in code page 437 cannot be typed, so no "?" stands for its letters.
    put(c / "€uro.dat", "x");
    put(c / "\xff.dat", "x");
    EXPECT_EQ(*hostpath("c:\\?uro.dat"), c / "?uro.dat");
    EXPECT_EQ(*hostpath("c:\\?.DAT"), c / "?.DAT");
}

TEST_F(drives, DotDotAtTheRootOfADriveStaysThere) {
    struct {
        const char* dospath;
        fs::path expected;
    } cases[] = {
        {"c:\\..\\..\\..\\tmp\\x.LIN", c / "tmp" / "x.LIN"},
        {"c:..\\x", c / "x"},
        {"\\..\\x", c / "x"},
        {"c:\\a\\..\\..\\b\\.\\x", c / "b" / "x"},
        {"c:\\a\\b\\..\\x", c / "a" / "x"},
        {"A:\\..", a},
        {"..\\..\\..\\..\\..\\..\\..\\tmp\\x", fs::path(".") / "tmp" / "x"},
        {"sub/../../feld1.dat", fs::path(".") / "feld1.dat"},
    };
    for (const auto& k : cases) EXPECT_EQ(*hostpath(k.dospath), k.expected) << k.dospath;

    // Whatever is typed, and whatever exists on the disk, stays inside the drive.
    fs::create_directories(c / "Sub" / "tief");
    fs::create_directories(base / "here" / "Sub");
    const char* const names[] = {"..", ".", "sub", "SUB", "tief", "x", "...", "..x", "c:", ""};
    const char* const starts[] = {"", "c:", "c:\\", "\\", "/", "a:", "a:\\"};
    std::mt19937 random(18);
    for (int round = 0; round < 3000; ++round) {
        const char* start = starts[random() % std::size(starts)];
        std::string dospath = start;
        for (int n = static_cast<int>(random() % 8); n > 0; --n) {
            dospath += names[random() % std::size(names)];
            dospath += random() % 2 ? "\\" : "/";
        }
        const bool drive = dospath.size() >= 2 && dospath[1] == ':';
        const bool fromroot = !dospath.empty() && (dospath[0] == '\\' || dospath[0] == '/');
        const fs::path root = drive && dospath[0] == 'a' ? a : drive || fromroot ? c : fs::path(".");
        std::optional<fs::path> p = hostpath(dospath);
        ASSERT_TRUE(p) << dospath;
        EXPECT_TRUE(inside(*p, root)) << dospath << " -> " << *p;
    }
}

TEST(drivedefaults, InTheDocumentsFolderUnlessTheOldOneHoldsFiles) {
    const std::string saved[] = {environment("XDG_DATA_HOME"), environment("HOME"), environment("XDG_CONFIG_HOME"),
                                 environment("XDG_DOCUMENTS_DIR")};
    mw::testing::tempdir home;
    setenv("HOME", home.path.c_str(), 1);
    unsetenv("XDG_CONFIG_HOME");
    unsetenv("XDG_DATA_HOME");
    setenv("XDG_DOCUMENTS_DIR", (home.path + "/Dokumente").c_str(), 1);
    unsetenv("MW_DRIVE_A");
    unsetenv("MW_DRIVE_B");
    unsetenv("MW_DRIVE_C");
    const std::string old = home.path + "/.local/share/mathe-werkstatt/laufwerk-";
    fs::create_directories(old + "a");  // there, but empty
    fs::create_directories(old + "c/fraktale/LinDaten");
    std::ofstream(old + "c/fraktale/LinDaten/meinkoch.LIN") << "x";
    EXPECT_EQ(drivedirectory('a'), home.path + "/Dokumente/Mathe-Werkstatt/Laufwerk A");
    EXPECT_EQ(drivedirectory('B'), home.path + "/Dokumente/Mathe-Werkstatt/Laufwerk B");
    EXPECT_EQ(drivedirectory('c'), old + "c");
    setenv("XDG_DATA_HOME", "/srv/daten", 1);  // an own data directory without drives
    EXPECT_EQ(drivedirectory('C'), home.path + "/Dokumente/Mathe-Werkstatt/Laufwerk C");
    EXPECT_EQ(drivedirectory('D'), "");
    setenv("MW_DRIVE_D", "/media/stick", 1);
    EXPECT_EQ(drivedirectory('d'), "/media/stick");
    setenv("MW_DRIVE_C", "/srv/lsystem", 1);
    EXPECT_EQ(drivedirectory('c'), "/srv/lsystem");
    unsetenv("MW_DRIVE_C");
    unsetenv("MW_DRIVE_D");
    const char* names[] = {"XDG_DATA_HOME", "HOME", "XDG_CONFIG_HOME", "XDG_DOCUMENTS_DIR"};
    for (int i = 0; i < 4; ++i)
        if (saved[i].empty())
            unsetenv(names[i]);
        else
            setenv(names[i], saved[i].c_str(), 1);
}

TEST_F(drives, OnlyRegularFilesAreReadAndAtMostTheLimit) {
    put(c / "zehn", "0123456789");
    EXPECT_EQ(readhostfile(c / "zehn", 4), "0123");
    EXPECT_EQ(readhostfile(c / "zehn", 100), "0123456789");
    fs::create_directory(c / "ordner");
    ASSERT_EQ(mkfifo((c / "rohr").c_str(), 0600), 0);  // must not wait for a writer
    EXPECT_FALSE(readhostfile(c / "ordner", 4));
    EXPECT_FALSE(readhostfile(c / "rohr", 4));
    EXPECT_FALSE(readhostfile(c / "nichtda", 4));
}

TEST_F(drives, AReplacedFileIsWholeOrAsItWas) {
    ASSERT_TRUE(replacehostfile(c / "neu" / "tief" / "f.dat", "abc"));  // the directories are made
    EXPECT_EQ(get(c / "neu" / "tief" / "f.dat"), "abc");
    ASSERT_TRUE(replacehostfile(c / "neu" / "tief" / "f.dat", "de"));
    EXPECT_EQ(get(c / "neu" / "tief" / "f.dat"), "de");
    EXPECT_EQ(std::distance(fs::directory_iterator(c / "neu" / "tief"), fs::directory_iterator()), 1);
    put(c / "datei", "keine Mappe");
    EXPECT_FALSE(replacehostfile(c / "datei" / "x", "abc"));
    EXPECT_FALSE(replacehostfile(c / "neu", "abc"));
    EXPECT_EQ(get(c / "datei"), "keine Mappe");
    // A directory that cannot be written to keeps the old file.
    fs::permissions(c / "neu" / "tief", fs::perms::owner_read | fs::perms::owner_exec);
    if (access((c / "neu" / "tief").c_str(), W_OK) != 0) {  // not so for root
        EXPECT_FALSE(replacehostfile(c / "neu" / "tief" / "f.dat", "xyz"));
        EXPECT_EQ(get(c / "neu" / "tief" / "f.dat"), "de");
    }
    fs::permissions(c / "neu" / "tief", fs::perms::owner_all);
    // The longest name the disk takes can be saved, although the file beside it is written first.
    const std::string longest(255, 'x');
    ASSERT_TRUE(replacehostfile(c / longest, "lang"));
    EXPECT_EQ(get(c / longest), "lang");
    EXPECT_FALSE(replacehostfile(c / (longest + "x"), "zu lang"));
    // A link placed in the drive is followed when saving, as when loading: the
    // file it points to gets the new bytes and the link stays.
    put(base / "geteilt" / "klasse.dat", "alt");
    fs::create_symlink(base / "geteilt" / "klasse.dat", c / "klasse.dat");
    ASSERT_TRUE(replacehostfile(c / "klasse.dat", "neu"));
    EXPECT_TRUE(fs::is_symlink(c / "klasse.dat"));
    EXPECT_EQ(get(base / "geteilt" / "klasse.dat"), "neu");
    EXPECT_EQ(std::distance(fs::directory_iterator(base / "geteilt"), fs::directory_iterator()), 1);
    // A file marked read-only is protected, as on a DOS disk, even for root.
    fs::permissions(c / "neu" / "tief" / "f.dat", fs::perms::owner_read | fs::perms::group_read);
    EXPECT_FALSE(replacehostfile(c / "neu" / "tief" / "f.dat", "xyz"));
    EXPECT_EQ(get(c / "neu" / "tief" / "f.dat"), "de");
    EXPECT_EQ(std::distance(fs::directory_iterator(c / "neu" / "tief"), fs::directory_iterator()), 1);
}

TEST(Replacehostfile, TheTitleSaysWhereASavedFileWent) {
    mw::testing::tempdir home;
    const char* saved = std::getenv("HOME");
    const std::string oldhome = saved ? saved : "";
    setenv("HOME", home.path.c_str(), 1);
    headlesshost h;
    EXPECT_EQ(runprogram(h, [&] {
        replacehostfile(home.path + "/laufwerk-c/fraktale/LinDaten/meinkoch.LIN", "x");
        replacehostfile(home.path + "/laufwerk-c/datei/", "nichts");  // no file name: nothing saved, nothing said
        return 0;
    }), 0);
    setenv("HOME", oldhome.c_str(), 1);
    EXPECT_EQ(h.notices, (std::vector<std::string>{"Gespeichert: ~/laufwerk-c/fraktale/LinDaten/meinkoch.LIN"}));
}

TEST_F(drives, ASaveThroughALinkWhoseTargetIsMissingFillsTheTarget) {
    // Relative and absolute links, to a folder that is not there yet, and a link to a link.
    fs::create_symlink("../geteilt/feld.dat", a / "feld.dat");
    fs::create_symlink(base / "fern" / "tief" / "b.dat", a / "b.dat");
    fs::create_symlink("feld.dat", a / "zweiter.dat");
    ASSERT_TRUE(replacehostfile(*hostpath("a:\\feld.dat"), "eins"));
    ASSERT_TRUE(replacehostfile(*hostpath("a:\\B.DAT"), "zwei"));
    EXPECT_EQ(get(base / "geteilt" / "feld.dat"), "eins");
    EXPECT_EQ(get(base / "fern" / "tief" / "b.dat"), "zwei");
    ASSERT_TRUE(replacehostfile(*hostpath("a:\\zweiter.dat"), "drei"));
    EXPECT_EQ(get(base / "geteilt" / "feld.dat"), "drei");
    for (const char* link : {"feld.dat", "b.dat", "zweiter.dat"}) EXPECT_TRUE(fs::is_symlink(a / link)) << link;
    EXPECT_EQ(std::distance(fs::directory_iterator(a), fs::directory_iterator()), 3);
}

TEST(drivedefaults, WithoutHOMETheUsersHomeFromTheUserDatabase) {
    std::string home = std::getenv("HOME") ? std::getenv("HOME") : "";
    std::string xdg = std::getenv("XDG_DATA_HOME") ? std::getenv("XDG_DATA_HOME") : "";
    unsetenv("MW_DRIVE_A");
    unsetenv("XDG_DATA_HOME");
    unsetenv("HOME");
    const passwd* user = getpwuid(geteuid());
    ASSERT_TRUE(user && user->pw_dir && *user->pw_dir);
    EXPECT_TRUE(drivedirectory('a').starts_with(std::string(user->pw_dir) + "/")) << drivedirectory('a');
    if (!home.empty()) setenv("HOME", home.c_str(), 1);
    if (!xdg.empty()) setenv("XDG_DATA_HOME", xdg.c_str(), 1);
}
