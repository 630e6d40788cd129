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

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/media/png.h"
#include "platform/palette.h"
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

// The Julia picture and the flatter pages have more edges of colour bands a
// pixel wide, where the majority of a block may differ from its centre.
const finercase finercases[] = {
    {"mandelbrot", "xa\n\n\n\n " + afterdrawing + "{shot}we", 2560, 1920, 0.99},
    {"julia", "xj" + std::string(17, '\n') + afterdrawing + "{shot}we", 2560, 1920, 0.985},
    {"two_pages", "xba" + std::string(20, '\n') + afterdrawing + "{shot}we", 2560, 1400, 0.985},
};

class Finer : public ::testing::TestWithParam<finercase> {};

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
    long equal = 0, mixed = 0;
    for (int y = 0; y < screen.height; ++y)
        for (int x = 0; x < screen.width; ++x) {
            int count[256] = {};
            for (int dy = 0; dy < 4; ++dy)
                for (int dx = 0; dx < 4; ++dx) ++count[fine.at(4 * x + dx, 4 * y + dy)];
            // A tie goes to the colour that holds more of the four pixels amid the block.
            int most = 0, amid[256] = {};
            for (int dy = 1; dy < 3; ++dy)
                for (int dx = 1; dx < 3; ++dx) ++amid[fine.at(4 * x + dx, 4 * y + dy)];
            for (int k = 1; k < 256; ++k)
                if (count[k] > count[most] || (count[k] == count[most] && amid[k] > amid[most])) most = k;
            equal += most == screen.at(x, y);
            mixed += count[most] < 16;
        }
    const double pixels = static_cast<double>(screen.width) * screen.height;
    EXPECT_GE(equal / pixels, c.share);
    EXPECT_GE(mixed / pixels, 0.01) << "the screen's pixels blown up, not computed anew";
    std::printf("     %s: %.4f of the pixels equal scaled down, %.4f of them mixed\n", c.name, equal / pixels, mixed / pixels);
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
