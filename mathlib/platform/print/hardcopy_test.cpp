// The hardcopy's byte stream: its frame, its bands, where single pixels land,
// and what it leaves of the caller's graphics settings.
#include "hardcopy.h"

#include <gtest/gtest.h>

#include <string>

#include "crt.h"
#include "keyboard.h"
#include "escp.h"
#include "graph.h"
#include "headless/headless.h"
#include "state.h"

using namespace mw;

namespace {

// The printer bytes of body's drawing followed by hardcopy(inverse), in the given mode.
template <class F>
std::string printed(F body, bool inverse = false, int driver = VGA, int mode = VGAHi) {
    headlesshost h;
    EXPECT_EQ(runprogram(h, [&] {
        InitGraph(driver, mode, "");
        body();
        hardcopy(inverse);
        return 0;
    }), 0);
    return h.printer;
}

std::string printed(int x, int y, int colour = 15) {
    return printed([&] { PutPixel(x, y, colour); });
}

constexpr size_t H = 480;
constexpr size_t bandsize = 5 + 6 * H + 1;

// The 6H data bytes of band b of a 640x480 print.
std::string band(const std::string& bytes, int b) { return bytes.substr(3 + b * bandsize + 5, 6 * H); }

int nonzero(const std::string& s) {
    int n = 0;
    for (char c : s) n += c != 0;
    return n;
}

}  // namespace

TEST(Hardcopy, BlankScreenSendsEveryBandInFull) {
    std::string b = printed([] {});
    ASSERT_EQ(b.size(), 230885u);
    EXPECT_EQ(b.substr(0, 3), "\x1b\x33\x18");
    EXPECT_EQ(b.substr(b.size() - 2), "\x1b\x32");
    for (int i = 0; i < 80; ++i) {
        std::string head = b.substr(3 + i * bandsize, 5);
        EXPECT_EQ(head, "\x1b\x2a\x21\xc0\x03") << i;
        EXPECT_EQ(nonzero(band(b, i)), 0) << i;
        EXPECT_EQ(b[3 + (i + 1) * bandsize - 1], '\n') << i;
    }
}

TEST(Hardcopy, SinglePixelsLandInTheirBandRowAndPins) {
    struct row {
        int x, y;
        int band;
        size_t offset;  // of the first of the six bytes in the band's data
        std::string six;
    };
    const row rows[] = {
        // The bottom row is printed first, each row twice; pixel 0 is the top three pins.
        {0, 479, 0, 0, std::string("\xe0\0\0\xe0\0\0", 6)},
        {7, 0, 0, 6 * 479, std::string("\0\0\x07\0\0\x07", 6)},
        {8, 100, 1, 6 * (479 - 100), std::string("\xe0\0\0\xe0\0\0", 6)},
        {2, 200, 0, 6 * (479 - 200), std::string("\x03\x80\0\x03\x80\0", 6)},  // pins 6 to 8 across two bytes
        {639, 0, 79, 6 * 479, std::string("\0\0\x07\0\0\x07", 6)},
    };
    for (const row& r : rows) {
        std::string b = printed(r.x, r.y);
        ASSERT_EQ(b.size(), 230885u);
        std::string data = band(b, r.band);
        EXPECT_EQ(data.substr(r.offset, 6), r.six) << r.x << "," << r.y;
        // Besides the headers and line feeds (six bytes that are not 0 per band), only the pixel's.
        EXPECT_EQ(nonzero(b.substr(3, b.size() - 5)) - 80 * 6, nonzero(r.six)) << r.x << "," << r.y;
    }
}

TEST(Hardcopy, AnyColourButZeroPrintsWhateverTheBackground) {
    std::string white = printed(5, 5, 15);
    EXPECT_EQ(printed(5, 5, 1), white);
    EXPECT_EQ(printed([] { PutPixel(5, 5, 9); SetBkColor(4); }), white);
    std::string blank = printed([] {});
    EXPECT_EQ(printed([] { SetBkColor(4); PutPixel(5, 5, 0); }), blank);
    EXPECT_NE(white, blank);
}

TEST(Hardcopy, InverseComplementsEveryColumn) {
    std::string b = printed([] { PutPixel(0, 479, 15); }, true);
    ASSERT_EQ(b.size(), 230885u);
    std::string first = band(b, 0);
    EXPECT_EQ(first.substr(0, 6), std::string("\x1f\xff\xff\x1f\xff\xff", 6));
    EXPECT_EQ(nonzero(first), 6 * 480);
    EXPECT_EQ(band(b, 1), std::string(6 * H, '\xff'));
}

