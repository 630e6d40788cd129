// What a graphics page keeps of its drawing, and the SVG drawn from it: one
// screen with every kind of drawing call, held against its own pixels.
#include "screenshot.h"

#include <gtest/gtest.h>
#include <libpng16/png.h>
#include <sys/resource.h>

#include <array>
#include <chrono>
#include <csignal>
#include <cstring>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "crt.h"
#include "graph.h"
#include "hardcopy.h"
#include "headless/headless.h"
#include "palette.h"
#include "png.h"
#include "render.h"
#include "state.h"
#include "svg.h"
#include "testing.h"

using namespace mw;

namespace {

// Reads in binary so that the bytes come back unchanged. A file that can't be opened gives an
// empty string, so a test that looks for text in it fails on its own check.
std::string readfile(const std::string& path) {
    std::ifstream f(path, std::ios::binary);
    std::stringstream s;
    s << f.rdbuf();
    return s.str();
}

// Every kind of drawing the record keeps, in styles and places that ask for care.
void everykind() {
    SetBkColor(1);
    SetColor(14);
    Line(10, 10, 300, 40);  // a slant
    LineTo(100, 100);       // joined to the current position
    // LineTo has left the current position at (100, 100), so this runs to (150, 100).
    LineRel(50, 0);
    SetLineStyle(DottedLn, 0, NormWidth);
    Line(20, 200, 300, 200);
    SetLineStyle(DashedLn, 0, ThickWidth);
    Line(20, 220, 300, 230);
    // The pattern is 16 bits long: four off, eight on, four off. It reads the same from either
    // end.
    SetLineStyle(UserBitLn, 0x0FF0, NormWidth);  // a pattern that starts with gaps
    Line(30, 250, 30, 400);
    SetLineStyle(SolidLn, 0, ThickWidth);
    Rectangle(350, 20, 450, 80);
    SetLineStyle(SolidLn, 0, NormWidth);
    SetColor(12);
    Circle(500, 120, 40);
    // The radius of 25 is what the SVG test looks for as "A25 25 0 ".
    Arc(500, 120, 30, 200, 25);
    Ellipse(400, 300, 0, 360, 60, 20);
    SetFillStyle(HatchFill, 10);
    Bar(100, 300, 200, 360);
    SetFillStyle(SolidFill, 13);
    Bar(210, 300, 240, 340);
    SetFillStyle(XHatchFill, 3);
    // The first point stands again as the fourth, which closes the triangle.
    const PointType tri[4] = {{300, 420}, {400, 350}, {450, 470}, {300, 420}};
    FillPoly(4, tri);
    SetColor(15);
    // The three bytes are ä, ö and ü in code page 437, so the text also has glyphs outside ASCII.
    OutTextXY(10, 450, "Stufe 3: \x84\x94\x81");
    SetTextStyle(DefaultFont, VertDir, 2);
    OutTextXY(600, 200, "hoch");
    SetTextStyle(DefaultFont, HorizDir, 1);
    // x repeats after 100 steps and y after 90, so the points repeat after 900: the loop writes
    // 900 different pixels two or three times. A pixel's colour moves on by 4 each time (900 & 15
    // is 4), so the last write must win, and some writes use colour 0.
    for (int i = 0; i < 2000; ++i) PutPixel(520 + (i * 7) % 100, 380 + (i * 13) % 90, i & 15);
    PutPixel(5, 5, 4);  // a few pixels alone
    PutPixel(6, 5, 4);
    // These two lie side by side, far from the dense cloud above.
    SetColor(0);  // erasing
    // The line runs through the circle and the arc around (500, 120), so a record that left out
    // drawing in colour 0 would show them uncut.
    Line(0, 120, 639, 120);
    // Coordinates now count from (300, 150), and the viewport is 121 by 111 pixels. The line below
    // goes from (200, 150) to (600, 250) on the screen and leaves it on both sides; the circle's
    // radius of 70 is more than half of either measure.
    SetViewPort(300, 150, 420, 260, true);  // clipped
    SetColor(11);
    Line(-100, 0, 300, 100);
    Circle(60, 55, 70);
    SetFillStyle(SolidFill, 0);
    Bar(10, 10, 30, 30);
    // This wipes the clipped shapes just drawn, so the SVG must not show them either. The line
    // after it runs from corner to corner of the cleared area and has to stay on top.
    ClearViewPort();
    SetColor(2);
    Line(0, 0, 120, 110);
    // Back to the whole screen, so that later drawing is not shifted or clipped.
    SetViewPort(0, 0, 639, 479, true);
}

}  // namespace

