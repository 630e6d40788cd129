// Files put in place only when complete: what a killed run left beside them
// goes with the next save into the folder, and nothing else does; nothing
// that is no regular file is ever replaced; numbered files find a free number.
#include "pendingfile.h"

#include <gtest/gtest.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>

#include "film.h"
#include "settingsfile.h"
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

namespace {

// What a writer of the suite leaves under a name: true when it says it wrote.
using placing = std::function<bool(const std::string& path)>;

frame graphicsframe() {
    frame f;
    f.graphics = true;
    f.width = 640;
    f.height = 480;
    f.pixels.assign(640 * 480, 0);
    f.pixels[100] = 14;
    return f;
}

struct placer {
    const char* what;
    placing place;
    std::function<bool(const std::string& bytes)> written;  // whether the bytes are its file
};

const placer placers[] = {
    {"a dump or print file", [](const std::string& p) { return writewhole(p, "neu"); },
     [](const std::string& b) { return b == "neu"; }},
    {"the settings file", [](const std::string& p) { return changesetting(p, "fullscreen", "yes").has_value(); },
     [](const std::string& b) { return b.find("fullscreen=yes\n") != std::string::npos; }},
    {"a film",
     [](const std::string& p) {
         filmrecorder film(p);
         film.add(graphicsframe(), 100);
         return !film.finish().empty();
     },
     [](const std::string& b) { return b.starts_with("GIF89a"); }},
};

std::string slurp(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

}  // namespace

TEST(Pendingfile, ANameThatIsNoRegularFileIsNeverReplacedAndALinkIsWrittenThrough) {
    for (const placer& w : placers) {
        tempdir dir;
        // Things a file put in their place would destroy: each stays what it was.
        std::vector<std::string> nodes = {dir.path + "/rohr", dir.path + "/ordner", dir.path + "/sockel"};
        ASSERT_EQ(mkfifo(nodes[0].c_str(), 0600), 0);
        fs::create_directory(nodes[1]);
        int s = socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un a{};
        a.sun_family = AF_UNIX;
        std::snprintf(a.sun_path, sizeof a.sun_path, "%s", nodes[2].c_str());
        ASSERT_EQ(bind(s, reinterpret_cast<sockaddr*>(&a), sizeof a), 0);
        // A device of its own where this user may make one (as /dev/null would be for root).
        if (mknod((dir.path + "/null").c_str(), S_IFCHR | 0666, makedev(1, 3)) == 0) nodes.push_back(dir.path + "/null");
        for (const std::string& node : nodes) {
            struct stat before {}, after {};
            ASSERT_EQ(lstat(node.c_str(), &before), 0);
            EXPECT_FALSE(w.place(node)) << w.what << " over " << node;
            ASSERT_EQ(lstat(node.c_str(), &after), 0) << w.what << " over " << node;
            EXPECT_EQ(after.st_mode & S_IFMT, before.st_mode & S_IFMT) << w.what << " over " << node;
            EXPECT_EQ(after.st_ino, before.st_ino) << w.what << " over " << node;
            // A link to it is no way round.
            const std::string link = node + ".link";
            fs::create_symlink(node, link);
            EXPECT_FALSE(w.place(link)) << w.what << " through a link to " << node;
            EXPECT_TRUE(fs::is_symlink(link)) << w.what << " through a link to " << node;
            ASSERT_EQ(lstat(node.c_str(), &after), 0);
            EXPECT_EQ(after.st_ino, before.st_ino) << w.what << " through a link to " << node;
        }
        ::close(s);
        // Links to a file there, to one not there yet (its folder made), and a
        // chain of them: the link stays, the file it names gets the contents.
        std::ofstream(dir.path + "/alt") << "alt";
        fs::create_symlink("alt", dir.path + "/zur-datei");
        fs::create_symlink(dir.path + "/neu/datei", dir.path + "/zur-neuen");
        fs::create_symlink("zur-datei", dir.path + "/kette");
        const std::pair<std::string, std::string> links[] = {
            {"zur-datei", "alt"}, {"zur-neuen", "neu/datei"}, {"kette", "alt"}};
        for (const auto& [link, target] : links) {
            EXPECT_TRUE(w.place(dir.path + "/" + link)) << w.what << " through " << link;
            EXPECT_TRUE(fs::is_symlink(dir.path + "/" + link)) << w.what << " through " << link;
            EXPECT_TRUE(w.written(slurp(dir.path + "/" + target))) << w.what << " through " << link;
        }
    }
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