TEST(Hardcopy, WholeScreenWhateverTheViewportAndTheViewportAfterwards) {
    headlesshost h;
    EXPECT_EQ(runprogram(h, [] {
        graphstate& g = plat.g;
        int driver = VGA, mode = VGAHi;
        InitGraph(driver, mode, "");
        PutPixel(0, 479, 15);
        SetViewPort(100, 120, 300, 320, true);
        MoveTo(7, 9);
        hardcopy(false);
        ViewPortType v;
        GetViewSettings(v);
        EXPECT_EQ(v.x1, 100);
        EXPECT_EQ(v.y1, 120);
        EXPECT_EQ(v.x2, 300);
        EXPECT_EQ(v.y2, 320);
        EXPECT_TRUE(v.clip);
        EXPECT_EQ(GetX(), 7);
        EXPECT_EQ(GetY(), 9);
        // And an unclipped one stays unclipped.
        SetViewPort(10, 10, 20, 20, false);
        hardcopy(false);
        EXPECT_FALSE(g.clip);
        return 0;
    }), 0);
    ASSERT_EQ(h.printer.size(), 2 * 230885u);
    EXPECT_EQ(band(h.printer, 0).substr(0, 3), std::string("\xe0\0\0", 3));
}

TEST(Hardcopy, BandHeadersOfTheOtherModes) {
    struct row {
        int driver, mode;
        size_t bands;
        std::string head;
        size_t height;
    };
    const row rows[] = {
        {EGA, EGAHi, 80, "\x1b\x2a\x21\xbc\x02", 350},
        {HercMono, HercMonoHi, 90, "\x1b\x2a\x21\xb8\x02", 348},
    };
    for (const row& r : rows) {
        std::string b = printed([] {}, false, r.driver, r.mode);
        size_t size = 5 + 6 * r.height + 1;
        ASSERT_EQ(b.size(), 3 + r.bands * size + 2) << r.height;
        for (size_t i = 0; i < r.bands; ++i) EXPECT_EQ(b.substr(3 + i * size, 5), r.head) << r.height << " " << i;
    }
}

TEST(Hardcopy, WidthNotAMultipleOfEightEndsWithAPartialBand) {
    // No mode of the suite is this wide; the screen is narrowed to 636 columns.
    std::string b = printed([] {
        plat.g.width = 636;
        plat.g.vx2 = 635;
        PutPixel(635, 0, 15);
        PutPixel(636, 0, 15);  // outside the screen now
    });
    ASSERT_EQ(b.size(), 3 + 80 * bandsize + 2);
    std::string last = b.substr(3 + 79 * bandsize, bandsize);
    EXPECT_EQ(last.substr(0, 5), "\x1b\x2a\x21\xc0\x03");
    // Column 635 is pixel 3 of the partial band: pins 9 to 11; the missing columns print nothing.
    EXPECT_EQ(last.substr(5 + 6 * 479, 6), std::string("\0\x70\0\0\x70\0", 6));
    EXPECT_EQ(nonzero(last), 5 + 1 + 2);
}

TEST(Printkey, GraphicsScreenIsOneHardcopyOfWhatIsShown) {
    // In the two-page mode the program may draw on the hidden page: the print
    // shows what the screen shows.
    struct row {
        int mode;
        size_t bytes;
    };
    for (const row r : {row{VGAHi, 230885}, row{VGAMed, 168485}}) {
        headlesshost h("{print}x");
        int key = 0;
        std::vector<uint8_t> shown;
        int w = 640, hgt = 0;
        int code = runprogram(h, [&] {
            int driver = VGA, mode = r.mode;
            InitGraph(driver, mode, "");
            hgt = GetMaxY() + 1;
            Line(0, 0, 639, hgt - 1);
            Circle(320, hgt / 2, 100);
            if (r.mode == VGAMed) {
                SetActivePage(1);
                Bar(0, 0, 639, hgt - 1);  // never shown
            }
            for (int y = 0; y < hgt; ++y)
                for (int x = 0; x < w; ++x) shown.push_back(static_cast<uint8_t>(plat.g.pages[0][y * w + x]));
            key = ReadKey();
            return 0;
        });
        EXPECT_EQ(code, 0);
        EXPECT_EQ(key, 'x');  // the print is no key of its own
        ASSERT_EQ(h.printer.size(), r.bytes);
        escppage page = escpdecode(h.printer);
        int mismatches = 0;
        for (int y = 0; y < hgt; ++y)
            for (int x = 0; x < w; ++x)
                mismatches += page.at(escpleftmargin + 3 * (hgt - 1 - y), escptopmargin + 3 * x) !=
                              (shown[static_cast<size_t>(y) * w + x] != 0);
        EXPECT_EQ(mismatches, 0) << r.mode;
    }
}

TEST(Printkey, TextScreenIsItsLinesOnThePrinterChannel) {
    headlesshost h("a{idle 3}{print}b");
    std::string pressed;
    EXPECT_EQ(runprogram(h, [&] {
        ClrScr();
        WriteLn("Zeile eins  ");
        GotoXY(5, 25);
        Write("unten"_cp);
        while (!KeyPressed()) {
        }
        pressed += static_cast<char>(ReadKey());
        // The print waits in line behind the keys typed before it, and is served where the keyboard is polled.
        while (!KeyPressed()) {
        }
        pressed += static_cast<char>(ReadKey());
        return 0;
    }), 0);
    EXPECT_EQ(pressed, "ab");
    std::string want = "Zeile eins\r\n";
    for (int row = 2; row < 25; ++row) want += "\r\n";
    want += "    unten\r\n";
    EXPECT_EQ(h.printer, want);
}
