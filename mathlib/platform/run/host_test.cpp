// What a run keeps besides the platform's own state, and the idle poll the
// window and browser hosts share; what every host does at start-up against a
// hostile environment (closed standard descriptors, a printer pipe whose
// reader leaves, a file-size limit), and the host settings that are checked;
// the files a run puts in place never replace what is no regular file.
#include "host.h"

#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <thread>
#include <vector>

#include "crt.h"
#include "film.h"
#include "pendingfile.h"
#include "settingsfile.h"
#include "keyboard.h"
#include "graph.h"
#include "hardcopy.h"
#include "headless/headless.h"
#include "printer.h"
#include "scriptedrun.h"
#include "testing.h"

using namespace mw;

namespace {

struct counted {
    int uses = 0;
};

struct nested {
    int value = 0;
};

}  // namespace

TEST(Runscoped, ARecordLivesForOneRunAndTheNextStartsAfresh) {
    std::vector<int> seen;
    auto once = [&] {
        headlesshost h;
        EXPECT_EQ(runprogram(h, [&] {
            ++runscoped<counted>().uses;
            ++runscoped<counted>().uses;
            seen.push_back(runscoped<counted>().uses);
            return 0;
        }), 0);
    };
    once();
    once();
    EXPECT_EQ(seen, (std::vector<int>{2, 2}));
}

TEST(Runscoped, AMakerThatKeepsARecordOfItsOwnGetsBoth) {
    headlesshost h;
    EXPECT_EQ(runprogram(h, [] {
        counted& outer = runscoped<counted>([] {
            runscoped<nested>().value = 7;
            return std::make_shared<counted>(counted{5});
        });
        EXPECT_EQ(outer.uses, 5);
        EXPECT_EQ(runscoped<counted>().uses, 5);
        EXPECT_EQ(runscoped<nested>().value, 7);
        return 0;
    }), 0);
}

TEST(Runsetup, TheThreadSettingOfTheHostReachesTheRun) {
    for (const std::optional<std::string>& threads : {std::optional<std::string>{}, std::optional<std::string>{"3"}}) {
        headlesshost h;
        h.threads = threads;
        std::optional<std::string> seen = "untouched";
        EXPECT_EQ(runprogram(h, [&] {
            seen = threadsetting();
            return 0;
        }), 0);
        EXPECT_EQ(seen, threads);
    }
}

TEST(Idlepoll, CountsPollsWithNothingDrawnAndStartsAgainAfterDrawingOrAKey) {
    headlesshost h("x");
    std::vector<long> counts;
    EXPECT_EQ(runprogram(h, [&] {
        counts.push_back(idlepoll());
        counts.push_back(idlepoll());
        int driver = Detect, mode = 0;
        InitGraph(driver, mode, "");
        PutPixel(1, 1, 15);
        EXPECT_TRUE(drawnsincelastpoll());
        counts.push_back(idlepoll());
        EXPECT_FALSE(drawnsincelastpoll());
        counts.push_back(idlepoll());
        ReadKey();
        counts.push_back(idlepoll());
        return 0;
    }), 0);
    EXPECT_EQ(counts, (std::vector<long>{1, 2, 0, 1, 1}));
}

using mw::testing::tempdir;
namespace fs = std::filesystem;

TEST(Hoststart, AClosedStandardErrorTakesNoFileOfTheRun) {
    // Started with 2>&-: the print file's failure is said on standard error,
    // which must not be the printer file opened just before.
    auto r = runbinary(PLATFORMDEMO_BIN, "x\n", {"MW_PRINTER=drucker.prn", "MW_PRINTDIR=/dev/null/druck"},
                       [](const std::string&) { ::close(2); });
    EXPECT_EQ(r.exitcode, 0);
    EXPECT_EQ(r.file("drucker.prn"), "Bild\r\n\x01\x02");
    EXPECT_EQ(r.printer, "Bild\r\n\x01\x02");
    EXPECT_EQ(r.transcript, "\fBitte Taste: x\nfertig\n");
    EXPECT_EQ(r.picturecount, 1);
}

