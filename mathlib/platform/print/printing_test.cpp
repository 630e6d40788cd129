// Prints for today's printers: PDF pages checked with poppler's tools, the
// colour page, every glyph of a text print, two programs printing into one
// folder at once.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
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

// A hardcopy drawn from shapes is one A4 page of shapes, no image in it; an
// inverse one is its dots, one image at 180 dpi.
TEST(Printpdf, AHardcopyIsOneA4PageOfShapesOrOfItsDotsAt180Dpi) {
    if (!havepoppler()) GTEST_SKIP() << "poppler-utils (pdfinfo, pdfimages) are not installed";
    for (bool inverse : {false, true}) {
        tempdir dir;
        headlesshost h;
        h.printdir = dir.path;
        EXPECT_EQ(runprogram(h, [&] {
            graphics();
            Rectangle(10, 10, 300, 200);
            hardcopy(inverse);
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
        if (!inverse) {
            EXPECT_TRUE(row.empty()) << *images;
            continue;
        }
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
}

namespace {

// A PGM file of poppler's (P5, 8 bits) as its width, height and grey levels.
struct greyimage {
    int width = 0, height = 0;
    std::vector<uint8_t> grey;
    bool ink(int x, int y) const { return grey[static_cast<size_t>(y) * width + x] < 128; }
};

greyimage readpgm(const std::string& path) {
    greyimage g;
    std::ifstream in(path, std::ios::binary);
    std::string magic;
    int maxval = 0;
    in >> magic >> g.width >> g.height >> maxval;
    in.get();
    g.grey.resize(static_cast<size_t>(g.width) * g.height);
    in.read(reinterpret_cast<char*>(g.grey.data()), static_cast<std::streamsize>(g.grey.size()));
    if (magic != "P5" || !in) g = {};
    return g;
}

}  // namespace

// The hardcopy's PDF drawn from the page's shapes: at 180 dpi it is the bit
// image's dots but for the smoothed edges of slanting lines, and at 600 dpi
// a slanting line's edge keeps to a straight line where the dots step.
TEST(Printpdf, AHardcopyOfShapesIsTheBitImageAndStraightAtAnyZoom) {
    if (!havepoppler() || !output("command -v pdftoppm")) GTEST_SKIP() << "poppler-utils (pdftoppm) are not installed";
    tempdir dir;
    headlesshost h;
    h.printdir = dir.path;
    runprogram(h, [] {
        graphics();
        SetLineStyle(SolidLn, 0, ThickWidth);
        Line(20, 400, 600, 40);  // a slant of about 32 degrees
        SetLineStyle(SolidLn, 0, NormWidth);
        Circle(320, 240, 100);
        SetFillStyle(HatchFill, 14);
        Bar(40, 40, 140, 120);
        OutTextXY(200, 440, "Stufe 3");
        for (int x = 400; x < 500; ++x) PutPixel(x, 300 + (x % 7), 9);
        hardcopy(false);
        return 0;
    });
    ASSERT_EQ(dir.names(), (std::vector<std::string>{"druck-001.pdf", "druck-001.png"}));
    pngimage dots;
    ASSERT_TRUE(readpng(dir.path + "/druck-001.png", dots));
    ASSERT_TRUE(output("pdftoppm -r 180 -gray -singlefile " + dir.path + "/druck-001.pdf " + dir.path + "/at180"));
    greyimage page = readpgm(dir.path + "/at180.pgm");
    // A4 is 1488.2 dots wide: poppler gives the part dot a column of its own.
    ASSERT_GE(page.width, dots.width);
    ASSERT_GE(page.height, dots.height);
    // A dot poppler inks or leaves white whole is the bit image's; the grey
    // ones are the smoothed edges.
    long equal = 0, pure = 0, pureequal = 0;
    for (int y = 0; y < dots.height; ++y)
        for (int x = 0; x < dots.width; ++x) {
            const bool ink = dots.at(x, y) != 0, drawn = page.ink(x, y);
            const uint8_t grey = page.grey[static_cast<size_t>(y) * page.width + x];
            equal += ink == drawn;
            pure += grey == 0 || grey == 255;
            pureequal += (grey == 0 || grey == 255) && ink == drawn;
        }
    const double all = static_cast<double>(dots.width) * dots.height;
    EXPECT_GE(equal / all, 0.98);
    EXPECT_GE(static_cast<double>(pureequal) / pure, 0.99);
    std::printf("     at 180 dpi: %.5f of the dots as the bit image, %.5f of those not smoothed\n", equal / all,
                static_cast<double>(pureequal) / pure);

    // The thick line on paper: screen x runs down, y across; in the rows where
    // only the line is, its upper edge against a straight line fitted to it.
    ASSERT_TRUE(output("pdftoppm -r 600 -gray -singlefile " + dir.path + "/druck-001.pdf " + dir.path + "/at600"));
    greyimage fine = readpgm(dir.path + "/at600.pgm");
    ASSERT_GT(fine.width, 0);
    auto edges = [](const greyimage& g, double scale, int yfrom, int yto) {
        std::vector<std::pair<double, double>> e;  // (row, first inked column)
        for (int y = yfrom; y < yto; ++y)
            for (int x = 0; x < g.width; ++x)
                if (g.ink(x, y)) {
                    e.push_back({y / scale, x / scale});
                    break;
                }
        return e;
    };
    auto worst = [](const std::vector<std::pair<double, double>>& e) {
        double n = static_cast<double>(e.size()), sx = 0, sy = 0, sxx = 0, sxy = 0;
        for (auto [r, c] : e) sx += r, sy += c, sxx += r * r, sxy += r * c;
        const double b = (n * sxy - sx * sy) / (n * sxx - sx * sx), a = (sy - b * sx) / n;
        double w = 0;
        for (auto [r, c] : e) w = std::max(w, std::fabs(c - (a + b * r)));
        return w;
    };
    // Screen columns 145 to 195, where the line is alone: paper rows at 180 dpi.
    const int from = escptopmargin + 3 * 145, to = escptopmargin + 3 * 195;
    const double smooth = worst(edges(fine, 600.0 / 180, from * 600 / 180, to * 600 / 180));
    greyimage bitimage{dots.width, dots.height, {}};
    for (uint8_t d : dots.pixels) bitimage.grey.push_back(d ? 0 : 255);
    const double stepped = worst(edges(bitimage, 1, from, to));
    // In dots of 1/180 inch: the dots step by 3 across; the shapes stay within a device pixel of 1/600 inch.
    EXPECT_LT(smooth, 180.0 / 600) << "stepped: " << stepped;
    EXPECT_GE(stepped, 0.9);
    std::printf("     the slanting edge's farthest from straight: %.3f dots at 600 dpi, %.3f dots in the bit image\n",
                smooth, stepped);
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

// A picture its program computes again prints at that resolution in the
// place and size of the screen's: each finer pixel a dot of 1/240 inch where
// the screen pixel is 3 by 3 dots of 1/180 inch. Escape while it is computed
// prints the screen's pixels, as does a page that offers none.
TEST(Printpdf, AColourPageOfAPictureComputedAgainIsFinerInTheSamePlace) {
    auto draw = [] {
        graphics();
        SetBkColor(1);
        for (int c = 2; c < 16; ++c) {
            SetFillStyle(1, c);
            Bar(c * 40, c * 20, c * 40 + 30, c * 20 + 200);
        }
    };
    // The screen's picture blown up, but for the finer pixels at its corners.
    auto offer = [] {
        OfferScaledPicture([](int scale, const image& shown, const std::function<bool()>& stop) -> std::optional<image> {
            if (stop()) return std::nullopt;
            image big(scale * shown.width, scale * shown.height);
            for (int y = 0; y < big.height; ++y)
                for (int x = 0; x < big.width; ++x) big.at(x, y) = static_cast<uint8_t>(shown.at(x / scale, y / scale));
            big.at(0, 0) = 14;
            big.at(big.width - 1, big.height - 1) = 4;
            return big;
        });
    };
    struct row {
        const char* keys;
        bool offered;
        int dpi;
    };
    std::optional<pngimage> screen;  // the page of the screen's pixels
    for (const row& r : {row{"x", false, 180}, row{"x", true, 240}, row{"{esc}", true, 180}}) {
        SCOPED_TRACE(std::string(r.keys) + (r.offered ? " offered" : ""));
        tempdir dir;
        headlesshost h(r.keys);
        h.printdir = dir.path;
        EXPECT_EQ(runprogram(h, [&] {
            draw();
            if (r.offered) offer();
            colourprint();
            return 0;
        }), 0);
        ASSERT_EQ(dir.names(), (std::vector<std::string>{"druck-001.pdf", "druck-001.png"}));
        pngimage page;
        ASSERT_TRUE(readpng(dir.path + "/druck-001.png", page));
        EXPECT_EQ(page.dotsperinch, r.dpi);
        if (r.dpi == 180) {
            if (screen) {
                EXPECT_TRUE(page.pixels == screen->pixels);
            }
            screen = page;
            continue;
        }
        ASSERT_TRUE(screen);
        ASSERT_EQ(page.width, escppagewidth * 4 / 3);
        ASSERT_EQ(page.height, escppageheight * 4 / 3);
        EXPECT_EQ(page.palette, screen->palette);
        // The dot amid each dot of the screen's page has its colour, paper too,
        // but in the corner dots the finer pixels changed; the screen's page
        // is A4 to the next dot, a third of a dot longer at the bottom.
        long differ = 0;
        for (int y = 0; (4 * y + 2) / 3 < page.height; ++y)
            for (int x = 0; x < screen->width; ++x)
                differ += page.at((4 * x + 2) / 3, (4 * y + 2) / 3) != screen->at(x, y);
        EXPECT_EQ(differ, 2);
        // Finer pixel (0, 0) at the top right of the picture, the last at its bottom left.
        const int left = escpleftmargin * 4 / 3, top = escptopmargin * 4 / 3;
        EXPECT_EQ(page.at(left + 4 * 480 - 1, top), 1 + 14);
        EXPECT_EQ(page.at(left + 4 * 480 - 2, top), 1 + 0);
        EXPECT_EQ(page.at(left, top + 4 * 640 - 1), 1 + 4);
        EXPECT_EQ(page.at(left, top + 4 * 640 - 2), 1 + 0);
        EXPECT_EQ(page.at(left - 1, top), 0);
        EXPECT_EQ(page.at(left + 4 * 480, top), 0);
        // The PDF holds the page as one image at its resolution.
        if (!havepoppler()) continue;
        std::optional<std::string> images = output("pdfimages -list " + dir.path + "/druck-001.pdf");
        ASSERT_TRUE(images);
        std::istringstream rows(*images);
        std::string header, rule, image, more;
        std::getline(rows, header), std::getline(rows, rule), std::getline(rows, image);
        std::istringstream f(image);
        std::vector<std::string> field;
        for (std::string w; f >> w;) field.push_back(w);
        ASSERT_GE(field.size(), 14u) << *images;
        EXPECT_EQ(field[3] + " " + field[4] + " " + field[12] + " " + field[13],
                  std::to_string(page.width) + " " + std::to_string(page.height) + " 240 240");
        EXPECT_FALSE(std::getline(rows, more) && !more.empty()) << *images;
    }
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
