// Files put in place only when complete: what a killed run left beside them
// goes with the next save into the folder, and nothing else does; numbered
// files find a free number.
#include "pendingfile.h"

#include <gtest/gtest.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "testing.h"

using namespace mw;
using mw::testing::tempdir;
namespace fs = std::filesystem;

namespace {

void age(const std::string& path, int seconds) {
    timespec times[2];
    clock_gettime(CLOCK_REALTIME, &times[0]);
    times[0].tv_sec -= seconds;
    times[1] = times[0];
    ASSERT_EQ(utimensat(AT_FDCWD, path.c_str(), times, AT_SYMLINK_NOFOLLOW), 0) << path;
}

// The name of the one temporary beside name in dir, or empty.
std::string temporaryof(const tempdir& dir, const std::string& name) {
    for (const std::string& n : dir.names())
        if (n.rfind("." + name + ".mw-", 0) == 0) return n;
    return {};
}

}  // namespace

TEST(Pendingfile, AKilledSaveLeavesNothingForLong) {
    tempdir dir;
    ASSERT_TRUE(writewhole(dir.path + "/feld.dat", "alt"));
    // A save killed halfway: the old file stays, its temporary is left.
    pid_t child = fork();
    if (child == 0) {
        pendingfile f(dir.path + "/feld.dat");
        f.write("halb");
        raise(SIGKILL);
    }
    ASSERT_GT(child, 0);
    waitpid(child, nullptr, 0);
    const std::string left = temporaryof(dir, "feld.dat");
    ASSERT_FALSE(left.empty());
    EXPECT_EQ(dir.file("feld.dat"), "alt");

    // Beside it: a fresh temporary of a run that may still be writing, one a
    // living writer holds for long, and a user's own hidden files.
    std::ofstream(dir.path + "/.bild.png.mw-Ab3dE9") << "frisch";
    pendingfile held(dir.path + "/printer.bin");
    held.write("lange offen");
    const std::string heldname = temporaryof(dir, "printer.bin");
    for (const char* own : {".bashrc.backup", ".notiz.mw-kurz", ".x.mw-abc!ef"}) {
        std::ofstream(dir.path + "/" + own) << "meins";
        age(dir.path + "/" + own, 3600);
    }
    fs::create_directory(dir.path + "/.ordner.mw-abcdef");
    age(dir.path + "/.ordner.mw-abcdef", 3600);
    age(dir.path + "/" + left, 120);
    age(dir.path + "/" + heldname, 120);

    ASSERT_TRUE(writewhole(dir.path + "/feld.dat", "neu"));
    EXPECT_EQ(dir.file("feld.dat"), "neu");
    EXPECT_EQ(dir.names(), (std::vector<std::string>{".bashrc.backup", ".bild.png.mw-Ab3dE9", ".notiz.mw-kurz",
                                                     ".ordner.mw-abcdef", heldname, ".x.mw-abc!ef", "feld.dat"}));
    EXPECT_TRUE(held.commit());
    EXPECT_EQ(dir.file("printer.bin"), "lange offen");
}

TEST(Pendingfile, NumbersGoOnAfterTheHighestAndWhereItIsTakenFromTheLowestFree) {
    struct row {
        std::vector<std::string> there;
        std::string placed;  // empty: the folder is full
    };
    const row rows[] = {
        {{}, "druck-001.txt"},
        {{"druck-004.png", "druck-002.pdf"}, "druck-005.txt"},
        {{"druck-999998.pdf"}, "druck-999999.txt"},
        {{"druck-999999.txt"}, "druck-001.txt"},
        {{"druck-001.pdf", "druck-002.png", "druck-007.txt", "druck-999999.pdf"}, "druck-003.txt"},
        {{"druck-1000000.txt", "druck-041.jpg", "bild-900.png"}, "druck-001.txt"},  // no numbers of this kind
    };
    for (const row& r : rows) {
        tempdir dir;
        for (const std::string& name : r.there) std::ofstream(dir.path + "/" + name) << "x";
        pendingfile f(dir.path + "/druck.txt");
        f.write("neu");
        std::vector<std::string> placed = placenumbered(dir.path, "druck-", {".pdf", ".png", ".txt"}, {{&f, ".txt"}});
        ASSERT_EQ(placed.size(), 1u);
        EXPECT_EQ(placed[0], dir.path + "/" + r.placed) << r.there.size() << " files there";
        EXPECT_EQ(dir.file(r.placed), "neu");
    }
}
