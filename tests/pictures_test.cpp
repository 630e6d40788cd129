// The screenshot key's pictures of the suite's screens, as a teacher takes
// them for a worksheet: each SVG drawn by librsvg, Chromium, Firefox and
// Inkscape at the screen's own size must show the screen's pixels. Shapes are drawn with
// smoothed edges there, so a pixel a line crosses at a slant comes out as a
// blend of its colours; every pixel drawn in one of the 16 colours must be
// the screen's, and the share of blends stays what was measured for the
// screen. The PDF format's page is drawn by poppler the same way, and every
// file names the program that made it.
#include <gtest/gtest.h>
#include <libpng16/png.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "platform/media/png.h"
#include "platform/palette.h"
#include "printserver.h"
#include "scriptedrun.h"
#include "testing.h"

namespace {

// Waits for the end of a drawing: the screenshot key comes after this many empty looks at the keyboard.
const std::string afterdrawing = "{idle 99999999}";

struct screencase {
    const char* name;
    const char* program;
    std::string keys;  // the screenshot key on the finished screen
    double share;      // the least share of the pixels equal to the screen's
    const char* title;
    const char* said = nullptr;  // a line of what the program said of its picture
};

// The shares are those measured, less a point: a screen of many slanting lines has many blends.
const screencase cases[] = {
    {"recfrac_fir", "recfrac", "rt3\n" + afterdrawing + "{shot}x", 0.93, "Fraktal-Galerie", "Fraktal: Tanne ( Stufe bis 3)\nStufe: 3\n"},
    {"lsystem_figure", "lsystem", "\n\n+3z" + afterdrawing + "{shot}\n", 0.96, nullptr},
    {"conics_construction", "conics", "\n\nt" + afterdrawing + "{shot}", 0.87, nullptr},
    {"odesolve_comparison", "odesolve", "x\n\n2\na\n\n\n\n\n\nxa" + afterdrawing + "{shot}\n", 0.92, nullptr},
    {"mandel_panel", "mandel", "xa\n\n\n\n" + afterdrawing + "{shot} we", 0.99, nullptr},
    {"mandel_picture", "mandel", "xa\n\n\n\n " + afterdrawing + "{shot}we", 0.99, "Apfelmännchen", "Iterationstiefe 20\n"},
    {"chaosgame", "chaosgame", "xw{idle 10}\nzxw{idle 20000}\n{shot}e", 0.99, nullptr},
    {"life_board", "life", "\nn{right} {down} {down}{left}{left}{left}   {shot}m", 0.99, "Lebensspiel"},
    // A text screen: its glyphs' squares on the cells, all on whole pixels.
    {"lsystem_text", "lsystem", "{shot}", 0.999, "L-System-Fraktale"},
};

void PrintTo(const screencase& c, std::ostream* os) { *os << c.name; }

std::string bin(const char* program) { return std::string(PROGRAMS_DIR) + "/" + program; }

bool have(const char* tool) {
    return std::system(("command -v " + std::string(tool) + " >/dev/null 2>&1").c_str()) == 0;
}

int run(const std::string& command) { return std::system((command + " >/dev/null 2>&1").c_str()); }

// What a command writes on standard output.
std::string capture(const std::string& command) {
    std::string out;
    if (FILE* p = popen((command + " 2>/dev/null").c_str(), "r")) {
        char buf[4096];
        for (size_t n; (n = std::fread(buf, 1, sizeof buf, p)) > 0;) out.append(buf, n);
        pclose(p);
    }
    return out;
}

std::string shellword(const std::string& s) { return "'" + s + "'"; }

std::string readfile(const std::string& path) {
    std::ifstream f(path, std::ios::binary);
    std::stringstream s;
    s << f.rdbuf();
    return s.str();
}

struct rgbimage {
    int width = 0, height = 0;
    std::vector<uint8_t> rgb;  // three bytes a pixel
};

// Any PNG file, as RGB on black.
bool readrgb(const std::string& path, rgbimage& out) {
    png_image img{};
    img.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&img, path.c_str())) return false;
    img.format = PNG_FORMAT_RGB;
    out.width = static_cast<int>(img.width);
    out.height = static_cast<int>(img.height);
    out.rgb.assign(PNG_IMAGE_SIZE(img), 0);
    png_color black{0, 0, 0};
    bool ok = png_image_finish_read(&img, &black, out.rgb.data(), 0, nullptr) != 0;
    png_image_free(&img);
    return ok;
}

