/*
 * Tests saving, loading and listing parameter files against real directories. The fixture points
 * drives C and A at fresh temporary folders, so each test starts with empty disks and sees only
 * the built-in files and what it writes itself. Tests use DOS paths for the functions under test
 * and host paths to prepare or inspect the result. Failure cases also check that the caller's
 * record or the old file is unchanged.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "lsystem.h"

using namespace lsystem;
namespace fs = std::filesystem;

namespace {

// A drive C: of its own for each test, and the environment put back after it.
struct drives : ::testing::Test {
    fs::path c, a, cwd;
    void SetUp() override {
        // The process id keeps test processes running side by side apart; the removal below clears
        // what an earlier run or test left under the same name.
        fs::path base = fs::temp_directory_path() / ("lsystem-drives-" + std::to_string(getpid()));
        fs::remove_all(base);
        c = base / "c";
        a = base / "a";
        fs::create_directories(c);
        fs::create_directories(a);
        setenv("MW_DRIVE_C", c.c_str(), 1);
        setenv("MW_DRIVE_A", a.c_str(), 1);
        cwd = fs::current_path();
        // Anything written to a relative path lands inside the temporary tree.
        fs::current_path(base);
    }
    void TearDown() override {
        // Leaves the tree before deleting it, as it is the current directory until then.
        fs::current_path(cwd);
        fs::remove_all(c.parent_path());
        unsetenv("MW_DRIVE_C");
        unsetenv("MW_DRIVE_A");
    }
    static void put(const fs::path& p, const std::string& bytes) {
        fs::create_directories(p.parent_path());
        // The stream is a temporary, so the file is flushed and closed when the statement ends and
        // can be read at once.
        std::ofstream(p, std::ios::binary) << bytes;
    }
    static std::string get(const fs::path& p) {
        std::ifstream in(p, std::ios::binary);
        return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    }
};

linrecord sample(const std::string& title) {
    linrecord r;
    r.filename = "meinWeg";
    r.title = title;
    r.axiom = "F+F";
    r.rule[ruleF] = "FF";
    r.startsize1 = 100;
    // Rounded to what the record holds, so that whole sets can be compared with == after loading.
    r.factor = roundreal(0.7071067812);
    r.anglea = roundreal(25.7);
    return r;
}

}  // namespace

TEST_F(drives, SavedAndLoadedAgainGivesEveryFieldBack) {
    linrecord r = sample("Weg");
    // Neither directory exists yet, so saving has to create them. The read below spells the path
    // in capitals and must still find the file.
    ASSERT_TRUE(writelinfile("c:\\fraktale\\LinDaten\\meinWeg.LIN", r));
    fs::path file = c / "fraktale" / "LinDaten" / "meinWeg.LIN";
    EXPECT_EQ(fs::file_size(file), linrecordsize);
    linrecord back;
    ASSERT_EQ(readlinfile("C:\\FRAKTALE\\LINDATEN\\MEINWEG.LIN", back), loadresult::loaded);
    EXPECT_EQ(back, r);
    // A new file has the usual rights, not the private ones of a temporary file.
    const mode_t mask = umask(022);
    // With this mask an ordinary new file gets read and write for the owner and read for everyone
    // else.
    ASSERT_TRUE(writelinfile("c:\\fraktale\\LinDaten\\offen.LIN", r));
    umask(mask);
    EXPECT_EQ(fs::status(c / "fraktale" / "LinDaten" / "offen.LIN").permissions(),
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read | fs::perms::others_read);
    // Removed so that the count of directory entries further down sees one file only.
    fs::remove(c / "fraktale" / "LinDaten" / "offen.LIN");

    // Saving again replaces the file whole, keeps its rights and leaves nothing beside it.
    put(file, std::string(9000, 'x'));
    // Group write is not among the rights expected of a new file under the mask above, so finding
    // it afterwards shows that the old file's rights were carried over. The 9000 bytes are longer
    // than a record, so a leftover tail would show in the size.
    fs::permissions(file, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read | fs::perms::group_write);
    ASSERT_TRUE(writelinfile("c:\\fraktale\\LinDaten\\MEINWEG.LIN", sample("neu")));
    EXPECT_EQ(fs::file_size(file), linrecordsize);
    // The save used another spelling of the name; a second entry would mean it missed the existing
    // file or left a temporary one.
    EXPECT_EQ(std::distance(fs::directory_iterator(file.parent_path()), fs::directory_iterator()), 1);
    ASSERT_EQ(readlinfile("c:\\fraktale\\LinDaten\\meinWeg.LIN", back), loadresult::loaded);
    EXPECT_EQ(back.title, "neu");
    EXPECT_EQ(fs::status(file).permissions(),
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read | fs::perms::group_write);
}

TEST_F(drives, WhatCannotBeReadLeavesTheSetAlone) {
    linbytes full = encoderecord(sample("Weg"));
    // One byte less than a record, which counts as damaged and not as missing.
    put(c / "kurz.LIN", std::string(full.begin(), full.begin() + 5184));
    fs::create_directories(c / "ordner.LIN");
    // Opening a pipe for reading would block until someone writes. readlinfile therefore tests for
    // a regular file before it opens anything.
    ASSERT_EQ(mkfifo((c / "rohr.LIN").c_str(), 0600), 0);  // must not wait for a writer
    linrecord kept = sample("bisher");
    EXPECT_EQ(readlinfile("c:\\kurz.LIN", kept), loadresult::damaged);
    EXPECT_EQ(readlinfile("c:\\ordner.LIN", kept), loadresult::missing);
    EXPECT_EQ(readlinfile("c:\\rohr.LIN", kept), loadresult::missing);
    EXPECT_EQ(readlinfile("c:\\nichtda.LIN", kept), loadresult::missing);
    // The fixture sets no directory for this drive.
    EXPECT_EQ(readlinfile("q:\\x.LIN", kept), loadresult::missing);
    // The same set went through all five failed loads, so one comparison covers them.
    EXPECT_EQ(kept, sample("bisher"));
}

// The targets fail in different ways: a file stands where a directory is needed, a directory
// stands where the file should go, the drive has no directory, and the path has no file name.
TEST_F(drives, WhatCannotBeWrittenIsReportedAndTheOldFileStays) {
    put(c / "datei", "keine Mappe");
    EXPECT_FALSE(writelinfile("c:\\datei\\x.LIN", sample("Weg")));
    EXPECT_EQ(get(c / "datei"), "keine Mappe");
    fs::create_directories(c / "ordner.LIN");
    EXPECT_FALSE(writelinfile("c:\\ordner.LIN", sample("Weg")));
    EXPECT_FALSE(writelinfile("q:\\x.LIN", sample("Weg")));
    EXPECT_FALSE(writelinfile("c:\\", sample("Weg")));
}

TEST_F(drives, BuiltInFilesAreThereOnAFreshDiskAndYieldToSavedOnes) {
    linrecord lin;
    // Nothing was written to the disk, so this comes from the arrays in the program.
    ASSERT_EQ(readlinfile("c:\\fraktale\\LinDaten\\muster.LIN", lin), loadresult::loaded);
    EXPECT_EQ(lin.filename, "muster");
    ASSERT_EQ(readlinfile("c:\\Fraktale\\LinDATEN\\KOCH.lin", lin), loadresult::loaded);
    EXPECT_EQ(lin.filename, "Koch");
    // Without a drive letter the path must still be completed to the built-in directory on C.
    EXPECT_TRUE(linfileexists("\\FRAKTALE\\LINDATEN\\tribaumf.LIN"));
    // Only in their own directory.
    EXPECT_EQ(readlinfile("a:\\muster.LIN", lin), loadresult::missing);
    EXPECT_EQ(readlinfile("c:\\fraktale\\muster.LIN", lin), loadresult::missing);

    std::vector<std::string> names = linfilenames("c:\\fraktale\\LinDaten\\");
    // The order ignores case: "buschen" comes before "Dolde2f", which plain byte order would put
    // first.
    std::vector<std::string> expected = {"buschen.LIN", "Dolde2f.LIN", "Drachen.LIN", "Koch.LIN", "Kraut-f.LIN",
                                         "muster.LIN",  "tribaumf.LIN", "wedel.LIN",  "zweig.LIN"};
    EXPECT_EQ(names, expected);

    // What the user saves under such a name is what loads from then on.
    ASSERT_TRUE(writelinfile("c:\\fraktale\\LinDaten\\MUSTER.LIN", sample("mein Muster")));
    ASSERT_EQ(readlinfile("c:\\fraktale\\LinDaten\\muster.LIN", lin), loadresult::loaded);
    EXPECT_EQ(lin.title, "mein Muster");
    put(c / "fraktale" / "LinDaten" / "notiz.txt", "x");
    // Listed although its extension is in lower case and its content is no record; the listing
    // looks at names only. The .txt file must stay out.
    put(c / "fraktale" / "LinDaten" / "eigen.lin", "x");
    names = linfilenames("c:\\fraktale\\LinDaten\\");
    // The saved MUSTER.LIN takes the place of the built-in muster.LIN, so the name appears once,
    // spelled as on the disk.
    expected = {"buschen.LIN", "Dolde2f.LIN", "Drachen.LIN", "eigen.lin", "Koch.LIN", "Kraut-f.LIN",
                "MUSTER.LIN",  "tribaumf.LIN", "wedel.LIN",  "zweig.LIN"};
    EXPECT_EQ(names, expected);
    // Built-in names are added for their own directory only, and a drive without a directory gives
    // an empty list, not an error.
    EXPECT_TRUE(linfilenames("a:\\").empty());
    EXPECT_TRUE(linfilenames("q:\\").empty());
}

TEST_F(drives, NamesWithDotDotStayOnTheirDrive) {
    // A data directory typed after key 6 and a file name climbing out of it.
    ASSERT_TRUE(writelinfile("c:\\..\\..\\..\\tmp\\" + std::string("..\\..\\x") + ".LIN", sample("Weg")));
    // Surplus ".." steps stop at the root of the drive, so the file ends up directly in C.
    EXPECT_EQ(fs::file_size(c / "x.LIN"), linrecordsize);
    linrecord back;
    ASSERT_EQ(readlinfile("c:\\fraktale\\..\\..\\X.LIN", back), loadresult::loaded);
    EXPECT_EQ(back, sample("Weg"));
    // A file that had climbed one level out of the drive would be a third entry here.
    EXPECT_EQ(std::distance(fs::directory_iterator(c.parent_path()), fs::directory_iterator()), 2);  // a and c
}
