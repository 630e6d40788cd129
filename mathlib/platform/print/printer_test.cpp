// Print jobs as files for today's printers: which jobs, which names, where,
// and that a file that cannot be written never stops a program.
#include "printer.h"

#include <gtest/gtest.h>
#include <fcntl.h>
#include <malloc.h>
#include <sched.h>
#include <sys/file.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "crt.h"
#include "keyboard.h"
#include "escp.h"
#include "graph.h"
#include "hardcopy.h"
#include "headless/headless.h"
#include "palette.h"
#include "png.h"
#include "testing.h"

using namespace mw;
using mw::testing::tempdir;
namespace fs = std::filesystem;

namespace {


}  // namespace

TEST(Printfiles, EachJobLandsInItsOwnFileInOrder) {
    tempdir dir;
    headlesshost h("ab");
    h.printdir = dir.path;
    int code = runprogram(h, [] {
        LstWriteLn("Koordinaten: ä ö ü ß"_cp);
        LstWriteLn("  x   y");
        ReadKey();  // the listing ends where the program waits
        LstWrite("vor dem Bild");
        int driver = VGA, mode = VGAHi;
        InitGraph(driver, mode, "");
        PutPixel(0, 0, 15);
        hardcopy(false);  // the text before it is a job of its own
        CloseGraph();
        LstWriteLn("Ende");  // ends with the run
        return 0;
    });
    EXPECT_EQ(code, 0);
    EXPECT_EQ(dir.names(), (std::vector<std::string>{"druck-001.pdf", "druck-001.txt", "druck-002.pdf", "druck-002.txt",
                                                      "druck-003.pdf", "druck-003.png", "druck-004.pdf", "druck-004.txt"}));
    EXPECT_EQ(h.notices, (std::vector<std::string>{"Gedruckt: " + dir.path + "/druck-001.pdf", "Gedruckt: " + dir.path + "/druck-002.pdf",
                                                    "Gedruckt: " + dir.path + "/druck-003.pdf", "Gedruckt: " + dir.path + "/druck-004.pdf"}));
    EXPECT_EQ(dir.file("druck-001.txt"), "Koordinaten: ä ö ü ß\n  x   y\n");
    EXPECT_EQ(dir.file("druck-002.txt"), "vor dem Bild");
    EXPECT_EQ(dir.file("druck-004.txt"), "Ende\n");
    // The raw bytes are all there too, in order.
    EXPECT_EQ(h.printer.substr(0, 13), "Koordinaten: ");
    EXPECT_EQ(h.printer.size(), 22u + 9 + 12 + 230885 + 6);

    pngimage page;
    ASSERT_TRUE(readpng(dir.path + "/druck-003.png", page));
    ASSERT_EQ(page.palette.size(), 2u);
    EXPECT_EQ(page.palette[0].r, 255);
    EXPECT_EQ(page.palette[1].r, 0);
    EXPECT_EQ(page.width, escppagewidth);
    EXPECT_EQ(page.height, escppageheight);
    // The screen's top left pixel lands at the top right of the picture, 3 by 3 dots.
    int ink = 0;
    for (uint8_t d : page.pixels) ink += d;
    EXPECT_EQ(ink, 9);
    EXPECT_EQ(page.pixels[static_cast<size_t>(escptopmargin) * page.width + escpleftmargin + 3 * 479], 1);
    // 180 dots to the inch, so that it prints at its size.
    EXPECT_NE(dir.file("druck-003.png").find(std::string("pHYs\0\0\x1b\xaf\0\0\x1b\xaf\x01", 13)), std::string::npos);
    EXPECT_EQ(page.dotsperinch, escpdpi);
}

TEST(Printfiles, FilesThereAlreadyAreKept) {
    tempdir dir;
    std::ofstream(dir.path + "/druck-001.txt") << "alt";
    std::ofstream(dir.path + "/druck-002.png") << "kein Bild";
    headlesshost h;
    h.printdir = dir.path;
    EXPECT_EQ(runprogram(h, [] {
        LstWriteLn("neu");
        return 0;
    }), 0);
    EXPECT_EQ(dir.names(), (std::vector<std::string>{"druck-001.txt", "druck-002.png", "druck-003.pdf", "druck-003.txt"}));
    EXPECT_EQ(dir.file("druck-001.txt"), "alt");
    EXPECT_EQ(dir.file("druck-002.png"), "kein Bild");
    EXPECT_EQ(dir.file("druck-003.txt"), "neu\n");
    // After the last one, also where one before it is gone; other names do not count.
    fs::remove(dir.path + "/druck-001.txt");
    std::ofstream(dir.path + "/druck-077.doc") << "fremd";
    std::ofstream(dir.path + "/druck-x.txt") << "fremd";
    EXPECT_EQ(runprogram(h, [] {
        LstWriteLn("danach");
        return 0;
    }), 0);
    EXPECT_EQ(dir.file("druck-004.txt"), "danach\n");
}