struct likeness {
    double equal = 0;      // share of all pixels equal to the screen's
    double pureequal = 0;  // share of the pixels drawn in one of the 16 colours that equal the screen's
};

likeness compare(const mw::pngimage& screen, const rgbimage& drawn) {
    likeness l;
    if (drawn.width != screen.width || drawn.height != screen.height) return l;
    long equal = 0, pure = 0, pureequal = 0;
    for (int y = 0; y < screen.height; ++y)
        for (int x = 0; x < screen.width; ++x) {
            const mw::rgb& s = screen.palette[screen.at(x, y)];
            const uint8_t* d = &drawn.rgb[(static_cast<size_t>(y) * drawn.width + x) * 3];
            mw::rgb got{d[0], d[1], d[2]};
            bool same = got == s;
            equal += same;
            bool inpalette = false;
            for (const mw::rgb& c : mw::standardpalette) inpalette = inpalette || c == got;
            pure += inpalette;
            pureequal += inpalette && same;
        }
    l.equal = static_cast<double>(equal) / (static_cast<double>(screen.width) * screen.height);
    l.pureequal = pure ? static_cast<double>(pureequal) / pure : 0;
    return l;
}

std::string chromiumshot(const std::string& file, int w, int h, const std::string& out) {
    mw::testing::tempdir profile("mw-chromium");
    std::string flags = "chromium --headless --disable-gpu --no-first-run --disable-background-networking "
                        "--disable-component-update --disable-sync --hide-scrollbars --user-data-dir=" +
                        shellword(profile.path) + (geteuid() == 0 ? " --no-sandbox" : "");
    run(flags + " --window-size=" + std::to_string(w) + "," + std::to_string(h) + " --screenshot=" + shellword(out) +
        " " + shellword("file://" + file));
    return out;
}

// Firefox's own headless screenshot: the page at the window's size, the SVG
// in its view box as in any tab.
std::string firefoxshot(const std::string& file, int w, int h, const std::string& out) {
    mw::testing::tempdir profile("mw-firefox");
    run("firefox-esr --headless --no-remote --profile " + shellword(profile.path) + " --window-size=" + std::to_string(w) +
        "," + std::to_string(h) + " --screenshot " + shellword(out) + " " + shellword("file://" + file));
    return out;
}

// Inkscape's command line export at the given size.
std::string inkscapeshot(const std::string& file, int w, int h, const std::string& out) {
    mw::testing::tempdir home("mw-inkscape");
    run("HOME=" + shellword(home.path) + " inkscape --export-type=png --export-width=" + std::to_string(w) +
        " --export-height=" + std::to_string(h) + " --export-filename=" + shellword(out) + " " + shellword(file));
    return out;
}

class Pictures : public ::testing::TestWithParam<screencase> {};

}  // namespace

