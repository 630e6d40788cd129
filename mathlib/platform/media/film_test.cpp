// The film recorder: what becomes a frame, for how long, and what is written
// of it; the files read back with giflib as a viewer reads them.
#include "film.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "palette.h"
#include "testing.h"

using namespace mw;
using mw::testing::readfilm;

namespace {

frame graphicsframe(int w = 640, int h = 480, int bk = 0) {
    frame f;
    f.graphics = true;
    f.page.width = w;
    f.page.height = h;
    f.page.bkcolour = bk;
    f.page.pixels.assign(static_cast<size_t>(w) * h, 0);
    return f;
}

void box(frame& f, int x1, int y1, int x2, int y2, uint8_t colour) {
    for (int y = y1; y <= y2; ++y)
        for (int x = x1; x <= x2; ++x) f.page.pixels[static_cast<size_t>(y) * f.page.width + x] = colour;
}

struct noticed {
    std::vector<std::string> said;
    filmoptions options(long shortest = 20) {
        filmoptions o;
        o.shortestms = shortest;
        o.notice = [this](const notice& n) { said.push_back(noticetext(n)); };
        return o;
    }
};

}  // namespace

TEST(Film, EachChangeAFrameOfItsRectangleForItsTime) {
    mw::testing::tempdir dir;
    const std::string path = dir.path + "/film.gif";
    noticed n;
    frame f = graphicsframe(640, 480, 1);  // pixel value 0 shown in blue
    frame a, b;
    {
        filmrecorder film(path, n.options());
        film.add(f, 100);
        box(f, 10, 20, 30, 40, 14);
        a = f;
        film.add(f, 100);
        film.add(f, 50);  // the same picture: its time grows
        frame text;       // a text screen between two graphics screens is left out
        film.add(text, 5000);
        box(f, 600, 470, 639, 479, 4);
        film.add(f, 5);   // too short for a frame of its own: the next takes its place and time
        box(f, 0, 0, 0, 0, 15);
        b = f;
        film.add(f, 1000);
        EXPECT_EQ(film.finish(), path);
    }
    EXPECT_TRUE(n.said.empty());
    mw::testing::film got = readfilm(path);
    ASSERT_TRUE(got.read) << got.error;
    EXPECT_EQ(got.version, "GIF89a");
    EXPECT_TRUE(got.loops);
    EXPECT_EQ(got.width, 640);
    EXPECT_EQ(got.height, 480);
    EXPECT_EQ(got.palette, std::vector<rgb>(standardpalette, standardpalette + 16));
    struct want {
        int left, top, width, height, cs;
    };
    const want frames[] = {{0, 0, 640, 480, 10}, {10, 20, 21, 21, 15}, {0, 0, 640, 480, 101}};
    ASSERT_EQ(got.frames.size(), std::size(frames));
    for (size_t i = 0; i < std::size(frames); ++i) {
        const mw::testing::filmframe& g = got.frames[i];
        EXPECT_EQ(g.left, frames[i].left) << i;
        EXPECT_EQ(g.top, frames[i].top) << i;
        EXPECT_EQ(g.width, frames[i].width) << i;
        EXPECT_EQ(g.height, frames[i].height) << i;
        EXPECT_EQ(g.centiseconds, frames[i].cs) << i;
    }
    // Colour numbers exact, 0 in the background colour.
    EXPECT_EQ(got.frames[0].screen.at(5, 5), 1);
    EXPECT_EQ(got.frames[1].screen.at(10, 20), 14);
    EXPECT_EQ(got.frames[1].screen.at(620, 475), 1);
    const image& last = got.frames[2].screen;
    EXPECT_EQ(last.at(0, 0), 15);
    EXPECT_EQ(last.at(620, 475), 4);
    EXPECT_EQ(last.at(30, 40), 14);
    EXPECT_EQ(last.at(31, 40), 1);
}

TEST(Film, TimesRoundedAlongTheWholeFilmAndNeverBelowTwentyMilliseconds) {
    mw::testing::tempdir dir;
    const std::string path = dir.path + "/film.gif";
    frame f = graphicsframe(64, 48);
    {
        filmrecorder film(path);
        // 25 ms each: a frame of its own, 2 or 3 hundredths in turn.
        for (int i = 0; i < 8; ++i) {
            f.page.pixels[i] = 15;
            film.add(f, 25);
        }
        film.finish();
    }
    mw::testing::film got = readfilm(path);
    ASSERT_TRUE(got.read) << got.error;
    ASSERT_EQ(got.frames.size(), 8u);
    EXPECT_EQ(got.totalcentiseconds(), 20);
    for (const auto& g : got.frames) EXPECT_GE(g.centiseconds, 2);
    // The last frame of a film is shown at least the shortest time.
    {
        filmrecorder film(path);
        film.add(f, 0);
        film.finish();
    }
    got = readfilm(path);
    ASSERT_EQ(got.frames.size(), 1u);
    EXPECT_EQ(got.frames[0].centiseconds, 2);
}