TEST(Printfiles, NoneWithoutAPrintDirectory) {
    tempdir dir;
    std::string here = fs::current_path().string();
    fs::current_path(dir.path);
    headlesshost h("a");
    std::string written = "?";
    EXPECT_EQ(runprogram(h, [&] {
        LstWriteLn("Liste");
        written = endprintjob();
        return 0;
    }), 0);
    fs::current_path(here);
    EXPECT_EQ(written, "");
    EXPECT_TRUE(dir.names().empty());
    EXPECT_EQ(h.printer, "Liste\r\n");
}

TEST(Printfiles, AMissingDirectoryIsMade) {
    tempdir dir;
    headlesshost h;
    h.printdir = dir.path + "/neu/druck";
    EXPECT_EQ(runprogram(h, [] {
        LstWriteLn("Liste");
        return 0;
    }), 0);
    std::ifstream in(h.printdir + "/druck-001.txt");
    std::string line;
    std::getline(in, line);
    EXPECT_EQ(line, "Liste");
}

TEST(Printfiles, AFileThatCannotBeWrittenDoesNotStopTheProgram) {
    // A directory below a plain file cannot be made, not even by root.
    tempdir dir;
    std::ofstream(dir.path + "/datei") << "x";
    headlesshost h("a");
    h.printdir = dir.path + "/datei/druck";
    int code = runprogram(h, [] {
        LstWriteLn("Liste");
        ReadKey();
        int driver = VGA, mode = VGAHi;
        InitGraph(driver, mode, "");
        hardcopy(false);
        printcolourpage(image(8, 8), standardpalette, 16);
        WriteLn("weiter");
        return 0;
    });
    EXPECT_EQ(code, 0);
    EXPECT_EQ(h.printer.size(), 7u + 230885);
    EXPECT_NE(h.transcript.find("weiter"), std::string::npos);
    // Each lost print is said where the user looks, with the folder it could not reach and why.
    EXPECT_EQ(h.notices,
              std::vector<std::string>(3, "Ausdruck nicht gespeichert: " + h.printdir + " (" + std::strerror(ENOTDIR) + ")"));
}

TEST(Printfiles, HeadlessRunsWriteThemOnlyWhereAsked) {
    struct row {
        const char* printdir;
        const char* dump;
        std::string expected;
    };
    const row rows[] = {{nullptr, nullptr, ""}, {nullptr, "/tmp/d", "/tmp/d"}, {"/tmp/p", "/tmp/d", "/tmp/p"}, {"/tmp/p", nullptr, "/tmp/p"}};
    for (const row& r : rows) {
        r.printdir ? setenv("MW_PRINTDIR", r.printdir, 1) : unsetenv("MW_PRINTDIR");
        r.dump ? setenv("MW_DUMP", r.dump, 1) : unsetenv("MW_DUMP");
        EXPECT_EQ(headlesshost::fromsettings(hostsettings::fromenvironment())->printdir, r.expected);
    }
    unsetenv("MW_PRINTDIR");
    unsetenv("MW_DUMP");
}