TEST_P(Pictures, SvgShowsTheScreenInLibrsvgTheBrowsersAndInkscape) {
    const screencase& c = GetParam();
    if (!std::filesystem::exists(bin(c.program))) GTEST_SKIP() << c.program << " is not built";
    if (!have("rsvg-convert")) GTEST_SKIP() << "rsvg-convert is missing (scripts/setup test installs librsvg2-bin)";
    mw::testing::tempdir drives;
    const mw::scriptedrun r =
        mw::runbinary(bin(c.program), c.keys, {"MW_DRIVE_C=" + drives.path, "MW_BILDFORMAT=png+svg", "HOME=" + drives.path});
    const std::string png = r.dir + "/bild-001.png", svg = r.dir + "/bild-001.svg";
    mw::pngimage screen;
    ASSERT_TRUE(mw::readpng(png, screen)) << r.screen;
    ASSERT_TRUE(std::filesystem::exists(svg));
    EXPECT_FALSE(std::filesystem::exists(r.dir + "/bild-002.png"));

    // Well-formed XML, the screen's size as its view box.
    EXPECT_EQ(run("python3 -c 'import sys, xml.etree.ElementTree as E; E.parse(sys.argv[1])' " + shellword(svg)), 0);
    const std::string text = readfile(svg);
    const std::string box = "viewBox=\"0 0 " + std::to_string(screen.width) + " " + std::to_string(screen.height) + "\"";
    EXPECT_NE(text.find(box), std::string::npos);

    // What made it, in the SVG and in the PNG.
    EXPECT_NE(text.find("<dc:creator>Mathe-Werkstatt "), std::string::npos);
    std::string pngtitle, software;
    for (const auto& [key, value] : screen.texts) {
        if (key == "Title") pngtitle = value;
        if (key == "Software") software = value;
    }
    EXPECT_EQ(software.rfind("Mathe-Werkstatt ", 0), 0u) << software;
    EXPECT_FALSE(pngtitle.empty());
    EXPECT_NE(text.find("<title>" + pngtitle + "</title>"), std::string::npos);
    if (c.title) {
        EXPECT_EQ(pngtitle, c.title);
    }
    if (c.said) {
        std::string described;
        for (const auto& [key, value] : screen.texts)
            if (key == "Description") described = value;
        EXPECT_NE(described.find(c.said), std::string::npos) << described;
        EXPECT_NE(text.find(c.said), std::string::npos);
    }

    const std::string drawn = r.dir + "/rsvg.png";
    ASSERT_EQ(run("rsvg-convert -w " + std::to_string(screen.width) + " -h " + std::to_string(screen.height) + " -o " +
                  shellword(drawn) + " " + shellword(svg)),
              0);
    rgbimage rsvg;
    ASSERT_TRUE(readrgb(drawn, rsvg));
    likeness l = compare(screen, rsvg);
    EXPECT_GE(l.equal, c.share) << "librsvg";
    EXPECT_GE(l.pureequal, 0.998) << "librsvg";
    std::printf("     %s: librsvg %.4f of the pixels equal, %.5f of those in the 16 colours; SVG %zu bytes\n", c.name,
                l.equal, l.pureequal, text.size());

    // Where a teacher opens it: the browsers draw the edges of slanting lines
    // with their own blends, so they are held to a point less.
    const struct {
        const char* name;
        const char* tool;
        const char* package;
        std::string (*shot)(const std::string& file, int w, int h, const std::string& out);
    } renderers[] = {
        {"chromium", "chromium", "chromium", chromiumshot},
        {"firefox", "firefox-esr", "firefox-esr", firefoxshot},
        {"inkscape", "inkscape", "inkscape", inkscapeshot},
    };
    std::string missing;
    for (const auto& w : renderers) {
        if (!have(w.tool)) {
            missing += std::string(missing.empty() ? "" : ", ") + w.tool + " (package " + w.package + ")";
            continue;
        }
        rgbimage drawnby;
        ASSERT_TRUE(readrgb(w.shot(svg, screen.width, screen.height, r.dir + "/" + w.name + ".png"), drawnby)) << w.name;
        l = compare(screen, drawnby);
        EXPECT_GE(l.equal, c.share - 0.01) << w.name;
        EXPECT_GE(l.pureequal, 0.99) << w.name;
        std::printf("     %s: %s %.4f equal, %.5f of those in the 16 colours\n", c.name, w.name, l.equal, l.pureequal);
    }
    if (!missing.empty()) GTEST_SKIP() << "not drawn by " << missing << ": scripts/setup test installs them";
}

INSTANTIATE_TEST_SUITE_P(Suite, Pictures, ::testing::ValuesIn(cases),
                         [](const ::testing::TestParamInfo<screencase>& i) { return std::string(i.param.name); });