// Draws on two pages by turns and counts the items each record holds after every way of clearing.
// Then it fills one page's record to its bound and looks at the SVG that comes of it.
TEST(Pagedrawing, KeptPerPageAndClearedWithIt) {
    headlesshost h;
    std::string svg;
    // Carried out of the lambda because ASSERT macros return without a value, and the lambda has
    // to return an int.
    bool full = false;
    runprogram(h, [&] {
        // The test needs a mode with two pages; VGAMed has them at 640 by 350.
        int driver = VGA, mode = VGAMed;
        InitGraph(driver, mode, "");
        Line(0, 0, 10, 10);
        SetActivePage(1);
        Circle(100, 100, 10);
        Circle(100, 100, 20);
        EXPECT_EQ(plat.g.drawings[0].items.size(), 1u);
        EXPECT_EQ(plat.g.drawings[1].items.size(), 2u);
        ClearDevice();
        EXPECT_TRUE(plat.g.drawings[1].items.empty());
        EXPECT_EQ(plat.g.drawings[0].items.size(), 1u);
        // Clearing a part is a drawing of its own; clearing the whole screen's viewport forgets.
        SetViewPort(10, 10, 50, 50, true);
        // The record was empty after ClearDevice, so the one item counted next is the clearing
        // itself.
        ClearViewPort();
        EXPECT_EQ(plat.g.drawings[1].items.size(), 1u);
        SetViewPort(0, 0, GetMaxX(), GetMaxY(), true);
        ClearViewPort();
        EXPECT_TRUE(plat.g.drawings[1].items.empty());
        // Page 0 still holds its first line here and is not the active page, so this shows that
        // setting the mode empties the other page's record too.
        SetGraphMode(VGAMed);
        EXPECT_TRUE(plat.g.drawings[0].items.empty());
        // Past its bound a page keeps nothing more and exports as its pixels.
        SetActivePage(0);
        // The count of four million is a stop for a record that never fills: the test then fails
        // at ASSERT_TRUE(full) instead of running for ever. The lines fan out from (0, 0)-(639,
        // 349), then (1, 0)-(638, 349), so none repeats the one before it.
        for (int i = 0; !plat.g.drawings[0].full && i < 4000000; ++i) Line(i % 640, 0, 639 - i % 640, 349);
        full = plat.g.drawings[0].full;
        EXPECT_LE(plat.g.drawings[0].held(), drawinglimit);
        rgb palette[16];
        screenpalette(0, palette);
        // The SVG has to be made before ClearDevice, which ends the full state.
        svg = svgpicture(plat.g.drawings[0], plat.g.pages[0].data(), palette, {});
        ClearDevice();
        EXPECT_FALSE(plat.g.drawings[0].full);
        return 0;
    });
    ASSERT_TRUE(full);
    // One embedded image and no path: none of the lines kept before the bound is written beside
    // the pixels.
    EXPECT_EQ(mw::testing::count(svg, "<image "), 1);
    EXPECT_EQ(mw::testing::count(svg, "<path"), 0);
}