TEST(Printer, ADestinationThatTakesNoBytesIsSaidOnceAndPrintingGoesOn) {
    tempdir dir;
    const std::string fifo = dir.path + "/rohr", stuck = dir.path + "/voll";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    ASSERT_EQ(mkfifo(stuck.c_str(), 0600), 0);
    // A reader that never reads: the pipe fills and then takes nothing, as an offline printer.
    int reader = ::open(stuck.c_str(), O_RDONLY | O_NONBLOCK);
    ASSERT_GE(reader, 0);
    for (const std::string& destination : {fifo, stuck, std::string("/dev/full"), dir.path, dir.path + "/fehlt/lpt1"}) {
        tempdir files;
        headlesshost h("abc");
        h.printerpath = destination;
        h.printdir = files.path;
        int code = runprogram(h, [] {
            for (int job = 0; job < 3; ++job) {
                for (int line = 0; line < 2000; ++line) LstWriteLn("Zeile mit Koordinaten");
                ReadKey();
            }
            WriteLn("weiter");
            return 0;
        });
        EXPECT_EQ(code, 0) << destination;
        EXPECT_EQ(std::count_if(h.noticed.begin(), h.noticed.end(),
                                [](const notice& n) { return n.kind == noticekind::printerrefused; }),
                  1)
            << destination;
        EXPECT_NE(h.transcript.find("weiter"), std::string::npos) << destination;
        EXPECT_EQ(files.names(), (std::vector<std::string>{"druck-001.pdf", "druck-001.txt", "druck-002.pdf", "druck-002.txt",
                                                            "druck-003.pdf", "druck-003.txt"}))
            << destination;
    }
    ::close(reader);
}

TEST(Printer, AWritableDestinationGetsEveryByteAndNoNotice) {
    tempdir dir;
    headlesshost h;
    h.printerpath = dir.path + "/drucker.prn";
    EXPECT_EQ(runprogram(h, [] {
        for (int i = 0; i < 100000; ++i) ParallelOut(static_cast<uint8_t>(i));
        return 0;
    }), 0);
    EXPECT_TRUE(h.notices.empty());
    EXPECT_EQ(h.printer.size(), 100000u);
    EXPECT_EQ(dir.file("drucker.prn"), h.printer);
}

TEST(Printer, ALongJobIsWrittenOutAsItGoes) {
    tempdir dump;
    const std::string line(78, 'F');
    constexpr long lines = 800000;  // 64 MB
    long heldatend = -1;
    headlesshost h;
    h.dumpdir = dump.path;
    h.printdir = dump.path;
    EXPECT_EQ(runprogram(h, [&] {
        long before = static_cast<long>(mallinfo2().uordblks);
        for (long i = 0; i < lines; ++i) LstWriteLn(line);
        heldatend = static_cast<long>(mallinfo2().uordblks) - before;
        return 0;
    }), 0);
    const long bytes = lines * 80;
    EXPECT_EQ(static_cast<long>(fs::file_size(dump.path + "/printer.bin")), bytes);
    EXPECT_EQ(static_cast<long>(fs::file_size(dump.path + "/druck-001.txt")), lines * 79);
#ifndef __SANITIZE_ADDRESS__
    // The page and some buffers, far less than the job.
    EXPECT_LT(heldatend, bytes / 4);
#endif
}

namespace {

// A host whose own end runs out of memory.
struct failingend final : Host {
    int takekey() override { halt(3); }
    bool keyready() override { return false; }
    void finish(const runresult&) override { throw std::bad_alloc(); }
};

}  // namespace

TEST(Printer, TheEndOfARunNeverThrowsAndTheJobStillLands) {
    failingend h;
    int code = -1;
    EXPECT_NO_THROW(code = runprogram(h, [] { return 0; }));
    EXPECT_EQ(code, 0);
}

TEST(Printfiles, AFullDiskLeavesNoHalfWrittenFile) {
    tempdir dir;
    const std::string dump = dir.path + "/dump", print = dir.path + "/druck";
    fs::create_directories(dump);
    fs::create_directories(print);
    rlimit old{};
    getrlimit(RLIMIT_FSIZE, &old);
    auto oldsignal = std::signal(SIGXFSZ, SIG_IGN);
    // Every file may grow to 300 bytes, as if the disk were full beyond that.
    rlimit small = old;
    small.rlim_cur = 300;
    headlesshost h("a");
    h.dumpdir = dump;
    h.printdir = print;
    setrlimit(RLIMIT_FSIZE, &small);
    EXPECT_EQ(runprogram(h, [] {
        WriteLn("kurz");
        int driver = VGA, mode = VGAHi;
        InitGraph(driver, mode, "");
        for (int x = 0; x < 640; ++x)
            for (int y = 0; y < 480; y += 3) PutPixel(x, y, (x * 7 + y * 13) % 16);
        hardcopy(false);
        return 0;
    }), 0);
    setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, oldsignal);
    // What fitted is there whole; what did not is not there at all, and nothing is left beside it.
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(dump)) names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"screen.txt", "sound.txt", "transcript.txt"}));
    EXPECT_TRUE(fs::is_empty(print));
    // The user learns why: another folder or more room helps, trying again does not. (A write
    // cut short is a disk that takes no more.)
    EXPECT_EQ(h.notices, std::vector<std::string>{"Ausdruck nicht gespeichert: " + print + " (" + std::strerror(ENOSPC) + ")"});
    EXPECT_EQ(dir.file("dump/transcript.txt"), "kurz\n");
}

