// Prints for today's printers: PDF pages checked with poppler's tools, the
// colour page, every glyph of a text print, two programs printing into one
// folder at once.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

#include "cp437.h"
#include "crt.h"
#include "escp.h"
#include "folders.h"
#include "graph.h"
#include "hardcopy.h"
#include "headless/headless.h"
#include "pdfpage.h"
#include "png.h"
#include "printer.h"
#include "state.h"
#include "testing.h"

using namespace mw;
using mw::testing::tempdir;
namespace fs = std::filesystem;

namespace {

// What a command prints on standard output; nothing when it cannot be run.
std::optional<std::string> output(const std::string& command) {
    FILE* p = popen((command + " 2>/dev/null").c_str(), "r");
    if (!p) return std::nullopt;
    std::string out;
    char buffer[4096];
    for (size_t n; (n = fread(buffer, 1, sizeof buffer, p)) > 0;) out.append(buffer, n);
    return pclose(p) == 0 ? std::optional<std::string>(out) : std::nullopt;
}

bool havepoppler() { return output("pdfinfo -v") || output("command -v pdfinfo"); }

// The value of a "Key: value" line of pdfinfo.
std::string infoline(const std::string& info, const std::string& key) {
    std::istringstream in(info);
    for (std::string line; std::getline(in, line);)
        if (line.starts_with(key + ":")) {
            std::string v = line.substr(key.size() + 1);
            return v.substr(v.find_first_not_of(' '));
        }
    return {};
}

void graphics() {
    int driver = VGA, mode = VGAHi;
    InitGraph(driver, mode, "");
}

// Every glyph of code page 437 but the blank ones, on the text screen.
void glyphscreen() {
    for (int c = 0; c < 256; ++c) plat.t.cells[(c / 64) * textcols + c % 64].ch = static_cast<uint8_t>(c);
}

std::string allglyphs() {
    std::string out;
    for (int c = 1; c < 256; ++c)
        if (c != ' ' && c != 255) appendutf8(out, cp437unicode[c]);
    return out;
}

}  // namespace

TEST(Printpdf, AHardcopyIsOneA4PageWithItsDotsAt180Dpi) {
    if (!havepoppler()) GTEST_SKIP() << "poppler-utils (pdfinfo, pdfimages) are not installed";
    tempdir dir;
    headlesshost h;
    h.printdir = dir.path;
    EXPECT_EQ(runprogram(h, [] {
        graphics();
        Rectangle(10, 10, 300, 200);
        hardcopy(false);
        return 0;
    }), 0);
    ASSERT_EQ(dir.names(), (std::vector<std::string>{"druck-001.pdf", "druck-001.png"}));
    std::optional<std::string> info = output("pdfinfo " + dir.path + "/druck-001.pdf");
    ASSERT_TRUE(info);
    EXPECT_EQ(infoline(*info, "Pages"), "1");
    EXPECT_NE(infoline(*info, "Page size").find("(A4)"), std::string::npos) << *info;
    std::optional<std::string> images = output("pdfimages -list " + dir.path + "/druck-001.pdf");
    ASSERT_TRUE(images);
    // page num type width height color comp bpc enc interp object ID x-ppi y-ppi ...
    std::istringstream rows(*images);
    std::string header, rule, row;
    std::getline(rows, header), std::getline(rows, rule), std::getline(rows, row);
    std::istringstream f(row);
    std::vector<std::string> field;
    for (std::string w; f >> w;) field.push_back(w);
    ASSERT_GE(field.size(), 14u) << *images;
    EXPECT_EQ(field[3], std::to_string(escppagewidth));
    EXPECT_EQ(field[4], std::to_string(escppageheight));
    EXPECT_EQ(field[12], "180");
    EXPECT_EQ(field[13], "180");
    std::string more;
    EXPECT_FALSE(std::getline(rows, more) && !more.empty()) << *images;
}

TEST(Printpdf, ATextPrintKeepsEveryGlyphTheScreenShows) {
    tempdir dir;
    headlesshost h;
    h.printdir = dir.path;
    EXPECT_EQ(runprogram(h, [] {
        glyphscreen();
        printscreen();
        return 0;
    }), 0);
    ASSERT_EQ(dir.names(), (std::vector<std::string>{"druck-001.pdf", "druck-001.txt"}));
    // The text file has the screen's four rows of glyphs as they stand, the control range's too.
    std::string want;
    for (int row = 0; row < 4; ++row) {
        std::string line;
        for (int c = row * 64; c < row * 64 + 64; ++c) line += static_cast<char>(c == 0 ? ' ' : c);
        line.erase(line.find_last_not_of(' ') + 1);
        for (unsigned char c : line) appendutf8(want, cp437unicode[c]);
        want += "\n";
    }
    want += std::string(21, '\n');
    EXPECT_EQ(dir.file("druck-001.txt"), want);
    // The printer got them as characters, none as a command.
    EXPECT_EQ(escptext(h.printer), want);
    if (!havepoppler()) GTEST_SKIP() << "poppler-utils (pdftotext, pdffonts) are not installed";
    std::optional<std::string> fonts = output("pdffonts " + dir.path + "/druck-001.pdf");
    ASSERT_TRUE(fonts);
    EXPECT_NE(fonts->find("DejaVuSansMono"), std::string::npos) << *fonts;
    std::optional<std::string> text = output("pdftotext -raw " + dir.path + "/druck-001.pdf -");
    ASSERT_TRUE(text);
    std::string missing;
    const std::string glyphs = allglyphs();
    for (size_t pos = 0; pos < glyphs.size();) {
        size_t start = pos;
        nextutf8(glyphs, pos);
        std::string g = glyphs.substr(start, pos - start);
        if (text->find(g) == std::string::npos) missing += g + " ";
    }
    EXPECT_EQ(missing, "") << *text;
}