TEST(Hoststart, AFileSizeLimitFailsTheWritesItStopsAndNothingElse) {
    // The picture and the print's PDF do not fit under the limit, the other
    // dump files and the print's text do; a dump not written whole is a run
    // that failed.
    auto r = runbinary(PLATFORMDEMO_BIN, "x\n", {}, [](const std::string&) {
        rlimit small{200, 200};
        setrlimit(RLIMIT_FSIZE, &small);
    });
    EXPECT_EQ(r.termsignal, 0);
    EXPECT_EQ(r.exitcode, 1);
    EXPECT_EQ(r.transcript, "\fBitte Taste: x\nfertig\n");
    EXPECT_EQ(r.printer, "Bild\r\n\x01\x02");
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(r.dir)) names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    // No picture and no PDF, and no half of one beside its name.
    EXPECT_EQ(names, (std::vector<std::string>{"druck-001.txt", "keys.txt", "printer.bin", "screen.txt", "sound.txt",
                                               "transcript.txt"}));
}

TEST(Hoststart, APrinterPipeWhoseReaderLeavesIsSaidOnceAndTheRunGoesOn) {
    preparehostprocess();
    tempdir dir, files;
    const std::string fifo = dir.path + "/drucker";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    // The reader takes the first bytes of the hardcopy and goes away. It is
    // there before the program opens the pipe, and opens it for writing too so
    // that it waits for the bytes instead of seeing an end.
    int fd = ::open(fifo.c_str(), O_RDWR);
    ASSERT_GE(fd, 0);
    std::thread reader([fd] {
        char buffer[4096];
        for (size_t got = 0; got < 70000;) {
            ssize_t n = ::read(fd, buffer, sizeof buffer);
            if (n <= 0) break;
            got += static_cast<size_t>(n);
        }
        ::close(fd);
    });
    headlesshost h("ab");
    h.printerpath = fifo;
    h.printdir = files.path;
    int code = runprogram(h, [] {
        int driver = VGA, mode = VGAHi;
        InitGraph(driver, mode, "");
        for (int x = 0; x < 640; x += 2) PutPixel(x, x % 480, 15);
        hardcopy(false);
        ReadKey();
        hardcopy(false);
        CloseGraph();
        WriteLn("weiter");
        return 0;
    });
    reader.join();
    EXPECT_EQ(code, 0);
    EXPECT_EQ(std::count_if(h.noticed.begin(), h.noticed.end(),
                            [](const notice& n) { return n.kind == noticekind::printerrefused; }),
              1);
    EXPECT_NE(h.transcript.find("weiter"), std::string::npos);
    EXPECT_EQ(files.names(), (std::vector<std::string>{"druck-001.pdf", "druck-001.png", "druck-002.pdf", "druck-002.png"}));
}

TEST(Hostsettings, ASeedThatIsNoWholeNumberIsSaidAndTheDefaultTaken) {
    struct seedcase {
        const char* value;
        uint32_t seed;
        bool said;
    };
    const seedcase cases[] = {
        {"7", 7, false},          {"0", 0, false},           {"4294967295", 4294967295u, false},
        {"abc", 1, true},         {"", 1, true},             {"-1", 1, true},
        {"12abc", 1, true},       {" 5", 1, true},           {"4294967296", 1, true},
        {"99999999999999", 1, true},
    };
    for (const seedcase& c : cases) {
        hostsettings s;
        s.seed = c.value;
        ::testing::internal::CaptureStderr();
        std::optional<headlesshost> h = headlesshost::fromsettings(s);
        std::string said = ::testing::internal::GetCapturedStderr();
        ASSERT_TRUE(h) << c.value;
        EXPECT_EQ(h->seed, c.seed) << c.value;
        if (c.said)
            EXPECT_EQ(said, "MW_SEED=" + std::string(c.value) +
                                " ist keine ganze Zahl von 0 bis 4294967295; die Zufallszahlen beginnen mit 1.\n");
        else
            EXPECT_EQ(said, "") << c.value;
    }
}

namespace {

// Every file the suite puts in place (dumps, print files, screenshots, saves,
// the settings file, films) goes through the same rule.
// What a writer of the suite leaves under a name: true when it says it wrote.
using placing = std::function<bool(const std::string& path)>;

frame graphicsframe() {
    frame f;
    f.graphics = true;
    f.page.width = 640;
    f.page.height = 480;
    f.page.pixels.assign(640 * 480, 0);
    f.page.pixels[100] = 14;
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

TEST(Hostfiles, ANameThatIsNoRegularFileIsNeverReplacedAndALinkIsWrittenThrough) {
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
