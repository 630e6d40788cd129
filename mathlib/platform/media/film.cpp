/*
 * Turns a stream of screens and their durations into an animated GIF, holding one picture back
 * until its time is known. Pictures arrive through add() and addscreen() with a duration, or
 * through shown() with clock times, and both routes end in take(), which lengthens the pending
 * picture or replaces it. emit() writes the pending picture as its changed rectangle, and finish()
 * flushes the rest and puts the file at its name. The stopped flag is shared by these steps: once
 * it is set no picture is added, but finish() still completes what was written.
 */
#include "film.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "gif.h"
#include "palette.h"
#include "pendingfile.h"
#include "state.h"

namespace mw {

filmrecorder::filmrecorder(std::string target, filmoptions o) : path(std::move(target)), options(std::move(o)) {
    // For a numbered film, path is the folder and film.gif only a working name in it; finish()
    // picks the final name.
    file = std::make_unique<pendingfile>(options.numbered ? path + "/film.gif" : path);
    if (file->failed()) stop({noticekind::filmnotsaved, path});
}

filmrecorder::~filmrecorder() {
    // This passes no clock time, so the last picture given to shown() gets no time from here. A
    // host that uses shown() has to call finish(nowms) itself.
    if (file) finish();
}

void filmrecorder::add(const frame& f, long ms) {
    if (f.graphics) take(f.page.pixels.data(), f.page.width, f.page.height, f.page.bkcolour, ms);
}

void filmrecorder::addscreen(long ms) {
    const graphstate& g = plat.g;
    if (g.active) take(g.pages[g.visualpage].data(), g.width, g.height, g.bkcolour, ms);
}

void filmrecorder::shown(const frame& f, long nowms) {
    if (stopped) return;
    // What was on the screen until now is a frame of its time; a text screen's time is left out.
    if (hasonscreen) take(onscreen.data(), width, height, onscreenbk, nowms - since);
    hasonscreen = f.graphics;
    since = nowms;
    if (!f.graphics) return;
    // Fixing the film's size here lets onscreen be cropped or padded to it at once, so the later
    // take() sees a picture of the film's own size.
    if (width == 0) width = f.page.width, height = f.page.height;
    onscreenbk = f.page.bkcolour;
    onscreen.assign(static_cast<size_t>(width) * height, 0);
    for (int y = 0; y < std::min(height, f.page.height); ++y)
        std::memcpy(onscreen.data() + static_cast<size_t>(y) * width, f.page.pixels.data() + static_cast<size_t>(y) * f.page.width,
                    static_cast<size_t>(std::min(width, f.page.width)));
}

void filmrecorder::take(const uint8_t* pixels, int w, int h, int bk, long ms) {
    if (stopped) return;
    ms = std::max(ms, 0L);
    // The film keeps the size of its first picture; one of another mode is
    // placed at its top left, the rest in its background colour.
    if (width == 0) width = w, height = h;
    const size_t n = static_cast<size_t>(width) * height;
    bool same = w == width && h == height;
    // The size test comes before memcmp because the comparison reads n bytes of the film's size,
    // which a smaller picture does not have.
    if (haspending && bk == pendingbk && same && std::memcmp(pending.data(), pixels, n) == 0) {
        pendingms += ms;
        return;
    }
    // A picture shown too briefly gives its place and its time to the next.
    if (haspending && pendingms >= options.shortestms) emit();
    if (stopped) return;
    // emit() clears haspending, so the time restarts after a written picture. If the old one was
    // too brief, haspending is still set and its time stays in the sum: 5 ms and then 1000 ms give
    // the new picture 1005 ms.
    if (!haspending) pendingms = 0;
    pendingms += ms;
    haspending = true;
    pendingbk = bk;
    if (same) {
        pending.assign(pixels, pixels + n);
        return;
    }
    pending.assign(n, 0);
    for (int y = 0; y < std::min(h, height); ++y)
        std::memcpy(pending.data() + static_cast<size_t>(y) * width, pixels + static_cast<size_t>(y) * w,
                    static_cast<size_t>(std::min(w, width)));
}

void filmrecorder::emit() {
    haspending = false;
    const size_t n = pending.size();
    colours.resize(n);
    // The background is resolved to a colour here, so a changed bkcolour alone counts as a change.
    // With background 1, pixel 0 becomes 1 and pixel 14 stays 14.
    for (size_t i = 0; i < n; ++i) colours[i] = pending[i] ? pending[i] & 15 : static_cast<uint8_t>(pendingbk & 15);
    // Only the rectangle that changed is written.
    int x0 = 0, y0 = 0, x1 = width - 1, y1 = height - 1;
    if (written > 0) {
        // The bounds start inside out, so the first differing row sets them and x1 stays -1 when
        // no row differs. A box from 10,20 to 30,40 gives a rectangle 21 by 21.
        x0 = width, y0 = height, x1 = -1, y1 = -1;
        for (int y = 0; y < height; ++y) {
            const uint8_t* a = colours.data() + static_cast<size_t>(y) * width;
            const uint8_t* b = last.data() + static_cast<size_t>(y) * width;
            if (std::memcmp(a, b, static_cast<size_t>(width)) == 0) continue;
            if (y0 > y) y0 = y;
            y1 = y;
            // Both scans stop within the row, because memcmp has just found a difference in it.
            int l = 0, r = width - 1;
            while (a[l] == b[l]) ++l;
            while (a[r] == b[r]) --r;
            x0 = std::min(x0, l);
            x1 = std::max(x1, r);
        }
        // The same colours as before (a picture that gave way came back): one
        // unchanged pixel carries the time.
        if (x1 < 0) x0 = x1 = y0 = y1 = 0;
    }
    const int rw = x1 - x0 + 1, rh = y1 - y0 + 1;
    // Frame times from the program's own timing, rounded so that the film's
    // whole time stays the drawing's.
    totalms += pendingms;
    // Rounding the running total keeps errors from adding up: three pictures of 25 ms get 3, 2 and
    // 3 hundredths, 8 for 75 ms.
    long cs = std::max(2L, (totalms + 5) / 10 - totalcs);
    totalcs += cs;
    // The check uses the worst case before anything of the frame is sent, so a frame is never cut
    // off by the limit. The extra byte is for the end mark that close() writes.
    if (size + gifwriter::mostbytes(rw, rh) + 1 > options.mostbytes) {
        outgrown = true;
        stop({noticekind::filmfull, path, std::to_string(options.mostbytes / (1024 * 1024))});
        return;
    }
    // Made only with the first frame, when the size is known; a run with text screens alone makes
    // no writer.
    if (!gif) {
        gif = std::make_unique<gifwriter>(
            [this](const uint8_t* b, size_t k) {
                size += k;
                return file->write(std::string_view(reinterpret_cast<const char*>(b), k));
            },
            width, height, standardpalette);
    }
    rect.resize(static_cast<size_t>(rw) * rh);
    for (int y = 0; y < rh; ++y)
        std::memcpy(rect.data() + static_cast<size_t>(y) * rw, colours.data() + static_cast<size_t>(y0 + y) * width + x0,
                    static_cast<size_t>(rw));
    if (!gif->addframe(x0, y0, rw, rh, rect.data(), static_cast<int>(std::min(cs, 65535L)))) {
        stop({noticekind::filmnotsaved, path});
        return;
    }
    ++written;
    // Only a frame that was written becomes the base for the next comparison; the swap also reuses
    // the old buffer.
    last.swap(colours);
}

notice filmrecorder::endnotice(const std::string& shownpath) const {
    if (outgrown) return {noticekind::filmfull, shownpath, std::to_string(options.mostbytes / (1024 * 1024))};
    return {noticekind::filmsaved, shownpath};
}

void filmrecorder::stop(const notice& n) {
    stopped = true;
    if (said) return;
    said = true;
    std::fprintf(stderr, "%s\n", noticetext(n).c_str());
    if (options.notice) options.notice(n);
}

std::string filmrecorder::finish(long nowms) {
    if (!file) return done;
    if (hasonscreen && nowms >= 0 && !stopped) take(onscreen.data(), width, height, onscreenbk, nowms - since);
    hasonscreen = false;
    if (haspending && !stopped) {
        // The last picture has no successor to take over its time, so it is raised to the shortest
        // time instead of being dropped.
        pendingms = std::max(pendingms, options.shortestms);
        emit();
    }
    stopped = true;
    bool failedwriting = gif && gif->failed();
    // close() has to run while file is still held, since the writer's sink writes through it.
    bool ok = gif && gif->close() && written > 0 && !failedwriting;
    gif.reset();
    // Emptying file makes a second finish(), or the destructor, do nothing but keep the first
    // result.
    std::unique_ptr<pendingfile> f = std::move(file);
    if (!ok) {
        f->discard();
        if (!said && written == 0 && !failedwriting && !f->failed()) stop({noticekind::nofilm});
        else if (!said) stop({noticekind::filmnotsaved, path});
        return done;
    }
    std::string target = path;
    if (options.numbered) {
        // Never over a film that took the name meanwhile.
        std::vector<std::string> placed = placenumbered(path, "film-", {".gif"}, {{f.get(), ".gif"}});
        target = placed.empty() ? std::string() : placed[0];
    } else if (!f->commit()) {
        target.clear();
    }
    if (target.empty()) {
        // A film that stopped at its limit has already used its one notice; clearing said lets
        // this failure be told as well.
        said = false;
        stop({noticekind::filmnotsaved, path});
        return done;
    }
    done = target;
    return done;
}

}  // namespace mw
