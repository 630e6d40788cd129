// The page decoder: a hardcopy decoded again is the screen turned a quarter
// turn clockwise; text, line spacing, densities and broken jobs.
#include "escp.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "crt.h"
#include "graph.h"
#include "hardcopy.h"
#include "headless/headless.h"

using namespace mw;

namespace {

struct box {
    int x1 = 1 << 30, y1 = 1 << 30, x2 = -1, y2 = -1;
    bool empty() const { return x2 < 0; }
};

box inkbox(const escppage& p) {
    box b;
    for (int y = 0; y < p.height; ++y)
        for (int x = 0; x < p.width; ++x)
            if (p.at(x, y)) b.x1 = std::min(b.x1, x), b.y1 = std::min(b.y1, y), b.x2 = std::max(b.x2, x), b.y2 = std::max(b.y2, y);
    return b;
}

// One 24-pin column of the given density with all pins set.
std::string fullcolumns(int mode, int n) {
    std::string s = "\x1b*";
    s += static_cast<char>(mode);
    s += static_cast<char>(n % 256);
    s += static_cast<char>(n / 256);
    s += std::string(3 * n, '\xff');
    return s;
}

}  // namespace

TEST(Escp, HardcopyDecodesToTheScreenTurnedClockwise) {
    struct row {
        int driver, mode;
        bool inverse;
    };
    const row rows[] = {{VGA, VGAHi, false}, {EGA, EGAHi, true}, {HercMono, HercMonoHi, false}};
    for (const row& r : rows) {
        headlesshost h;
        std::vector<uint8_t> screen;
        int w = 0, hgt = 0;
        EXPECT_EQ(runprogram(h, [&] {
            int driver = r.driver, mode = r.mode;
            InitGraph(driver, mode, "");
            w = GetMaxX() + 1, hgt = GetMaxY() + 1;
            // Random pixels of every colour, and a frame to catch the edges.
            Randomize();
            for (int i = 0; i < 20000; ++i) PutPixel(Random(w), Random(hgt), Random(16));
            Rectangle(0, 0, w - 1, hgt - 1);
            for (int y = 0; y < hgt; ++y)
                for (int x = 0; x < w; ++x) screen.push_back(static_cast<uint8_t>(GetPixel(x, y)));
            hardcopy(r.inverse);
            return 0;
        }), 0);
        escppage page = escpdecode(h.printer);
        ASSERT_EQ(page.width, escppagewidth);
        // The screen's 2H columns at 120 per inch are 3H dots; its W columns 3W rows in 24-dot passes.
        ASSERT_GE(page.height, escptopmargin + 3 * w);
        int mismatches = 0;
        for (int y = 0; y < hgt; ++y) {
            for (int x = 0; x < w; ++x) {
                int want = (screen[static_cast<size_t>(y) * w + x] != 0) != r.inverse;
                // The screen's left edge along the top, its bottom edge along the left.
                int px = escpleftmargin + 3 * (hgt - 1 - y), py = escptopmargin + 3 * x;
                for (int a = 0; a < 3; ++a)
                    for (int b = 0; b < 3; ++b) mismatches += page.at(px + a, py + b) != want;
            }
        }
        EXPECT_EQ(mismatches, 0) << w << "x" << hgt;
        // Nothing beside the picture; printed inverse, its frame is the paper.
        box b = inkbox(page);
        int inset = r.inverse ? 3 : 0;
        EXPECT_EQ(b.x1, escpleftmargin + inset);
        EXPECT_EQ(b.y1, escptopmargin + inset);
        EXPECT_EQ(b.x2, escpleftmargin + 3 * hgt - 1 - inset);
        EXPECT_EQ(b.y2, escptopmargin + 3 * w - 1 - inset);
    }
}

TEST(Escp, LineSpacingMovesTheNextPass) {
    struct row {
        std::string spacing;
        int advance;  // dots from one pass to the next
    };
    const row rows[] = {
        {"\x1b\x33\x18", 24}, {"\x1b\x32", 30}, {"", 30}, {"\x1b\x33\x05", 5}, {"\x1b\x41\x0c", 36}, {"\x1b\x30", 22},
    };
    for (const row& r : rows) {
        escppage p = escpdecode(r.spacing + fullcolumns(39, 1) + "\n" + fullcolumns(39, 1));
        int column = escpleftmargin, ink = 0, lastrow = -1;
        for (int y = 0; y < p.height; ++y)
            if (p.at(column, y)) ++ink, lastrow = y;
        EXPECT_EQ(lastrow, escptopmargin + r.advance + 23) << r.advance;
        EXPECT_EQ(ink, std::min(48, r.advance + 24)) << r.advance;
    }
    // ESC J feeds by n/180 inch without a line feed; the head stays where it was.
    escppage p = escpdecode(fullcolumns(39, 1) + "\x1bJ\x64" + fullcolumns(39, 1));
    EXPECT_EQ(p.at(escpleftmargin + 1, escptopmargin + 100), 1);
    EXPECT_EQ(p.at(escpleftmargin, escptopmargin + 100), 0);
}

TEST(Escp, DensitiesSetTheWidthOfAColumn) {
    struct row {
        int mode, columns, dots;
    };
    // 180 dots to the inch on the page.
    const row rows[] = {{39, 180, 180}, {33, 120, 180}, {33, 2, 3}, {38, 90, 180}, {32, 60, 180}, {40, 360, 180}};
    for (const row& r : rows) {
        escppage p = escpdecode(fullcolumns(r.mode, r.columns));
        box b = inkbox(p);
        EXPECT_EQ(b.x2 - b.x1 + 1, r.dots) << r.mode << " " << r.columns;
        EXPECT_EQ(b.y2 - b.y1 + 1, 24) << r.mode;
    }
    // The 8-pin densities fire eight dots of 1/60 inch each.
    escppage p = escpdecode(std::string("\x1b*\x00\x01\x00\x81", 6));
    box b = inkbox(p);
    EXPECT_EQ(b.y2 - b.y1 + 1, 24);
    EXPECT_EQ(p.at(escpleftmargin, escptopmargin + 2), 1);
    EXPECT_EQ(p.at(escpleftmargin, escptopmargin + 3), 0);
    EXPECT_EQ(p.at(escpleftmargin, escptopmargin + 21), 1);
}

