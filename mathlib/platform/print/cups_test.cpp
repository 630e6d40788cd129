// Printing to a real print server: a cupsd of the test's own with a queue on
// cups-pdf (printserver.h).
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>

#include <cups/cups.h>

#include "crt.h"
#include "keyboard.h"
#include "cups.h"
#include "graph.h"
#include "hardcopy.h"
#include "headless/headless.h"
#include "printer.h"
#include "printserver.h"
#include "testing.h"

using namespace mw;
using mw::testing::printserver;
using mw::testing::tempdir;
namespace fs = std::filesystem;

namespace {

// How many dark pixels the first page of a PDF shows at 50 dpi (poppler's
// pdftoppm); one where it cannot be rendered here, so only a blank page fails.
long inkon(const std::string& pdf) {
    FILE* p = popen(("pdftoppm -r 50 -gray -f 1 -l 1 '" + pdf + "' 2>/dev/null").c_str(), "r");
    if (!p) return 1;
    std::string pgm;
    char buffer[65536];
    for (size_t n; (n = fread(buffer, 1, sizeof buffer, p)) > 0;) pgm.append(buffer, n);
    if (pclose(p) != 0 || !pgm.starts_with("P5")) return 1;
    // P5, width and height, the largest value, each on a line of its own.
    size_t at = 0;
    for (int line = 0; line < 3 && at != std::string::npos; ++line) at = pgm.find('\n', at + 1);
    if (at == std::string::npos) return 1;
    long dark = 0;
    for (size_t i = at + 1; i < pgm.size(); ++i) dark += static_cast<unsigned char>(pgm[i]) < 128;
    return dark;
}

// Runs a program's executable headless with the environment given; its exit code and what it said on standard error.
std::pair<int, std::string> runwith(const std::string& binary, const std::string& keys, const std::string& dir,
                                    const std::vector<std::string>& environment) {
    std::ofstream(dir + "/keys.txt") << keys;
    pid_t pid = fork();
    if (pid == 0) {
        setenv("MW_HOST", "headless", 1);
        setenv("MW_KEYS", (dir + "/keys.txt").c_str(), 1);
        for (const std::string& e : environment) putenv(const_cast<char*>(e.c_str()));
        if (!std::freopen((dir + "/stderr.txt").c_str(), "w", stderr)) _exit(126);
        execl(binary.c_str(), binary.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    std::ifstream in(dir + "/stderr.txt");
    std::string said((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // A sanitizer build adds its report of the suppressions used: not the program's own words.
    if (size_t at = said.find("-----------------------------------------------------\nSuppressions used:"); at != std::string::npos)
        said.erase(at);
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, said};
}

}  // namespace

TEST(Cups, APrintReachesTheQueueAsItsPdfAndTheDestinationsAreListed) {
    printserver server;
    if (!server.whynot.empty()) GTEST_SKIP() << "no print server for the test: " << server.whynot;
    std::vector<printdestination> dests = printdestinations().found;
    ASSERT_EQ(dests.size(), 2u);
    EXPECT_EQ(dests[0].name, "mwpdf");
    EXPECT_TRUE(dests[0].isdefault);
    EXPECT_EQ(dests[1].name, "mwstopped");

    tempdir prints, work;
    const std::vector<std::string> env = {"MW_PRINTER=cups:mwpdf", "MW_PRINTDIR=" + prints.path,
                                          "CUPS_SERVER=" + server.socket};
    auto [code, said] = runwith(PLATFORMDEMO_BIN, "x\n", work.path, env);
    EXPECT_EQ(code, 0) << said;
    EXPECT_EQ(said, "");
    EXPECT_EQ(prints.names(), (std::vector<std::string>{"druck-001.pdf", "druck-001.txt"}));
    std::vector<std::string> pdfs = server.written(1);
    ASSERT_EQ(pdfs.size(), 1u) << "nothing from cups-pdf in " << server.out;
    std::string info;
    {
        FILE* p = popen(("pdfinfo '" + pdfs[0] + "' 2>&1").c_str(), "r");
        char buffer[4096];
        for (size_t n; p && (n = fread(buffer, 1, sizeof buffer, p)) > 0;) info.append(buffer, n);
        if (p) pclose(p);
    }
    if (!info.empty() && info.find("not found") == std::string::npos) {
        EXPECT_NE(info.find("(A4)"), std::string::npos) << info;
    }
    // What was printed is on the page the queue made, not an empty sheet.
    EXPECT_GT(inkon(pdfs[0]), 0) << pdfs[0];

    // "cups" alone is the default destination; a picture goes as its page.
    headlesshost h;
    h.printerpath = "cups";
    h.printdir = prints.path;
    EXPECT_EQ(runprogram(h, [] {
        int driver = VGA, mode = VGAHi;
        InitGraph(driver, mode, "");
        Circle(320, 240, 100);
        hardcopy(false);
        return 0;
    }), 0);
    EXPECT_EQ(h.notices, (std::vector<std::string>{"Gedruckt: " + prints.path + "/druck-002.pdf"}));
    pdfs = server.written(2);
    ASSERT_EQ(pdfs.size(), 2u);
    for (const std::string& pdf : pdfs) EXPECT_GT(inkon(pdf), 0) << pdf;

    // A scripted run that keeps no print files still prints, and leaves nothing behind.
    auto spools = [] {
        int n = 0;
        for (const auto& e : fs::directory_iterator(fs::temp_directory_path()))
            n += e.path().filename().string().starts_with("mathe-werkstatt-druck-");
        return n;
    };
    const int before = spools();
    headlesshost nofiles;
    nofiles.printerpath = "cups:mwpdf";
    EXPECT_EQ(runprogram(nofiles, [] {
        LstWriteLn("ohne Druckordner");
        return 0;
    }), 0);
    EXPECT_TRUE(nofiles.notices.empty());
    EXPECT_EQ(server.written(3).size(), 3u);
    EXPECT_EQ(spools(), before);
}

TEST(Cups, ADestinationThatTakesNothingIsSaidOnceAndThePrintFilesAreWritten) {
    printserver server;
    if (!server.whynot.empty()) GTEST_SKIP() << "no print server for the test: " << server.whynot;
    struct row {
        std::string printer;
        std::string notice;
    };
    const row rows[] = {
        {"cups:fehlt", "Der Drucker fehlt nimmt den Ausdruck nicht an (gibt es nicht)."},
        {"cups:mwstopped", "Der Drucker mwstopped nimmt den Ausdruck nicht an (angehalten)."},
    };
    for (const row& r : rows) {
        tempdir prints;
        headlesshost h("ab");
        h.printerpath = r.printer;
        h.printdir = prints.path;
        ::testing::internal::CaptureStderr();
        int code = runprogram(h, [] {
            for (int i = 0; i < 3; ++i) {
                LstWriteLn("Liste " + std::to_string(i));
                if (i < 2) ReadKey();
            }
            return 0;
        });
        std::string said = ::testing::internal::GetCapturedStderr();
        EXPECT_EQ(code, 0);
        EXPECT_EQ(mw::testing::count(said, "nimmt den Ausdruck nicht an"), 1) << said;
        EXPECT_EQ(std::count(h.notices.begin(), h.notices.end(), r.notice), 1) << r.printer;
        EXPECT_EQ(prints.names().size(), 6u) << r.printer;
    }
    // A program as a user starts it: the message, exit code 0 and the print files.
    tempdir prints, work;
    auto [code, said] = runwith(PLATFORMDEMO_BIN, "x\n", work.path,
                                {"MW_PRINTER=cups:fehlt", "MW_PRINTDIR=" + prints.path, "CUPS_SERVER=" + server.socket});
    EXPECT_EQ(code, 0);
    EXPECT_EQ(said, "Der Drucker fehlt nimmt den Ausdruck nicht an (gibt es nicht); das Programm geht ohne ihn weiter.\n");
    EXPECT_EQ(prints.names(), (std::vector<std::string>{"druck-001.pdf", "druck-001.txt"}));
    EXPECT_TRUE(server.written(0).empty());
}

namespace {

// What a run of three prints left, run in a child of its own so that a run
// the print server holds ends there, not in the tests: the notices, each on a
// line, then "--", then the print files, or "held" when the run did not end.
std::string threeprints(const std::string& printer, const std::string& server, const std::string& printdir) {
    tempdir out;
    const std::string result = out.path + "/ergebnis";
    pid_t child = fork();
    if (child == 0) {
        setenv("CUPS_SERVER", server.c_str(), 1);
        cupsSetServer(nullptr);
        if (!std::freopen((out.path + "/stderr").c_str(), "w", stderr)) _exit(126);
        headlesshost h("abc");
        h.printerpath = printer;
        h.printdir = printdir;
        EXPECT_EQ(runprogram(h, [] {
            for (int i = 0; i < 3; ++i) {
                LstWriteLn("Liste " + std::to_string(i));
                ReadKey();
            }
            return 0;
        }), 0);
        std::ofstream r(result);
        for (const std::string& n : h.notices)
            if (!n.starts_with("Gedruckt")) r << n << "\n";
        r << "--\n";
        std::vector<std::string> names;
        for (const auto& e : fs::directory_iterator(printdir)) names.push_back(e.path().filename().string());
        std::sort(names.begin(), names.end());
        for (const std::string& n : names) r << n << "\n";
        r.close();
        std::fflush(stderr);
        _exit(0);
    }
    // A watch that ends a run the server holds: 3 prints of up to three minutes each before.
    bool ended = false;
    int status = 0;
    for (int i = 0; i < 400 && !ended; ++i) {
        ended = waitpid(child, &status, WNOHANG) == child;
        if (!ended) std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    if (!ended) {
        kill(child, SIGKILL);
        waitpid(child, &status, 0);
        return "held";
    }
    std::ifstream in(result);
    std::string got((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::ifstream err(out.path + "/stderr");
    std::string said((std::istreambuf_iterator<char>(err)), std::istreambuf_iterator<char>());
    return got + "stderr: " + std::to_string(mw::testing::count(said, "nimmt den Ausdruck nicht an")) + "\n";
}

}  // namespace

TEST(Cups, AServerThatDoesNotAnswerOrDoesNotRunIsSaidAsSuchAndHoldsNothing) {
    printserver server;
    if (!server.whynot.empty()) GTEST_SKIP() << "no print server for the test: " << server.whynot;
    const std::string prints = "druck-001.pdf\ndruck-001.txt\ndruck-002.pdf\ndruck-002.txt\ndruck-003.pdf\ndruck-003.txt\n";
    struct row {
        const char* what;
        std::string printer;
        bool stopped;        // the server took the connection and stopped (SIGSTOP)
        std::string socket;  // where the programs look for it
        std::string said;    // the one notice of the run
        std::string listed;  // why the settings screen lists no printer
    };
    const row rows[] = {
        {"a stopped server", "cups:mwpdf", true, server.socket,
         "Der Drucker mwpdf nimmt den Ausdruck nicht an (Der Druckserver antwortet nicht).", "Der Druckserver antwortet nicht"},
        {"a stopped server, its default printer", "cups", true, server.socket,
         "Der Drucker cups nimmt den Ausdruck nicht an (Der Druckserver antwortet nicht).", "Der Druckserver antwortet nicht"},
        {"no server", "cups:mwpdf", false, server.dir.path + "/kein.sock",
         "Der Drucker mwpdf nimmt den Ausdruck nicht an (Der Druckserver läuft nicht).", "Der Druckserver läuft nicht"},
        {"no server, its default printer", "cups", false, server.dir.path + "/kein.sock",
         "Der Drucker cups nimmt den Ausdruck nicht an (Der Druckserver läuft nicht).", "Der Druckserver läuft nicht"},
        {"a printer the server does not have", "cups:fehlt", false, server.socket,
         "Der Drucker fehlt nimmt den Ausdruck nicht an (gibt es nicht).", ""},
    };
    // Goes on again however the case ends, so that the server can be ended.
    struct stopping {
        pid_t pid;
        bool on;
        stopping(pid_t p, bool stop) : pid(p), on(stop && kill(p, SIGSTOP) == 0) {}
        ~stopping() {
            if (on) kill(pid, SIGCONT);
        }
    };
    for (const row& r : rows) {
        stopping stopped(server.pid, r.stopped);
        ASSERT_EQ(stopped.on, r.stopped);
        tempdir files;
        const std::string got = threeprints(r.printer, r.socket, files.path);
        // Each print is a file all the same; the printer is tried once, and said once.
        EXPECT_EQ(got, r.said + "\n--\n" + prints + "stderr: 1\n") << r.what;
        setenv("CUPS_SERVER", r.socket.c_str(), 1);
        cupsSetServer(nullptr);
        destinationlist listed = printdestinations();
        EXPECT_EQ(listed.why, r.listed) << r.what;
        EXPECT_EQ(listed.found.size(), r.listed.empty() ? 2u : 0u) << r.what;
        setenv("CUPS_SERVER", server.socket.c_str(), 1);
        cupsSetServer(nullptr);
    }
    EXPECT_TRUE(server.written(0).empty());
}
