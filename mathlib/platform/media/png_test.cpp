// PNG files: what is written reads back the same, and what is not such a
// file is refused rather than misread.
#include "png.h"

#include <gtest/gtest.h>

#include <fstream>

#include "palette.h"
#include "testing.h"

using namespace mw;

TEST(Png, AnIndexedPictureReadsBackAsItWasWritten) {
    mw::testing::tempdir dir;
    image img(37, 5);  // a width that is no multiple of anything
    for (int y = 0; y < img.height; ++y)
        for (int x = 0; x < img.width; ++x) img.at(x, y) = static_cast<uint8_t>((x * 7 + y * 3) % 16);
    ASSERT_TRUE(writepng(dir.path + "/a.png", img, standardpalette, 16, 180));
    pngimage back;
    ASSERT_TRUE(readpng(dir.path + "/a.png", back));
    EXPECT_EQ(back.width, 37);
    EXPECT_EQ(back.height, 5);
    EXPECT_EQ(back.pixels, img.pixels);
    ASSERT_EQ(back.palette.size(), 16u);
    EXPECT_EQ(back.palette[6].g, 0x55);
    EXPECT_EQ(back.dotsperinch, 180);

    ASSERT_TRUE(writepng(dir.path + "/b.png", img, standardpalette, 16));
    ASSERT_TRUE(readpng(dir.path + "/b.png", back));
    EXPECT_EQ(back.dotsperinch, 0);
}

TEST(Png, WhatIsNoIndexedPngIsRefused) {
    mw::testing::tempdir dir;
    std::ofstream(dir.path + "/text.png") << "kein Bild";
    // A PNG cut short in its pixel data.
    image img(64, 64);
    ASSERT_TRUE(writepng(dir.path + "/whole.png", img, standardpalette, 16));
    std::string whole = dir.file("whole.png");
    std::ofstream(dir.path + "/cut.png", std::ios::binary) << whole.substr(0, whole.size() - 30);
    for (const char* name : {"text.png", "cut.png", "missing.png"}) {
        pngimage back;
        EXPECT_FALSE(readpng(dir.path + "/" + name, back)) << name;
    }
    EXPECT_FALSE(writepng(dir.path + "/no/such/dir.png", img, standardpalette, 16));
}
