// Print jobs as files for today's printers: which jobs, which names, where,
// and that a file that cannot be written never stops a program.
#include "printer.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "crt.h"
#include "escp.h"
#include "graph.h"
#include "hardcopy.h"
#include "headless.h"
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
    EXPECT_EQ(dir.names(), (std::vector<std::string>{"druck-001.txt", "druck-002.txt", "druck-003.png", "druck-004.txt"}));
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
    runprogram(h, [] {
        LstWriteLn("neu");
        return 0;
    });
    EXPECT_EQ(dir.names(), (std::vector<std::string>{"druck-001.txt", "druck-002.png", "druck-003.txt"}));
    EXPECT_EQ(dir.file("druck-001.txt"), "alt");
    EXPECT_EQ(dir.file("druck-002.png"), "kein Bild");
    EXPECT_EQ(dir.file("druck-003.txt"), "neu\n");
}

TEST(Printfiles, NoneWithoutAPrintDirectory) {
    tempdir dir;
    std::string here = fs::current_path().string();
    fs::current_path(dir.path);
    headlesshost h("a");
    std::string written = "?";
    runprogram(h, [&] {
        LstWriteLn("Liste");
        written = endprintjob();
        return 0;
    });
    fs::current_path(here);
    EXPECT_EQ(written, "");
    EXPECT_TRUE(dir.names().empty());
    EXPECT_EQ(h.printer, "Liste\r\n");
}

TEST(Printfiles, AMissingDirectoryIsMade) {
    tempdir dir;
    headlesshost h;
    h.printdir = dir.path + "/neu/druck";
    runprogram(h, [] {
        LstWriteLn("Liste");
        return 0;
    });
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
        WriteLn("weiter");
        return 0;
    });
    EXPECT_EQ(code, 0);
    EXPECT_EQ(h.printer.size(), 7u + 230885);
    EXPECT_NE(h.transcript.find("weiter"), std::string::npos);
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
        EXPECT_EQ(headlesshost::fromsettings(hostsettings::fromenvironment()).printdir, r.expected);
    }
    unsetenv("MW_PRINTDIR");
    unsetenv("MW_DUMP");
}