// The PDF format: one page of the screen's size in points, drawn from the
// shapes, with the program in its document information; no PNG beside it.
TEST(Pictures, PdfFormatIsThePageAlone) {
    if (!std::filesystem::exists(bin("recfrac"))) GTEST_SKIP() << "recfrac is not built";
    if (!have("pdftoppm") || !have("pdfinfo")) GTEST_SKIP() << "poppler-utils are missing";
    const mw::scriptedrun r = mw::runbinary(bin("recfrac"), cases[0].keys, {"MW_BILDFORMAT=pdf"});
    const mw::scriptedrun shown = mw::runbinary(bin("recfrac"), cases[0].keys, {});
    const std::string pdf = r.dir + "/bild-001.pdf";
    ASSERT_TRUE(std::filesystem::exists(pdf));
    EXPECT_FALSE(std::filesystem::exists(r.dir + "/bild-001.png"));
    EXPECT_FALSE(std::filesystem::exists(r.dir + "/bild-001.svg"));
    const std::string info = capture("pdfinfo " + shellword(pdf));
    EXPECT_NE(info.find("Title:           Fraktal-Galerie"), std::string::npos) << info;
    EXPECT_NE(info.find("Creator:         Mathe-Werkstatt "), std::string::npos) << info;
    EXPECT_NE(info.find("Subject:         Fraktal: Tanne"), std::string::npos) << info;
    EXPECT_NE(info.find("Page size:       640 x 480 pts"), std::string::npos) << info;
    ASSERT_EQ(run("pdftoppm -r 72 -png -singlefile " + shellword(pdf) + " " + shellword(r.dir + "/page")), 0);
    mw::pngimage screen;
    ASSERT_TRUE(mw::readpng(shown.dir + "/bild-001.png", screen));
    rgbimage page;
    ASSERT_TRUE(readrgb(r.dir + "/page.png", page));
    likeness l = compare(screen, page);
    EXPECT_GE(l.equal, cases[0].share);
    EXPECT_GE(l.pureequal, 0.998);
    std::printf("     PDF at 72 dpi: %.4f of the pixels equal, %.5f of those in the 16 colours\n", l.equal, l.pureequal);
}

// What each word of MW_BILDFORMAT writes; set but empty is as if not set,
// as a variable is cleared in a shell.
TEST(Pictures, EachFormatWritesItsFiles) {
    if (!std::filesystem::exists(bin("recfrac"))) GTEST_SKIP() << "recfrac is not built";
    const struct {
        const char* setting;
        std::vector<std::string> files;
    } rows[] = {
        {"MW_BILDFORMAT=png", {"bild-001.png"}},
        {"MW_BILDFORMAT=png+svg", {"bild-001.png", "bild-001.svg"}},
        {"MW_BILDFORMAT=", {"bild-001.png", "bild-001.svg"}},
    };
    for (const auto& row : rows) {
        const mw::scriptedrun r = mw::runbinary(bin("recfrac"), cases[0].keys, {row.setting});
        for (const char* name : {"bild-001.png", "bild-001.svg", "bild-001.pdf"}) {
            const bool want = std::find(row.files.begin(), row.files.end(), name) != row.files.end();
            EXPECT_EQ(std::filesystem::exists(r.dir + "/" + name), want) << row.setting << " " << name;
        }
    }
}

// A picture that its program computes again at four times the pixels each
// way: the same region and colouring, so that scaled down by majority it is
// the screen's picture but for pixels on the edge of a colour, whose centre
// lies elsewhere; and computed anew, not the screen's pixels blown up.
struct finercase {
    const char* name;
    std::string keys;
    int width, height;
    double share;  // the least share equal scaled down: as measured, less a little
};

// The pixels that differ lie mostly (four in five) on colour bands a pixel
// wide, which the screen shows where they cross a pixel's point but which
// cover less than half of its block: the Julia picture and the flatter pages
// have more of them. Sampling the block around the point (not one of its
// samples on it) loses the fewest.
const finercase finercases[] = {
    {"mandelbrot", "xa\n\n\n\n " + afterdrawing + "{shot}we", 2560, 1920, 0.99},
    {"julia", "xj" + std::string(17, '\n') + afterdrawing + "{shot}we", 2560, 1920, 0.9895},
    {"two_pages", "xba" + std::string(20, '\n') + afterdrawing + "{shot}we", 2560, 1400, 0.988},
};

class Finer : public ::testing::TestWithParam<finercase> {};