TEST(Film, ByTheClockEachPictureLastsUntilTheNextAndTextScreensLeaveTheirTimeOut) {
    mw::testing::tempdir dir;
    const std::string path = dir.path + "/film.gif";
    frame f = graphicsframe(64, 48);
    {
        filmrecorder film(path, filmoptions{.shortestms = 40});
        film.shown(f, 1000);
        f.page.pixels[0] = 2;
        film.shown(f, 1100);
        f.page.pixels[1] = 3;
        film.shown(f, 1110);  // shown 10 ms only, under the window's 25 a second
        f.page.pixels[2] = 4;
        film.shown(f, 1300);
        film.shown(frame{}, 1500);  // the text screen's 700 ms are no part of the film
        f.page.pixels[3] = 5;
        film.shown(f, 2200);
        film.finish(2700);
    }
    mw::testing::film got = readfilm(path);
    ASSERT_TRUE(got.read) << got.error;
    std::vector<int> times;
    for (const auto& g : got.frames) times.push_back(g.centiseconds);
    // The picture shown 10 ms gave its place to the next, and its time.
    EXPECT_EQ(times, (std::vector<int>{10, 20, 20, 50}));
}

TEST(Film, AFilmThatWouldOutgrowItsLimitStopsOnceAndStaysWhole) {
    mw::testing::tempdir dir;
    const std::string path = dir.path + "/film.gif";
    noticed n;
    filmoptions o = n.options();
    o.mostbytes = 1024 * 1024;
    frame f = graphicsframe();
    long frames = 0;
    {
        filmrecorder film(path, std::move(o));
        // Bands of noise, which no compression makes small.
        uint32_t seed = 1;
        for (int i = 0; i < 100; ++i) {
            for (int p = 0; p < 640 * 48; ++p) {
                seed = seed * 1103515245u + 12345u;
                f.page.pixels[static_cast<size_t>(i % 10) * 640 * 48 + p] = static_cast<uint8_t>(seed >> 28);
            }
            film.add(f, 100);
        }
        EXPECT_FALSE(film.recording());
        frames = film.frames();
        EXPECT_EQ(film.finish(), path);
    }
    ASSERT_EQ(n.said.size(), 1u);
    EXPECT_EQ(n.said[0], "Film bei 1 MB beendet: " + path);
    EXPECT_LE(std::filesystem::file_size(path), 1024u * 1024);
    mw::testing::film got = readfilm(path);
    ASSERT_TRUE(got.read) << got.error;
    EXPECT_EQ(static_cast<long>(got.frames.size()), frames);
    EXPECT_GT(frames, 1);
    EXPECT_LT(frames, 100);
}

TEST(Film, WhatCannotBeWrittenIsSaidOnceAndNothingIsLeftBehind) {
    mw::testing::tempdir dir;
    noticed n;
    frame f = graphicsframe(64, 48);
    {
        // A file where the film's folder would have to be.
        std::FILE* blocker = std::fopen((dir.path + "/datei").c_str(), "w");
        std::fclose(blocker);
        filmrecorder film(dir.path + "/datei/film.gif", n.options());
        EXPECT_FALSE(film.recording());
        film.add(f, 100);
        EXPECT_EQ(film.finish(), "");
    }
    ASSERT_EQ(n.said.size(), 1u);
    EXPECT_EQ(n.said[0], "Film nicht gespeichert: " + dir.path + "/datei/film.gif");
    // Only text screens: no film, and that is said.
    n.said.clear();
    {
        filmrecorder film(dir.path + "/text.gif", n.options());
        film.add(frame{}, 100);
        EXPECT_EQ(film.finish(), "");
    }
    EXPECT_EQ(n.said, std::vector<std::string>{"Kein Film: kein Grafikbild aufgenommen"});
    EXPECT_EQ(dir.names(), std::vector<std::string>{"datei"});
}

TEST(Film, NumberedFilmsTakeTheFirstFreeName) {
    mw::testing::tempdir dir;
    std::FILE* taken = std::fopen((dir.path + "/film-001.gif").c_str(), "w");
    std::fclose(taken);
    frame f = graphicsframe(64, 48);
    filmoptions o;
    o.numbered = true;
    filmrecorder film(dir.path + "/Bilder", o);
    film.add(f, 100);
    EXPECT_EQ(film.finish(), dir.path + "/Bilder/film-001.gif");
    filmrecorder second(dir.path + "/Bilder", o);
    second.add(f, 100);
    EXPECT_EQ(second.finish(), dir.path + "/Bilder/film-002.gif");
    EXPECT_TRUE(readfilm(dir.path + "/Bilder/film-002.gif").read);
}

TEST(Film, AScreenOfAnotherModeStandsAtTheTopLeftOnItsBackground) {
    mw::testing::tempdir dir;
    const std::string path = dir.path + "/film.gif";
    {
        filmrecorder film(path);
        frame tall = graphicsframe(640, 480);
        box(tall, 0, 0, 639, 479, 14);
        film.add(tall, 100);
        frame pages = graphicsframe(640, 350, 3);
        box(pages, 0, 0, 9, 9, 15);
        film.add(pages, 100);
        film.finish();
    }
    mw::testing::film got = readfilm(path);
    ASSERT_TRUE(got.read) << got.error;
    EXPECT_EQ(got.height, 480);
    ASSERT_EQ(got.frames.size(), 2u);
    const image& last = got.frames[1].screen;
    EXPECT_EQ(last.at(5, 5), 15);
    EXPECT_EQ(last.at(100, 349), 3);
    EXPECT_EQ(last.at(100, 350), 3);  // below the smaller screen: its background
    EXPECT_EQ(last.at(639, 479), 3);
}