TEST(Escp, TextPrintsTenCharactersToTheInchAndWrapsAfterEighty) {
    escppage p = escpdecode("H\r\nH");
    box b = inkbox(p);
    EXPECT_GE(b.x1, escpleftmargin);
    EXPECT_LT(b.x2, escpleftmargin + 18);
    EXPECT_GE(b.y1, escptopmargin);
    EXPECT_LT(b.y2, escptopmargin + 30 + 24);
    EXPECT_TRUE(inkbox(escpdecode("H")).y2 < escptopmargin + 24);

    // The 81st character begins the next line; the 80th ends at the end of the 8-inch line.
    box eighty = inkbox(escpdecode(std::string(80, 'H')));
    EXPECT_GT(eighty.x2, escpleftmargin + escplinewidth - 18);
    EXPECT_LT(eighty.x2, escpleftmargin + escplinewidth);
    box wrapped = inkbox(escpdecode(std::string(81, 'H')));
    EXPECT_GE(wrapped.y2, escptopmargin + 30);

    // A tab goes to the next multiple of eight characters; a backspace back by one.
    EXPECT_EQ(inkbox(escpdecode("\tH")).x1, inkbox(escpdecode("        H")).x1);
    EXPECT_EQ(inkbox(escpdecode("HH\bH")).x2, inkbox(escpdecode("HH")).x2);
}

TEST(Escp, FormFeedStartsTheNextSheetAndBlankSheetsAreNotKept) {
    escppage p = escpdecode("H\fH");
    EXPECT_EQ(p.height, escppageheight + inkbox(escpdecode("H")).y2 + 1 + escptopmargin);
    EXPECT_EQ(escpdecode("H\f\f\f").height, escppageheight);
    EXPECT_EQ(escpdecode("").height, escppageheight);
}

TEST(Escp, BrokenJobsDecodeAsFarAsTheyCame) {
    const std::string rows[] = {
        "\x1b",
        "\x1b*",
        "\x1b*\x21",
        std::string("\x1b*\x21\xff\xff", 5),        // 65535 columns announced, none sent
        std::string("\x1b*\x21\x02\x00\xff\xff\xff\xff", 9),  // the second column cut off
        std::string("\x1b*\x63\x03\x00", 5) + std::string(9, '\xff'),  // a density the printer lacks
        "\x1b\x33",
        std::string(5000, '\n') + "H",  // past the last sheet kept
        fullcolumns(39, 3000),          // past the end of the line
    };
    for (const std::string& r : rows) {
        escppage p = escpdecode(r);
        EXPECT_EQ(p.width, escppagewidth);
        EXPECT_EQ(p.pixels.size(), static_cast<size_t>(p.width) * p.height);
    }
    EXPECT_EQ(inkbox(escpdecode(std::string("\x1b*\x21\x02\x00\xff\xff\xff\xff", 9))).x2, escpleftmargin);
    EXPECT_TRUE(inkbox(escpdecode(std::string("\x1b*\x63\x03\x00", 5) + std::string(9, '\xff'))).empty());
    EXPECT_EQ(inkbox(escpdecode(fullcolumns(39, 3000))).x2, escpleftmargin + escplinewidth - 1);
    EXPECT_EQ(escpdecode(std::string(5000, '\n') + "H").height, escppageheight);
    escppage long_ = escpdecode(std::string(650, '\n') + "H");
    EXPECT_GT(long_.height, 650 * 30);
    EXPECT_LE(long_.height, escpmaxsheets * escppageheight);
}

TEST(Escp, TextOfAJobAndWhetherItHoldsAnImage) {
    EXPECT_EQ(escptext("Zeile 1\r\n\x84\x94\x81\xe1 \x1b\x33\x18x\tz\x0c\x01"), "Zeile 1\näöüß x\tz\f");
    EXPECT_EQ(escptext("a\r\n\r\nb"), "a\n\nb");
    EXPECT_FALSE(escphasimage("Text\r\n\x1b\x33\x18\x1b\x32"));
    EXPECT_FALSE(escphasimage(std::string("\x1b*\x21\x00\x00", 5)));
    EXPECT_TRUE(escphasimage("abc" + fullcolumns(33, 1)));
}

TEST(Escp, CharactersOfTheControlRangeAreGlyphsInTheirOwnCommand) {
    struct row {
        std::string bytes;
        std::string text;
    };
    const row rows[] = {
        {std::string("a\x1b(^\x03\x00\x18\x19\x0a" "b", 10), "a↑↓◙b"},
        {escpcharacters("\x1b\x7f\x0c Ende\x10"), "←⌂♀ Ende►"},
        {std::string("\x1b(^\x05\x00" "ab", 7), "ab"},  // cut off by the end of the job
        {std::string("\x1b(Xq", 4), "Xq"},             // any other ESC ( is ESC and one byte
    };
    for (const row& r : rows) {
        EXPECT_EQ(escptext(r.bytes), r.text) << r.bytes;
        std::string pieces;
        escpreader reader([](void* out, std::string_view u) { static_cast<std::string*>(out)->append(u); }, &pieces);
        for (char c : r.bytes) reader.feed(std::string_view(&c, 1));
        reader.end();
        EXPECT_EQ(pieces, r.text) << r.bytes;
    }
}