namespace {

struct downscaled {
    double equal = 0;  // the share of the screen's pixels that the majority of their block gives
    double mixed = 0;  // the share of blocks not all of one colour
};

// A picture at 4 times the screen's pixels each way scaled down 4 x 4 by
// majority against the screen's; fine(x, y) is the colour number of its pixel.
downscaled scaleddown(const mw::pngimage& screen, const std::function<int(int x, int y)>& fine) {
    long equal = 0, mixed = 0;
    for (int y = 0; y < screen.height; ++y)
        for (int x = 0; x < screen.width; ++x) {
            int count[256] = {};
            for (int dy = 0; dy < 4; ++dy)
                for (int dx = 0; dx < 4; ++dx) ++count[fine(4 * x + dx, 4 * y + dy) & 255];
            // A tie goes to the colour that holds more of the four pixels amid the block.
            int most = 0, amid[256] = {};
            for (int dy = 1; dy < 3; ++dy)
                for (int dx = 1; dx < 3; ++dx) ++amid[fine(4 * x + dx, 4 * y + dy) & 255];
            for (int k = 1; k < 256; ++k)
                if (count[k] > count[most] || (count[k] == count[most] && amid[k] > amid[most])) most = k;
            equal += most == screen.at(x, y);
            mixed += count[most] < 16;
        }
    const double pixels = static_cast<double>(screen.width) * screen.height;
    return {equal / pixels, mixed / pixels};
}

}  // namespace

TEST_P(Finer, ScaledDownItIsTheScreensPicture) {
    const finercase& c = GetParam();
    if (!std::filesystem::exists(bin("mandel"))) GTEST_SKIP() << "mandel is not built";
    mw::testing::tempdir drives;
    const mw::scriptedrun r = mw::runbinary(bin("mandel"), c.keys, {"MW_DRIVE_C=" + drives.path, "HOME=" + drives.path});
    EXPECT_EQ(r.exitcode, 0);
    mw::pngimage screen, fine;
    ASSERT_TRUE(mw::readpng(r.dir + "/bild-001.png", screen)) << r.screen;
    ASSERT_TRUE(mw::readpng(r.dir + "/bild-001-hoch.png", fine));
    ASSERT_EQ(fine.width, c.width);
    ASSERT_EQ(fine.height, c.height);
    ASSERT_EQ(fine.width, 4 * screen.width);
    ASSERT_EQ(fine.height, 4 * screen.height);
    EXPECT_EQ(fine.palette, screen.palette);
    const downscaled d = scaleddown(screen, [&](int x, int y) { return fine.at(x, y); });
    EXPECT_GE(d.equal, c.share);
    EXPECT_GE(d.mixed, 0.01) << "the screen's pixels blown up, not computed anew";
    std::printf("     %s: %.4f of the pixels equal scaled down, %.4f of them mixed\n", c.name, d.equal, d.mixed);
    std::string title, screentitle;
    for (const auto& [key, value] : fine.texts)
        if (key == "Title") title = value;
    for (const auto& [key, value] : screen.texts)
        if (key == "Title") screentitle = value;
    EXPECT_EQ(title, screentitle);
    EXPECT_FALSE(title.empty());
}

INSTANTIATE_TEST_SUITE_P(Mandel, Finer, ::testing::ValuesIn(finercases),
                         [](const ::testing::TestParamInfo<finercase>& i) { return std::string(i.param.name); });

// Escape stops the finer picture: the screen's files stay, alone; a picture
// of a page cleared since, or of a program that offers none, has none either.
TEST(Finer, EscapeOrNoPictureLeavesTheScreensFilesAlone) {
    const struct {
        const char* program;
        std::string keys;
    } runs[] = {
        {"mandel", "xa\n\n\n\n " + afterdrawing + "{shot}{esc}we"},
        {"mandel", "xa\n\n\n\n" + afterdrawing + "{shot} we"},  // the panel before the picture
        {"recfrac", cases[0].keys},
    };
    for (const auto& run : runs) {
        SCOPED_TRACE(run.keys);
        if (!std::filesystem::exists(bin(run.program))) GTEST_SKIP() << run.program << " is not built";
        mw::testing::tempdir drives;
        const mw::scriptedrun r =
            mw::runbinary(bin(run.program), run.keys, {"MW_DRIVE_C=" + drives.path, "HOME=" + drives.path});
        EXPECT_TRUE(std::filesystem::exists(r.dir + "/bild-001.png"));
        EXPECT_TRUE(std::filesystem::exists(r.dir + "/bild-001.svg"));
        EXPECT_FALSE(std::filesystem::exists(r.dir + "/bild-001-hoch.png"));
    }
}