// A dot drawn again on the same pixel at once covers the one before, unless
// it is thinner: only what shows is written.
TEST(Pagedrawing, ADotDrawnAgainAtOnceIsWrittenOnce) {
    // A thick dot covers three rows, 99 to 101 for y = 100. A thin one drawn over it leaves rows
    // 99 and 101 showing, so both are written; the other way round nothing of the thin one shows.
    // In the last case the first dot is hidden too, but it stays, because another dot came
    // between.
    const struct {
        const char* what;
        std::vector<std::array<int, 4>> dots;  // x, y, colour, thickness
        std::vector<std::string> rects;        // as written, in order
    } cases[] = {
        {"a thousand times by turns in two colours", {},
         {"<rect x=\"100\" y=\"100\" width=\"1\" height=\"1\" fill=\"#aa00aa\"/>"}},
        {"thick, then thin",
         {{200, 100, 2, ThickWidth}, {200, 100, 5, NormWidth}},
         {"<rect x=\"200\" y=\"99\" width=\"1\" height=\"3\" fill=\"#00aa00\"/>",
          "<rect x=\"200\" y=\"100\" width=\"1\" height=\"1\" fill=\"#aa00aa\"/>"}},
        {"thin, then thick", {{300, 100, 2, NormWidth}, {300, 100, 5, ThickWidth}},
         {"<rect x=\"300\" y=\"99\" width=\"1\" height=\"3\" fill=\"#aa00aa\"/>"}},
        {"another pixel between", {{400, 100, 2, NormWidth}, {401, 100, 5, NormWidth}, {400, 100, 5, NormWidth}},
         {"<rect x=\"400\" y=\"100\" width=\"1\" height=\"1\" fill=\"#00aa00\"/>",
          "<rect x=\"401\" y=\"100\" width=\"1\" height=\"1\" fill=\"#aa00aa\"/>",
          "<rect x=\"400\" y=\"100\" width=\"1\" height=\"1\" fill=\"#aa00aa\"/>"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<std::array<int, 4>> dots = c.dots;
        // An empty list stands for the thousand dots. The last, i = 999, is odd and so has colour
        // 5, the #aa00aa of the one rectangle expected.
        if (dots.empty())
            for (int i = 0; i < 1000; ++i) dots.push_back({100, 100, i % 2 ? 5 : 2, NormWidth});
        headlesshost h;
        std::string svg;
        runprogram(h, [&] {
            int driver = VGA, mode = VGAHi;
            InitGraph(driver, mode, "");
            for (const auto& [x, y, colour, thickness] : dots) {
                SetColor(colour);
                SetLineStyle(SolidLn, 0, thickness);
                Line(x, y, x, y);
            }
            rgb palette[16];
            screenpalette(0, palette);
            svg = svgpicture(plat.g.drawings[0], plat.g.pages[0].data(), palette, {});
            return 0;
        });
        std::vector<std::string> rects;
        // Takes the text from each "<rect x=" to the end of its line. A rectangle whose first
        // attribute is not x is passed over.
        for (size_t at = svg.find("<rect x="); at != std::string::npos; at = svg.find("<rect x=", at + 1))
            rects.push_back(svg.substr(at, svg.find('\n', at) - at));
        EXPECT_EQ(rects, c.rects);
    }
}

// Saves one screen as PNG and SVG, has rsvg-convert draw the SVG, and compares that picture with
// the PNG pixel by pixel.
TEST(Pagedrawing, SvgOfEveryKindShowsThePixels) {
    if (std::system("command -v rsvg-convert >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "rsvg-convert is missing (scripts/setup test installs librsvg2-bin)";
    mw::testing::tempdir dir;
    headlesshost h;
    screenshotresult shot;
    runprogram(h, [&] {
        int driver = VGA, mode = VGAHi;
        InitGraph(driver, mode, "");
        everykind();
        shot = savescreenshot(dir.path, pictureformat::pngsvg);
        return 0;
    });
    ASSERT_EQ(shot.paths.size(), 2u) << noticetext(shot.said);
    EXPECT_EQ(noticetext(shot.said), "Bild gespeichert: " + shot.paths[0] + ", bild-001.svg");
    EXPECT_EQ(shot.paths[1], dir.path + "/bild-001.svg");
    const std::string svg = readfile(shot.paths[1]);
    // The comparison below would also pass if the page were a single embedded image, as a full
    // record gives. These parts show that the shapes themselves were written.
    for (const char* part : {"stroke-dasharray", "stroke-width=\"3\"", "<pattern", "clip-path", "<image ", "<use ",
                             "<ellipse", "A25 25 0 "})
        EXPECT_NE(svg.find(part), std::string::npos) << part;
    pngimage screen;
    ASSERT_TRUE(readpng(shot.paths[0], screen));
    const std::string drawn = dir.path + "/drawn.png";
    ASSERT_EQ(std::system(("rsvg-convert -o '" + drawn + "' '" + shot.paths[1] + "'").c_str()), 0);
    png_image img{};
    img.version = PNG_IMAGE_VERSION;
    ASSERT_TRUE(png_image_begin_read_from_file(&img, drawn.c_str()));
    // Reading the header sets the format to the file's own, so RGB must be chosen after it. It
    // must also come before the buffer is made, since PNG_IMAGE_SIZE counts three bytes a pixel
    // from it.
    img.format = PNG_FORMAT_RGB;
    std::vector<uint8_t> px(PNG_IMAGE_SIZE(img));
    ASSERT_TRUE(png_image_finish_read(&img, nullptr, px.data(), 0, nullptr));
    png_image_free(&img);
    // The loop finds its place in the drawn pixels by the screen's width, so the widths must agree
    // first.
    ASSERT_EQ(static_cast<int>(img.width), screen.width);
    long equal = 0, pure = 0, pureequal = 0;
    for (int y = 0; y < screen.height; ++y)
        for (int x = 0; x < screen.width; ++x) {
            const uint8_t* d = &px[(static_cast<size_t>(y) * screen.width + x) * 3];
            rgb got{d[0], d[1], d[2]};
            bool same = got == screen.palette[screen.at(x, y)];
            // Smoothed edges in the drawn picture have mixed colours that are not among the 16.
            // Pixels of a pure palette colour are counted apart, as they can be held to a stricter
            // measure.
            bool inpalette = false;
            for (const rgb& c : standardpalette) inpalette = inpalette || c == got;
            equal += same;
            pure += inpalette;
            pureequal += same && inpalette;
        }
    const double all = static_cast<double>(screen.width) * screen.height;
    // Of 640 * 480 = 307200 pixels at most 4608 may differ.
    EXPECT_GE(equal / all, 0.985);
    // With no pure pixel at all this is 0/0, which is not a number, and the check fails.
    EXPECT_GE(static_cast<double>(pureequal) / pure, 0.998);
    std::printf("     every kind: %.4f of the pixels equal, %.5f of those in the 16 colours\n", equal / all,
                static_cast<double>(pureequal) / pure);
}

// A text screen is its PNG and, where SVG is wanted, its cells' glyphs in
// their colours, blanks left out; it makes no PDF page.
TEST(Screenshot, ATextScreenIsItsPngAndItsGlyphs) {
    const struct {
        pictureformat format;
        std::vector<std::string> names;
    } cases[] = {
        {pictureformat::png, {"bild-001.png"}},
        {pictureformat::pngsvg, {"bild-001.png", "bild-001.svg"}},
        {pictureformat::pdf, {"bild-001.png"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(pictureformatword(c.format));
        mw::testing::tempdir dir;
        headlesshost h;
        runprogram(h, [&] {
            HighVideo();
            Write("Ab c");
            LowVideo();
            // Column 80 is the last, but row 24 is not: in row 25 the Crt unit would scroll the
            // screen after this character.
            GotoXY(80, 24);
            Write("=");
            savescreenshot(dir.path, c.format);
            return 0;
        });
        EXPECT_EQ(dir.names(), c.names);
        if (c.names.size() < 2) continue;
        const std::string svg = dir.file("bild-001.svg");
        EXPECT_NE(svg.find("viewBox=\"0 0 640 400\""), std::string::npos);
        // "A", "b", "c" and "="; the blank gets none.
        EXPECT_EQ(mw::testing::count(svg, "<use "), 4);
        // The ids are character codes in decimal, and x is the column times 8: the blank would be
        // at 16, so "c" follows at 24.
        EXPECT_NE(svg.find("<g fill=\"#ffffff\"><use xlink:href=\"#t65\" x=\"0\" y=\"0\"/><use xlink:href=\"#t98\" x=\"8\" "
                           "y=\"0\"/><use xlink:href=\"#t99\" x=\"24\" y=\"0\"/></g>"),
                  std::string::npos)
            << svg;
        // Column 80 and row 24 count from 1, so the cell begins at 79 * 8 = 632 and 23 * 16 = 368.
        EXPECT_NE(svg.find("<g fill=\"#aaaaaa\"><use xlink:href=\"#t61\" x=\"632\" y=\"368\"/></g>"), std::string::npos);
        EXPECT_EQ(mw::testing::count(svg, "<path id=\"t"), 4);  // each glyph once
    }
}

TEST(Screenshot, AFolderThatCannotBeMadeIsSaidWithItsReason) {
    mw::testing::tempdir d;
    std::ofstream(d.path + "/Mathe-Werkstatt") << "kein Ordner";
    // A plain file where the folder should be, and the folder under such a file.
    for (const std::string& dir : {d.path + "/Mathe-Werkstatt", d.path + "/Mathe-Werkstatt/Bilder"}) {
        // The formats open different files first, yet the reason must be the same: savescreenshot
        // takes it from the folder before it writes anything.
        for (pictureformat format : {pictureformat::png, pictureformat::pngsvg, pictureformat::pdf}) {
            headlesshost h;
            screenshotresult r;
            ::testing::internal::CaptureStderr();
            runprogram(h, [&] {
                int driver = VGA, mode = VGAHi;
                InitGraph(driver, mode, "");
                Line(0, 0, 100, 100);
                r = savescreenshot(dir, format);
                return 0;
            });
            const std::string said = ::testing::internal::GetCapturedStderr();
            EXPECT_TRUE(r.paths.empty());
            // The window's title says it too, with the reason.
            EXPECT_EQ(noticetext(r.said), "Bild nicht gespeichert: " + dir + " (" +
                                              std::error_code(ENOTDIR, std::generic_category()).message() + ")");
            // Starts at the message itself, as other text may stand before it on stderr; nothing
            // may follow it.
            EXPECT_EQ(said.substr(said.find("Das Bildschirmfoto")),
                      "Das Bildschirmfoto in " + dir + " konnte nicht geschrieben werden (" +
                          std::error_code(ENOTDIR, std::generic_category()).message() + ").\n")
                << dir;
        }
    }
}

// A picture computed again at print resolution can take many seconds on a
// slow machine, for a screenshot and a colour print alike: the host is told
// what is computed once it takes longer than a moment, and told nothing
// when it is done at once. Escape still stops it.
TEST(Screenshot, AFinerPictureThatTakesItsTimeIsSaidWhileItIsComputed) {
    const std::string computing = noticetext({noticekind::finercomputing, {}, {}});
    const struct {
        const char* what;
        bool print;
        // The slow cases take one and a half times finersilence, so they outlast it clearly.
        // Escape ends its case at an early question, before the notice is due.
        std::chrono::milliseconds takes;
        const char* keys;
        bool finer;  // whether the finer picture was made
        bool said;
    } cases[] = {
        {"screenshot, slow", false, 3 * finersilence / 2, "x", true, true},
        {"screenshot, at once", false, std::chrono::milliseconds(0), "x", true, false},
        {"screenshot, Escape", false, 3 * finersilence / 2, "{esc}", false, false},
        {"print, slow", true, 3 * finersilence / 2, "x", true, true},
        {"print, at once", true, std::chrono::milliseconds(0), "x", true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        mw::testing::tempdir dir;
        // The "x" is a waiting key that is not Escape, and it must not stop the computation.
        headlesshost h(c.keys);
        h.printdir = dir.path;
        runprogram(h, [&] {
            int driver = VGA, mode = VGAHi;
            InitGraph(driver, mode, "");
            Line(0, 0, 100, 100);
            OfferScaledPicture([&](int scale, const image& shown, const std::function<bool()>& stop) -> std::optional<image> {
                // Asked every few milliseconds as a program's computation asks.
                const auto end = std::chrono::steady_clock::now() + c.takes;
                // Asks at least once, so even a computation that takes no time goes through
                // stop().
                do {
                    if (stop()) return std::nullopt;
                    std::this_thread::sleep_for(std::chrono::milliseconds(5));
                } while (std::chrono::steady_clock::now() < end);
                // Enlarges by repeating pixels: at a scale of 4, columns 4 to 7 would take column
                // 1 of the screen.
                image big(scale * shown.width, scale * shown.height);
                for (int y = 0; y < big.height; ++y)
                    for (int x = 0; x < big.width; ++x) big.at(x, y) = static_cast<uint8_t>(shown.at(x / scale, y / scale));
                return big;
            });
            if (c.print)
                colourprint();
            else
                savescreenshot(dir.path, pictureformat::png);
            return 0;
        });
        if (c.print) {
            // back() on an empty vector is undefined, so the test has to end here if nothing was
            // said.
            ASSERT_FALSE(h.notices.empty());
            EXPECT_EQ(h.notices.back(), "Gedruckt: " + dir.path + "/druck-001.pdf");
            // The print's own notice goes, so that what is left can be compared as for a
            // screenshot. savescreenshot returns its notice instead of sending it to the host.
            h.notices.pop_back();
        } else {
            EXPECT_EQ(std::filesystem::exists(dir.path + "/bild-001-hoch.png"), c.finer);
            // Escape gives up the finer picture alone; the screen's PNG is there in every
            // screenshot case.
            EXPECT_TRUE(std::filesystem::exists(dir.path + "/bild-001.png"));
        }
        EXPECT_EQ(h.notices, c.said ? std::vector<std::string>{computing} : std::vector<std::string>{});
    }
}

// A disk that fills up on the way (here a file-size limit) leaves the files
// that fitted, and the notice names those that did not, with the reason:
// "saved" alone would send a teacher looking for a finer PNG that is not there.
TEST(Screenshot, FilesThatDoNotFitAreNamedInTheNotice) {
    for (const bool limited : {false, true}) {
        SCOPED_TRACE(limited ? "limited" : "room enough");
        mw::testing::tempdir dir;
        headlesshost h;
        screenshotresult r;
        rlimit before{};
        ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &before), 0);
        // By default SIGXFSZ ends the process. Ignored, it lets the write fail with EFBIG, which
        // is the reason the notice must give.
        void (*handler)(int) = std::signal(SIGXFSZ, SIG_IGN);
        runprogram(h, [&] {
            int driver = VGA, mode = VGAHi;
            InitGraph(driver, mode, "");
            Line(0, 0, 100, 100);
            // Noise at print resolution: a PNG of megabytes.
            OfferScaledPicture([](int scale, const image& shown, const std::function<bool()>&) -> std::optional<image> {
                image big(scale * shown.width, scale * shown.height);
                uint32_t x = 1;
                // The product wraps at 32 bits, and the shift keeps the top five, 0 to 31; the
                // first pixel is 8. savescreenshot brings them down to 16 colours. Such noise
                // hardly compresses, so the file outgrows the limit.
                for (uint8_t& p : big.pixels) p = static_cast<uint8_t>((x = x * 1103515245 + 12345) >> 27);
                return big;
            });
            rlimit small = before;
            // Lowers the soft limit alone; with the hard limit untouched, the old value can be set
            // again without privileges.
            small.rlim_cur = 512 * 1024;
            if (limited) setrlimit(RLIMIT_FSIZE, &small);
            ::testing::internal::CaptureStderr();
            r = savescreenshot(dir.path, pictureformat::pngsvg);
            ::testing::internal::GetCapturedStderr();
            // Restored at once, so that the limit touches no other file the test process writes.
            setrlimit(RLIMIT_FSIZE, &before);
            return 0;
        });
        std::signal(SIGXFSZ, handler);
        const std::vector<std::string> written = {"bild-001.png", "bild-001.svg"};
        if (!limited) {
            EXPECT_EQ(dir.names(), (std::vector<std::string>{"bild-001-hoch.png", "bild-001.png", "bild-001.svg"}));
            EXPECT_EQ(r.said.missing, "");
            continue;
        }
        // The folder holds exactly the two files that fitted, so nothing of the failed one is
        // left.
        EXPECT_EQ(dir.names(), written);
        // The name is built from the first file placed: "bild-001.png" without ".png" gives the
        // stem, and the missing kind "-hoch.png" is put behind it.
        EXPECT_EQ(r.said.missing, "bild-001-hoch.png (" + std::string(std::strerror(EFBIG)) + ")");
        EXPECT_EQ(noticetext(r.said), "Bild gespeichert: " + dir.path + "/bild-001.png, bild-001.svg – nicht gespeichert: "
                                      "bild-001-hoch.png (" + std::strerror(EFBIG) + ")");
    }
}