namespace {

// One print in a child of its own, its folder on a file system of its own
// with only free bytes left (0: as much as it likes), or under a limit on the
// size of every file (0: none); what landed there.
struct cutprint {
    bool made = true;  // false: no file system of its own can be made here
    std::vector<std::string> pdfs;  // the PDFs in place, each "whole" or "cut"
    size_t pdfsize = 0;
    std::string errors;
};

bool wholepdf(const std::string& bytes) {
    return bytes.starts_with("%PDF-") && bytes.find("startxref") != std::string::npos &&
           bytes.ends_with("%%EOF\n");
}

cutprint printcut(bool hardcopyprint, size_t freebytes, rlim_t limit) {
    tempdir dir;
    const std::string print = dir.path + "/druck", result = dir.path + "/ergebnis", errors = dir.path + "/fehler";
    fs::create_directories(print);
    pid_t child = fork();
    if (child == 0) {
        if (!freopen(errors.c_str(), "w", stderr)) _exit(126);
        if (freebytes > 0) {
            const uid_t uid = geteuid();
            const gid_t gid = getegid();
            if (unshare(CLONE_NEWUSER | CLONE_NEWNS) != 0) _exit(77);
            std::ofstream("/proc/self/setgroups") << "deny";
            std::ofstream("/proc/self/uid_map") << "0 " << uid << " 1";
            std::ofstream("/proc/self/gid_map") << "0 " << gid << " 1";
            if (mount("none", print.c_str(), "tmpfs", 0, "size=1m") != 0) _exit(77);
            // A disk as good as full: a file takes all but the free bytes.
            std::ofstream(print + "/.voll") << std::string(1024 * 1024 - freebytes, 'x');
        }
        signal(SIGXFSZ, SIG_IGN);
        if (limit > 0) {
            rlimit small{limit, limit};
            setrlimit(RLIMIT_FSIZE, &small);
        }
        headlesshost h;
        h.printdir = print;
        EXPECT_EQ(runprogram(h, [&] {
            if (hardcopyprint) {
                int driver = VGA, mode = VGAHi;
                InitGraph(driver, mode, "");
                for (int x = 0; x < 640; ++x) PutPixel(x, x % 480, 15);
                hardcopy(false);
            } else {
                for (int i = 0; i < 120; ++i) LstWriteLn("Zeile " + std::to_string(i) + " der Wertetabelle");
            }
            return 0;
        }), 0);
        std::ofstream out(result);
        for (const auto& e : fs::directory_iterator(print)) {
            if (e.path().extension() != ".pdf") continue;
            std::ifstream in(e.path(), std::ios::binary);
            std::string bytes((std::istreambuf_iterator<char>(in)), {});
            out << (wholepdf(bytes) ? "whole " : "cut ") << bytes.size() << "\n";
        }
        out.close();
        std::fflush(stderr);
        _exit(0);
    }
    int status = 0;
    cutprint r;
    if (waitpid(child, &status, 0) != child || !WIFEXITED(status) || WEXITSTATUS(status) == 77) {
        r.made = false;
        return r;
    }
    std::ifstream in(result);
    for (std::string kind; in >> kind >> r.pdfsize;) r.pdfs.push_back(kind);
    r.errors = dir.file("fehler");
    return r;
}

}  // namespace