// The colour print of a mandel picture through a real print server: the
// print's page holds the picture computed again at 4 times the screen's
// pixels, each a dot of 1/240 inch in the place of the screen pixel's 3 by 3
// dots of 1/180 inch, turned as the hardcopy; scaled down it is the screen's
// picture. The queue sets the page again at its own resolution, no coarser,
// and still shows the finer picture, not the screen's pixels blown up.
TEST(Finer, AColourPrintReachesThePrintServerAtFourTimesThePixels) {
    if (!std::filesystem::exists(bin("mandel"))) GTEST_SKIP() << "mandel is not built";
    if (!have("pdfimages") || !have("pdftocairo")) GTEST_SKIP() << "poppler-utils are missing";
    mw::testing::printserver server;
    if (!server.whynot.empty()) GTEST_SKIP() << "no print server for the test: " << server.whynot;
    mw::testing::tempdir drives;
    const mw::scriptedrun r = mw::runbinary(
        bin("mandel"), "xa\n\n\n\n " + afterdrawing + "{shot}de",
        {"MW_DRIVE_C=" + drives.path, "HOME=" + drives.path, "MW_PRINTER=cups:mwpdf", "CUPS_SERVER=" + server.socket});
    EXPECT_EQ(r.exitcode, 0);
    mw::pngimage screen, kept;
    ASSERT_TRUE(mw::readpng(r.dir + "/bild-001.png", screen)) << r.screen;
    ASSERT_TRUE(mw::readpng(r.dir + "/druck-001.png", kept));
    EXPECT_EQ(kept.dotsperinch, 240);
    ASSERT_EQ(kept.width, 1984);
    // Finer pixel (x, y) of the print's page, 32 dots from the left and 80 from the top; 0 is paper.
    const int finerows = 4 * screen.height;
    auto dotof = [&](int x, int y) { return std::array{32 + finerows - 1 - y, 80 + x}; };
    const downscaled own = scaleddown(screen, [&](int x, int y) {
        const auto [u, v] = dotof(x, y);
        return kept.at(u, v) - 1;
    });
    EXPECT_GE(own.equal, finercases[0].share);
    EXPECT_GE(own.mixed, 0.01) << "the screen's pixels blown up, not computed anew";

    // The print's PDF is that page, one image at 240 dpi.
    auto images = [](const std::string& pdf) {
        std::istringstream rows(capture("pdfimages -list " + shellword(pdf)));
        std::string header, rule, image, more;
        std::getline(rows, header), std::getline(rows, rule), std::getline(rows, image);
        std::istringstream f(image);
        std::vector<std::string> field;
        for (std::string w; f >> w;) field.push_back(w);
        EXPECT_FALSE(std::getline(rows, more) && !more.empty()) << more;
        // page num type width height color comp bpc enc interp object ID x-ppi y-ppi ...
        return field.size() >= 14 ? std::array{std::atoi(field[12].c_str()), std::atoi(field[13].c_str())}
                                  : std::array{0, 0};
    };
    EXPECT_EQ(images(r.dir + "/druck-001.pdf"), (std::array{240, 240}));
    ASSERT_EQ(run("pdfimages -png " + shellword(r.dir + "/druck-001.pdf") + " " + shellword(r.dir + "/own")), 0);
    rgbimage pdfpage;
    ASSERT_TRUE(readrgb(r.dir + "/own-000.png", pdfpage));
    ASSERT_EQ(pdfpage.width, kept.width);
    ASSERT_EQ(pdfpage.height, kept.height);
    long pdfdiffer = 0;
    for (int y = 0; y < kept.height; ++y)
        for (int x = 0; x < kept.width; ++x) {
            const uint8_t* p = &pdfpage.rgb[(static_cast<size_t>(y) * kept.width + x) * 3];
            pdfdiffer += kept.palette[kept.at(x, y)] != mw::rgb{p[0], p[1], p[2]};
        }
    EXPECT_EQ(pdfdiffer, 0);

    // The queue's page as it shows, at the resolution of its image, each dot
    // as the nearest of the print's colours: it is smoothed where it is set again.
    const std::vector<std::string> pdfs = server.written(1);
    ASSERT_EQ(pdfs.size(), 1u) << "nothing from cups-pdf in " << server.out;
    const auto [xppi, yppi] = images(pdfs[0]);
    ASSERT_GE(xppi, 240);
    ASSERT_EQ(yppi, xppi);
    ASSERT_EQ(run("pdftocairo -r " + std::to_string(xppi) + " -png -singlefile " + shellword(pdfs[0]) + " " +
                  shellword(r.dir + "/queued")),
              0);
    rgbimage page;
    ASSERT_TRUE(readrgb(r.dir + "/queued.png", page));
    ASSERT_NEAR(page.width, kept.width * xppi / 240, 1);  // A4 to a dot
    std::vector<uint8_t> nearest(static_cast<size_t>(page.width) * page.height);
    for (size_t i = 0; i < nearest.size(); ++i) {
        const uint8_t* p = &page.rgb[i * 3];
        int best = 1 << 30;
        for (size_t k = 0; k < kept.palette.size(); ++k) {
            const mw::rgb& c = kept.palette[k];
            const int d = (p[0] - c.r) * (p[0] - c.r) + (p[1] - c.g) * (p[1] - c.g) + (p[2] - c.b) * (p[2] - c.b);
            if (d < best) best = d, nearest[i] = static_cast<uint8_t>(k);
        }
    }
    // The colour there where dot (u, v) of the print's page has its middle,
    // the page set ox, oy of the queue's dots aside.
    const double dot = xppi / 240.0;
    auto queued = [&](int u, int v, double ox, double oy) {
        const int column = static_cast<int>((u + 0.5) * dot + ox), row = static_cast<int>((v + 0.5) * dot + oy);
        if (column < 0 || row < 0 || column >= page.width || row >= page.height) return 255;
        return int(nearest[static_cast<size_t>(row) * page.width + column]);
    };
    // The queue centres the page on its own A4, rounded to points: where it shows the print's dots best.
    double ox = 0, oy = 0, best = -1;
    for (double x = -1.5; x <= 1.5; x += 0.125)
        for (double y = -1.5; y <= 1.5; y += 0.125) {
            long same = 0, all = 0;
            for (int v = 80; v < 80 + 4 * screen.width; v += 5)
                for (int u = 32; u < 32 + finerows; u += 5) same += queued(u, v, x, y) == kept.at(u, v), ++all;
            if (double(same) / all > best) best = double(same) / all, ox = x, oy = y;
        }
    // Its dots are the finer picture's, more of them than the screen's blown up.
    long finer = 0, blown = 0;
    for (int y = 0; y < finerows; ++y)
        for (int x = 0; x < 4 * screen.width; ++x) {
            const auto [u, v] = dotof(x, y);
            const int q = queued(u, v, ox, oy);
            finer += q == kept.at(u, v);
            blown += q == 1 + screen.at(x / 4, y / 4);
        }
    const double fine = double(finer) / (double(finerows) * 4 * screen.width);
    const double coarse = double(blown) / (double(finerows) * 4 * screen.width);
    EXPECT_GE(fine, 0.975);
    EXPECT_GE(fine - coarse, 0.01);
    const downscaled d = scaleddown(screen, [&](int x, int y) {
        const auto [u, v] = dotof(x, y);
        return queued(u, v, ox, oy) - 1;
    });
    EXPECT_GE(d.equal, 0.975);
    std::printf("     printed: %.4f of the pixels equal scaled down, %.4f mixed; at %d dpi in the queue "
                "(set %.3f, %.3f dots aside) %.4f of the finer pixels equal (%.4f of the screen's blown up), %.4f scaled down\n",
                own.equal, own.mixed, xppi, ox, oy, fine, coarse, d.equal);
}