TEST(Printpdf, AColourPageIsLaidOutAsTheHardcopyAndSendsNoBytes) {
    tempdir colour, plain;
    auto draw = [] {
        graphics();
        SetBkColor(1);
        for (int c = 1; c < 16; ++c) {
            SetFillStyle(1, c);
            Bar(c * 40, c * 20, c * 40 + 30, c * 20 + 200);
        }
        PutPixel(0, 0, 14);
        PutPixel(639, 479, 4);
    };
    headlesshost h, bw;
    h.printdir = colour.path;
    bw.printdir = plain.path;
    EXPECT_EQ(runprogram(h, [&] {
        draw();
        colourprint();
        return 0;
    }), 0);
    EXPECT_EQ(runprogram(bw, [&] {
        draw();
        hardcopy(false);
        return 0;
    }), 0);
    EXPECT_EQ(h.printer, "");
    ASSERT_EQ(colour.names(), (std::vector<std::string>{"druck-001.pdf", "druck-001.png"}));
    pngimage page, black;
    ASSERT_TRUE(readpng(colour.path + "/druck-001.png", page));
    ASSERT_TRUE(readpng(plain.path + "/druck-001.png", black));
    ASSERT_EQ(page.width, black.width);
    ASSERT_EQ(page.height, black.height);
    EXPECT_EQ(page.dotsperinch, escpdpi);
    // The picture in the screen's colours where the hardcopy has paper or ink, paper around it.
    long differ = 0, picture = 0;
    for (size_t i = 0; i < page.pixels.size(); ++i) {
        differ += (page.pixels[i] > 1) != (black.pixels[i] != 0);
        picture += page.pixels[i] != 0;
    }
    EXPECT_EQ(differ, 0);
    EXPECT_EQ(picture, 640L * 480 * 9);
    ASSERT_EQ(page.palette.size(), 17u);
    EXPECT_EQ(page.palette[0].r + page.palette[0].g + page.palette[0].b, 3 * 255);
    EXPECT_EQ(page.palette[1].b, standardpalette[1].b);  // the background colour, blue
    for (int c = 1; c < 16; ++c) EXPECT_EQ(page.palette[1 + c].r, standardpalette[c].r) << c;
    // Screen pixel (0, 0) at the top right of the picture, (639, 479) at its bottom left.
    EXPECT_EQ(page.at(escpleftmargin + 3 * 479, escptopmargin), 1 + 14);
    EXPECT_EQ(page.at(escpleftmargin, escptopmargin + 3 * 639 + 2), 1 + 4);
    EXPECT_EQ(page.at(escpleftmargin - 1, escptopmargin), 0);
}

TEST(Printfiles, ProgramsPrintingIntoOneFolderAtOnceKeepEveryPrint) {
    tempdir dir;
    constexpr int rounds = 60, programs = 4;
    auto printer = [&](int which) {
        headlesshost h;
        h.printdir = dir.path;
        return runprogram(h, [&] {
            graphics();
            for (int i = 0; i < rounds; ++i) {
                // Pictures and listings mixed, so that both kinds race for a number.
                if ((i + which) % 6 == 0) {
                    PutPixel(i, which, 15);
                    hardcopy(false);
                } else {
                    LstWriteLn("Programm " + std::to_string(which) + ", Druck " + std::to_string(i));
                    endprintjob();
                }
            }
            return 0;
        });
    };
    pid_t children[programs];
    for (int which = 0; which < programs; ++which) {
        children[which] = fork();
        if (children[which] == 0) _exit(printer(which));
    }
    for (pid_t c : children) {
        int status = 0;
        ASSERT_EQ(waitpid(c, &status, 0), c);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
    std::vector<std::string> names = dir.names();
    // Every print is a PDF and its picture or text under one number of its own, and nothing else is left.
    EXPECT_EQ(names.size(), 2u * programs * rounds);
    std::set<std::string> listings;
    for (int n = 1; n <= programs * rounds; ++n) {
        char stem[32];
        std::snprintf(stem, sizeof stem, "druck-%03d", n);
        EXPECT_TRUE(fs::exists(dir.path + "/" + stem + ".pdf")) << stem;
        bool png = fs::exists(dir.path + "/" + stem + ".png"), txt = fs::exists(dir.path + "/" + stem + ".txt");
        EXPECT_NE(png, txt) << stem;
        if (txt) listings.insert(dir.file(std::string(stem) + ".txt"));
    }
    int expected = 0;
    for (int which = 0; which < programs; ++which)
        for (int i = 0; i < rounds; ++i) expected += (i + which) % 6 != 0;
    EXPECT_EQ(static_cast<int>(listings.size()), expected);
}