TEST(Printfiles, APDFCutShortByAFullDiskIsRemovedAndSaid) {
    for (bool hardcopyprint : {false, true}) {
        const cutprint whole = printcut(hardcopyprint, 0, 0);
        ASSERT_EQ(whole.pdfs, std::vector<std::string>{"whole"}) << whole.errors;
        const size_t size = whole.pdfsize;
        // The disk full where only the last part of the file would still go
        // (written when the file is closed), or halfway; a limit on the file's
        // size just short of its end, or halfway.
        struct row {
            const char* what;
            size_t freebytes;
            rlim_t limit;
        };
        const row rows[] = {
            {"a disk full before the last part", size / 4096 * 4096, 0},
            {"a disk full halfway", size / 2 / 4096 * 4096, 0},
            {"a limit just short of the end", 0, size - 1},
            {"a limit halfway", 0, size / 2},
        };
        for (const row& r : rows) {
            const std::string what = std::string(hardcopyprint ? "a hardcopy, " : "a listing, ") + r.what;
            cutprint got = printcut(hardcopyprint, r.freebytes, r.limit);
            if (!got.made) {
                std::printf("skipped \"%s\": no user namespace with a file system of its own here\n", what.c_str());
                continue;
            }
            // What is in place is whole; what is not is said.
            EXPECT_EQ(std::count(got.pdfs.begin(), got.pdfs.end(), "cut"), 0) << what;
            if (got.pdfs.empty()) {
                EXPECT_NE(got.errors.find("konnte nicht geschrieben werden"), std::string::npos) << what << "\n" << got.errors;
            }
        }
    }
}

TEST(Printfiles, APrintFolderThatIsAFileIsSaidAsSuch) {
    tempdir dir;
    const std::string file = dir.path + "/ausdrucke";
    std::ofstream(file) << "kein Ordner";
    headlesshost h("a");
    h.printdir = file;
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(runprogram(h, [] {
        LstWriteLn("Liste");
        ReadKey();
        return 0;
    }), 0);
    const std::string said = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(h.notices, std::vector<std::string>{"Ausdruck nicht gespeichert: " + file + " ist eine Datei, kein Ordner"});
    EXPECT_NE(said.find("Der Ordner für Ausdrucke " + file + " ist eine Datei"), std::string::npos) << said;
    EXPECT_EQ(dir.file("ausdrucke"), "kein Ordner");
}

TEST(Printfiles, TheSpoolFoldersOfRunsThatWereKilledGo) {
    // A run that prints to the print server without a print folder makes its
    // files in a folder of its own; one that was killed left its folder.
    tempdir temp;
    const std::string oldtmp = std::getenv("TMPDIR") ? std::getenv("TMPDIR") : "";
    setenv("TMPDIR", temp.path.c_str(), 1);
    const std::string stale = temp.path + "/mathe-werkstatt-druck-Ab3dE9", fresh = temp.path + "/mathe-werkstatt-druck-Fr15ch",
                      held = temp.path + "/mathe-werkstatt-druck-Heldxx", own = temp.path + "/mathe-werkstatt-druck-meins";
    for (const std::string& d : {stale, fresh, held, own}) {
        fs::create_directories(d);
        std::ofstream(d + "/druck-001.pdf") << "%PDF";
    }
    for (const std::string& d : {stale, held, own}) {
        timespec times[2];
        clock_gettime(CLOCK_REALTIME, &times[0]);
        times[0].tv_sec -= 3600;
        times[1] = times[0];
        utimensat(AT_FDCWD, d.c_str(), times, 0);
    }
    // A run that is alive holds its folder.
    int lock = open(held.c_str(), O_RDONLY | O_DIRECTORY);
    ASSERT_GE(lock, 0);
    ASSERT_EQ(flock(lock, LOCK_EX | LOCK_NB), 0);
    setenv("CUPS_SERVER", (temp.path + "/kein.sock").c_str(), 1);
    ::testing::internal::CaptureStderr();
    headlesshost h;
    h.printerpath = "cups:Raum_204";
    EXPECT_EQ(runprogram(h, [] {
        LstWriteLn("ohne Druckordner");
        return 0;
    }), 0);
    ::testing::internal::GetCapturedStderr();
    unsetenv("CUPS_SERVER");
    ::close(lock);
    if (oldtmp.empty())
        unsetenv("TMPDIR");
    else
        setenv("TMPDIR", oldtmp.c_str(), 1);
    // The killed run's folder is gone, and this run's own; the others stay.
    EXPECT_EQ(temp.names(), (std::vector<std::string>{"mathe-werkstatt-druck-Fr15ch", "mathe-werkstatt-druck-Heldxx",
                                                      "mathe-werkstatt-druck-meins"}));
}
