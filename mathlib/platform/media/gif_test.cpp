// The GIF writer read back with giflib, as the viewers read its films: every
// frame as drawn, noise that fills the coder's dictionary included.
#include <gtest/gtest.h>

#include <cstdint>

#include "platform/media/film.h"
#include "testing.h"

using namespace mw;

// Every page is drawn in memory, handed to the recorder and kept as a reader should show it, so
// the file is checked against the drawing itself.
TEST(Gif, GiflibReadsEveryFrameAsItWasDrawn) {
    struct row {
        int width, height;
        bool noise;  // whole screens of random colours: the dictionary fills and starts afresh
    };
    const row rows[] = {{640, 480, false}, {640, 350, false}, {640, 480, true}, {1, 1, false}, {7, 3, true}};
    for (const row& r : rows) {
        mw::testing::tempdir dir;
        const std::string path = dir.path + "/film.gif";
        frame f;
        f.graphics = true;
        f.page.width = r.width;
        f.page.height = r.height;
        f.page.bkcolour = 2;
        f.page.pixels.assign(static_cast<size_t>(r.width) * r.height, 0);
        std::vector<std::vector<uint8_t>> drawn;  // the colours each frame shows
        std::vector<uint8_t> before;
        uint32_t seed = 7;
        // The seed is fixed, so each run draws the same pages; the noise takes the top four bits,
        // 0 to 15.
        auto next = [&] { return seed = seed * 1103515245u + 12345u; };
        {
            filmrecorder film(path);
            for (int k = 0; k < 12; ++k) {
                if (r.noise && k % 4 == 0) {
                    for (uint8_t& p : f.page.pixels) p = static_cast<uint8_t>(next() >> 28);
                } else {
                    // A rectangle of at most 60 by 40 in colour 1 + k, cut off at the right and
                    // bottom edges.
                    int x0 = static_cast<int>(next() % r.width), y0 = static_cast<int>(next() % r.height);
                    for (int y = y0; y < std::min(r.height, y0 + 40); ++y)
                        for (int x = x0; x < std::min(r.width, x0 + 60); ++x)
                            f.page.pixels[static_cast<size_t>(y) * r.width + x] = static_cast<uint8_t>(1 + k);
                }
                film.add(f, 50);
                // A page equal to the one before adds no expected frame. The first always counts,
                // since before starts empty.
                if (f.page.pixels == before) continue;
                before = f.page.pixels;
                drawn.push_back(f.page.pixels);
                // Colour 0 is expected to show as bkcolour, 2. The mapping is done on the copy, so
                // before keeps the raw numbers.
                for (uint8_t& p : drawn.back()) p = p ? p : 2;
            }
            ASSERT_EQ(film.finish(), path);
        }
        mw::testing::film got = mw::testing::readfilm(path);
        const std::string at = std::to_string(r.width) + "x" + std::to_string(r.height) + (r.noise ? " noise" : "");
        ASSERT_TRUE(got.read) << at << ": " << got.error;
        EXPECT_EQ(got.version, "GIF89a") << at;
        EXPECT_TRUE(got.loops) << at;
        // The loop below indexes got.frames by the size of drawn, so a mismatch has to end the
        // test here.
        ASSERT_EQ(got.frames.size(), drawn.size()) << at;
        for (size_t i = 0; i < drawn.size(); ++i) EXPECT_EQ(got.frames[i].screen.pixels, drawn[i]) << at << " frame " << i;
    }
}
